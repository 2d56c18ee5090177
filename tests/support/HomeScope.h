#pragma once

#include "support/TestFolders.h"

#include <QByteArray>
#include <QtGlobal>

namespace orvixtest {

// Test mode keeps the program's data folder below HOME: a home of its own gives a test a
// fresh data folder (settings, cache files, log) for as long as the scope lives.
class HomeScope
{
public:
    HomeScope()
        : m_saved(qgetenv("HOME"))
    {
        qputenv("HOME", m_home.path().toLocal8Bit());
    }
    ~HomeScope() { qputenv("HOME", m_saved); }
    HomeScope(const HomeScope &) = delete;
    HomeScope &operator=(const HomeScope &) = delete;

    QString path() const { return m_home.path(); }

private:
    ScratchFolder m_home;
    QByteArray m_saved;
};

} // namespace orvixtest
