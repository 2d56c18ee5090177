#pragma once

#include <QString>
#include <QTemporaryDir>

namespace orvixtest {

// A fresh folder for one test, removed when the test ends.
class ScratchFolder
{
public:
    ScratchFolder();
    QString path() const { return m_dir.path() + QLatin1Char('/'); }
    QString file(const QString &name) const { return path() + name; }

private:
    QTemporaryDir m_dir;
};

// Path of a file below the source tree (test data, tools).
QString sourcePath(const QString &relative);

} // namespace orvixtest
