#pragma once

#include "support/ProgramState.h"
#include "support/TestFolders.h"

#include <QByteArray>
#include <QtGlobal>

namespace orvixtest {

// Test mode keeps the program's data folder below HOME: a home of its own gives a test a
// fresh data folder (settings, cache files, log) for as long as the scope lives. What a
// program started in it sets up for the whole process (its data folder, language, design,
// window modes) is put back afterwards.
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
    ProgramStateScope m_state;
    ScratchFolder m_home;
    QByteArray m_saved;
};

} // namespace orvixtest
