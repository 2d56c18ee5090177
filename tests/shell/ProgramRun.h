#pragma once

#include "support/TestFolders.h"

#include <QFile>
#include <QProcess>
#include <QStringList>

namespace orvixtest {

// Starts the built program in a scratch home (discovery off, offscreen); false when its
// configuration cannot be written.
inline bool startProgram(QProcess &program, const ScratchFolder &home,
                         const QStringList &arguments = {})
{
    QFile config(home.file(QStringLiteral("orvix.ini")));
    if (!config.open(QIODevice::WriteOnly))
        return false;
    config.write("[discovery]\naddress=\n");
    config.close();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_DATA_HOME"));
    environment.insert(QStringLiteral("ORVIX_CONFIG"), config.fileName());
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ORVIX_BUILD_DIR "/orvix"), arguments);
    return program.waitForStarted();
}

// The program's data folder in that home.
inline QString programData(const ScratchFolder &home)
{
    return home.path() + QStringLiteral(".local/share/orvix/");
}

} // namespace orvixtest
