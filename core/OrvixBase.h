#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <QObject>

class QWidget;

// The gateway that answered LAN discovery first: a new account takes its
// address as local host, its name as remote host and its port for both.
struct FoundGateway
{
    QString name;
    QString address; // dotted IPv4, the sender of the reply
    int port = 0;
    bool operator==(const FoundGateway &) const = default;
};

// Shared state of the base, prepared by InitBase. Main thread only.
struct BaseState
{
    // The user's data folder + "/orvix/", always ending with "/".
    QString appDataFolder;
    // Major, minor, release and build of our version (missing parts empty).
    QStringList versionTexts;
    // major * 1000000 + minor * 1000 + release.
    int versionNumber = 1;
    // While set, the controller's reconnect timer does nothing (settings dialogs open).
    bool pauseReconnect = false;
    // Kiosk mode: the main window cannot be closed or minimised.
    bool kioskMode = false;
    // The main window was last put into full screen (kiosk or not).
    bool fullScreenMode = false;
    // The first gateway that answered this run's discovery; cleared when the main
    // window is created.
    std::optional<FoundGateway> foundGateway;
    // The main window is closing: set once its close was accepted.
    bool applicationClosing = false;
    // A fresh profile configuration was asked for; cleared once one was parsed.
    bool profileReloadAsked = false;
    // The main window, published at its creation.
    QPointer<QObject> mainWindow;
    bool mainWindowShown = false;
    // The views currently shown full screen, if any.
    QPointer<QWidget> fullScreenCameraView;
    QPointer<QWidget> fullScreenSonosView;
    // The one full-screen host window, the view shown on it and how that view leaves it.
    QPointer<QWidget> fullScreenHost;
    QPointer<QObject> fullScreenView;
    std::function<void()> onEndFullScreen;
    // Cleared by each popup on its first use.
    bool colourWheelFirstShow = true;
    bool thermostatFirstShow = true;
    bool colourTemperatureFirstShow = true;
    bool shutterFirstShow = true;
};

BaseState &baseState();

// Prepares the shared state before anything else runs: data folder, image cache
// folder, status store, version. Throws std::runtime_error when the system names
// no data folder or it cannot be created.
void InitBase();

// Creates the folder (mode 0700) when it is missing. Throws std::runtime_error.
QString GetAppDataFolder();
// Our resources (Qt resource system), ending with "/".
QString GetResourcesFolder();
// Our version split at "." into four texts; missing parts are empty.
QStringList GetAppVersion();
QStringList VersionTextsOf(const QString &version);
// Each of the first three parts read with default 1.
int VersionNumberOf(const QStringList &versionTexts);
