#pragma once

#include "core/TorvixSettings.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <stdexcept>
#include <vector>

// "settings.ocf" in the application data folder: one zlib stream (level 9) of
// counted UTF-16 strings: a version header, the controller's global values, the
// current account index and the accounts. Every older header is read; the
// newest is written.
//
// The controller keeps these values in its own fields; its loadSettings and
// saveSettings copy them to and from this record around the calls below, and
// then apply the scale to the theme (applyUiScale after a load; the shared
// default font's size alone before a save).

inline const QString settingsFileName = QStringLiteral("settings.ocf");

// The settings PIN and the features it guards.
struct SettingsPinGuard
{
    // The settings PIN's stored form (HashSettingsPin), empty for none; a PIN in
    // the clear is hashed by both the load and the save.
    QString SetupPIN;
    bool PINreqScene = false;
    bool PINreqScheduler = false;
    bool PINreqAlert = false;
    bool PINreqSimu = false;
    bool PINreqStyle = false;
    bool PINreqFirmwareUpdate = false;
    bool PINreqSEM = false;
};

// The values the file holds, named as the controller's fields, with the
// controller's start values.
struct KanzoSettingsValues : SettingsPinGuard
{
    QString DeviceName;
    bool DeviceNameChanged = false; // never restored: it is false after every load
    qint32 introdone = 0;           // 0 or less: the introduction is still to be shown
    qint32 WinState = 0;
    qint32 WinLeft = -1;
    qint32 WinTop = -1;
    qint32 WinWidth = 400;
    qint32 WinHeight = 650;
    bool FSButtons = false;
    bool autosnap = false;
    bool autohide = false;
    float GSF = 1.0f; // user interface scale
    QString Lang = QStringLiteral("en");
    qint32 accountnr = 0;
    // Shared: the connection keeps the account it works on alive when a reload or the
    // settings dialog replaces or removes it here.
    std::vector<std::shared_ptr<TorvixSettings>> settings;
};

// A settings file that cannot be opened or written. The file on disk is left as
// it was.
struct SettingsFileError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// The headers the file may carry, oldest first; the last one is written.
const QStringList &settingsFileHeaders();

// Reads the file at path into values; a missing file reads nothing. When the
// file is damaged, of an unknown format or hostile, reading stops at that point
// without touching the rest: values and accounts read before it stay, and the
// text of the failure ("Wrong file format", "Error in settings file", or why it
// could not be read at all: no plain file, no access) is returned; the unread
// file is moved aside to path + ".broken" so that the next save cannot lose it.
// Otherwise returns an empty text.
// In every case the account list ends with at least one account ("New account")
// and accountnr within it. The stored language becomes the current language when
// it is carried. Throws SettingsFileError (after all that) when such a file cannot
// be moved aside either: it is still where a save would put its own.
// accountsRead, when given, gets the number of accounts the file gave (0 when the
// new account was added).
QString loadSettingsFile(const QString &path, KanzoSettingsValues &values,
                         int *accountsRead = nullptr);
// Reads as loadSettingsFile does, but leaves a damaged file where it is and never throws: for
// a program that is to touch no file (another one runs on the folder).
QString readSettingsFile(const QString &path, KanzoSettingsValues &values,
                         int *accountsRead = nullptr);

// Writes values and every account in the newest format, atomically and readable
// by the user only (the file holds credentials). The language written is the
// current language. Main thread only. Throws SettingsFileError when called from
// another thread or when the file cannot be written; the old file then stays.
void saveSettingsFile(const QString &path, const KanzoSettingsValues &values);
