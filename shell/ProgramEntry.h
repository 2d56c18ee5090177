#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What must be in place before the first window exists: where the video library
// finds its code and plug-ins, and the environment the web engine starts with.
// Every folder is taken from the program's own folder, never from the working
// directory.

struct EnvironmentSetting
{
    QByteArray name;
    QByteArray value;
    bool operator==(const EnvironmentSetting &) const = default;
};

// The bundled video library beside the executable: programFolder + "/x86vlc".
QString videoLibraryFolder(const QString &programFolder);
// VLC_PATH and VLC_PLUGIN_PATH for that folder.
QList<EnvironmentSetting> videoLibraryEnvironment(const QString &programFolder);
// Publishes the video library's location in our own environment, where the
// library (loaded later by this process) reads it; returns the folder. Needs
// the QCoreApplication.
QString publishVideoLibraryLocation();

// What the web engine is started with, as facts about this run.
struct WebEngineStart
{
    QByteArray chromiumFlags;         // from our configuration
    QByteArray existingChromiumFlags; // QTWEBENGINE_CHROMIUM_FLAGS as set by the user
    bool sandboxSetting = false;      // QTWEBENGINE_DISABLE_SANDBOX already set
    bool runningAsRoot = false;       // the engine cannot sandbox itself then
    QString helperProgram;            // our helper program when it exists, else empty
    bool helperSetting = false;       // QTWEBENGINEPROCESS_PATH already set
};
// The environment settings to make: our flags before the user's (a later
// switch wins), the sandbox switched off only for root, and our helper program
// for the engine's subprocesses when it exists. A setting the user made stays.
QList<EnvironmentSetting> webEngineEnvironment(const WebEngineStart &start);
// Applies webEngineEnvironment for this run. The engine itself starts with the first
// web view (views/WebModule). Needs the QApplication.
void prepareWebEngine();
