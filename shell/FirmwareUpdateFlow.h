#pragma once

#include <QString>
#include <optional>

// What the firmware update dialog shows: two lines (translation keys, each with an
// optional version text after a blank), the install button and the progress bar.
struct FirmwareScreen
{
    QString state;        // the state line's key
    QString stateVersion; // shown after it, when not empty
    QString detail;       // the detail line's key (empty: no text)
    QString detailVersion;
    bool installShown = false;
    bool progressShown = false;
    int progress = 0;
    bool operator==(const FirmwareScreen &) const = default;
};

// What the dialog asks of the controller after a result.
struct FirmwareNext
{
    bool askAvailability = false; // the web service, for serial
    bool askStatus = false;       // the next update status, after the poll pause
    // The gateway's serial number when it came; saveSettings: it differs from the stored
    // one beyond letter case.
    std::optional<QString> serial;
    bool saveSettings = false;
};

// Firmware versions are major * 1000000 + minor * 1000 + release, shown "major.minor.release".
QString firmwareVersionText(int version);

// The firmware update dialog's states: checking, asking the web service, up to date or
// update offered, requesting, updating with progress, finished, rebooting. Results come
// in as the controller reports them (FirmwareResult kinds) with the reply's status and
// text, whose lines are "<key><separator><value>".
class FirmwareUpdateFlow
{
public:
    // Every showing starts here: checking for updates.
    void start();
    // The install button: the gateway is asked to start the update.
    void install();
    // storedSerial: the current account's serial number.
    FirmwareNext onResult(int error, int status, const QString &text, const QString &storedSerial);

    const FirmwareScreen &screen() const { return m_screen; }
    int statusint() const { return m_statusint; }
    int currentfw() const { return m_currentfw; }
    int availablefw() const { return m_availablefw; }

private:
    void showUpdate(bool ended);

    FirmwareScreen m_screen;
    int m_statusint = 0;
    int m_availablefw = 0;
    int m_currentfw = 0;
};
