/*
 * Environment variables are set for the video library and the web engine before either starts. The
 * functions that return lists only work out the settings; publishVideoLibraryLocation and
 * prepareWebEngine gather the facts of this run and write the lists through apply. Both must run
 * before the libraries read their variables.
 */
#include "shell/ProgramEntry.h"

#include "core/OrvixConfig.h"
#include "core/ProgramModules.h"
#include "core/WebEngineSettings.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <unistd.h>

namespace {

void apply(const QList<EnvironmentSetting> &settings)
{
    // qputenv replaces an existing value, so whatever the user set must be merged or left out
    // before a list gets here.
    for (const EnvironmentSetting &setting : settings)
        qputenv(setting.name.constData(), setting.value);
}

// The program that hosts the web engine's subprocesses, in the first of the program's folders
// that holds it.
QString helperProgram()
{
    for (const QString &folder : programFolders()) {
        const QString path = folder + QStringLiteral("/webhelper");
        if (QFileInfo(path).isExecutable())
            return path;
    }
    // An empty path makes webEngineEnvironment leave the helper variable alone.
    return QString();
}

} // namespace

QString videoLibraryFolder(const QString &programFolder)
{
    return programFolder + QStringLiteral("/x86vlc");
}

QList<EnvironmentSetting> videoLibraryEnvironment(const QString &programFolder)
{
    const QString folder = videoLibraryFolder(programFolder);
    return {{"VLC_PATH", folder.toUtf8()},
            {"VLC_PLUGIN_PATH", (folder + QStringLiteral("/plugins")).toUtf8()}};
}

QString publishVideoLibraryLocation()
{
    const QString programFolder = QCoreApplication::applicationDirPath();
    apply(videoLibraryEnvironment(programFolder));
    return videoLibraryFolder(programFolder);
}

QList<EnvironmentSetting> webEngineEnvironment(const WebEngineStart &start)
{
    QList<EnvironmentSetting> settings;
    // The user's flags are passed in as well, because the result overwrites the variable that held
    // them.
    const QByteArray flags =
        webEngineChromiumFlags(start.chromiumFlags, start.existingChromiumFlags);
    if (!flags.isEmpty())
        settings.append(EnvironmentSetting{"QTWEBENGINE_CHROMIUM_FLAGS", flags});
    // Only the presence of the variable counts: a user's value of "0" also keeps this entry out.
    if (start.runningAsRoot && !start.sandboxSetting)
        settings.append(EnvironmentSetting{"QTWEBENGINE_DISABLE_SANDBOX", "1"});
    if (!start.helperProgram.isEmpty() && !start.helperSetting)
        settings.append(
            EnvironmentSetting{"QTWEBENGINEPROCESS_PATH", QFile::encodeName(start.helperProgram)});
    return settings;
}

void prepareWebEngine()
{
    // All facts are read before apply changes the environment, so the "already set" answers
    // describe what the program was started with, not what is set here.
    const WebEngineStart start{
        .chromiumFlags = OrvixConfig::get().webChromiumFlags.toUtf8(),
        .existingChromiumFlags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS"),
        .sandboxSetting = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"),
        .runningAsRoot = geteuid() == 0,
        .helperProgram = helperProgram(),
        .helperSetting = qEnvironmentVariableIsSet("QTWEBENGINEPROCESS_PATH"),
    };
    apply(webEngineEnvironment(start));
}
