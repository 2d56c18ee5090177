#pragma once

#include "core/OrvixConfig.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QStringList>

namespace orvixtest {

// The program's configuration read from a file holding ini (OrvixConfig::load) for as long as
// the scope lives; the compiled-in defaults again after it.
class ConfigScope
{
public:
    explicit ConfigScope(const char *ini)
    {
        QFile file(m_folder.file(QStringLiteral("orvix.ini")));
        if (file.open(QIODevice::WriteOnly))
            file.write(ini);
        file.close();
        problems = OrvixConfig::load(file.fileName());
    }
    ~ConfigScope() { OrvixConfig::load(m_folder.file(QStringLiteral("absent.ini"))); }
    ConfigScope(const ConfigScope &) = delete;
    ConfigScope &operator=(const ConfigScope &) = delete;

    QStringList problems; // what the file held that could not be used

private:
    ScratchFolder m_folder;
};

} // namespace orvixtest
