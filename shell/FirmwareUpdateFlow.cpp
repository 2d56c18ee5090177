/*
 * Turns each reply of the gateway and the web service into the screen to show and the next request
 * to make. start clears the state, the gateway's information brings the serial and the installed
 * version, the availability answer is compared with that version, and install leads to update
 * answers that are asked for until one fails. The versions and m_statusint carry over from one
 * result to the next, so the results have to come in that order.
 */
#include "shell/FirmwareUpdateFlow.h"

#include "core/NumberRoutines.h"
#include "gateway/FirmwareResult.h"

#include <QStringList>

namespace {

const QString updatingKey = QStringLiteral("Updating orvix");
const QString waitKey = QStringLiteral("One moment please...");
const QString rebootKey = QStringLiteral("The device is rebooting, this might take a while.");

// The value of the last line that begins with key: the rest of the line after the key
// and one separator character. Only a reply of two lines or more is read.
std::optional<QString> lineValue(const QString &text, const QString &key)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.size() < 2)
        return std::nullopt;
    std::optional<QString> value;
    for (const QString &line : lines) {
        // A later match replaces an earlier one. With the key SN the line "SN=123" gives "123",
        // whatever the separator is; a line that is the bare key gives an empty value, which
        // differs from no value.
        if (line.startsWith(key))
            value = line.mid(key.size() + 1);
    }
    return value;
}

int lineNumber(const QString &text, const QString &key)
{
    const std::optional<QString> value = lineValue(text, key);
    return value ? StrToIntSafe(*value, 0) : 0;
}

} // namespace

QString firmwareVersionText(int version)
{
    // 2013004 gives "2.13.4": 2013004 / 1000 is 2013, which leaves 13 after % 1000.
    return QStringLiteral("%1.%2.%3")
        .arg(version / 1000000)
        .arg(version / 1000 % 1000)
        .arg(version % 1000);
}

void FirmwareUpdateFlow::start()
{
    m_statusint = 0;
    m_availablefw = 0;
    m_currentfw = 0;
    m_screen = {QStringLiteral("Checking for updates..."), {}, {}, {}, false, false, 0};
}

void FirmwareUpdateFlow::install()
{
    // The versions stay; the status goes back to 0, which showUpdate takes as an update not yet
    // accepted.
    m_statusint = 0;
    m_screen = {QStringLiteral("Requesting update"), {}, waitKey, {}, false, true, 0};
}

FirmwareNext FirmwareUpdateFlow::onResult(int error, int status, const QString &text,
                                          const QString &storedSerial)
{
    FirmwareNext next;
    switch (error) {
    case FirmwareResult::InfoArrived: {
        QString serial = storedSerial;
        // The serial number is compared and stored without the blanks and line end
        // around it, so that a reply's CR does not end up in the account.
        if (const std::optional<QString> sent = lineValue(text, QStringLiteral("SN"))) {
            next.serial = sent->trimmed();
            next.saveSettings = next.serial->compare(storedSerial, Qt::CaseInsensitive) != 0;
            serial = *next.serial;
        }
        if (lineValue(text, QStringLiteral("CFWV")))
            m_currentfw = lineNumber(text, QStringLiteral("CFWV"));
        // Without an SN line the stored serial is used; one shorter than two characters leads to
        // no request.
        next.askAvailability = serial.size() >= 2;
        break;
    }
    case FirmwareResult::InfoFailed:
        m_screen = {QStringLiteral("Checking for updates failed"),
                    {},
                    QStringLiteral("The firmware might be to old to support remote updatesYour "
                                   "device firmware is too old to support updates throught the "
                                   "app."),
                    {}};
        break;
    case FirmwareResult::Availability:
        if (status == 200) {
            m_availablefw = lineNumber(text, QStringLiteral("FWVersion"));
            // A missing number counts as 0 and offers nothing, as does an equal or older version.
            if (m_availablefw <= 0 || m_currentfw <= 0 || m_availablefw <= m_currentfw)
                m_screen = {QStringLiteral("Checking for updates success"),
                            {},
                            QStringLiteral("No new firmware available."),
                            {}};
            else
                m_screen = {QStringLiteral("Current firmware version:"),
                            firmwareVersionText(m_currentfw),
                            QStringLiteral("New firmware available:"),
                            firmwareVersionText(m_availablefw), true};
            break;
        }
        // A status other than 200 counts as a failed check.
        [[fallthrough]];
    case FirmwareResult::AvailabilityFailed:
        m_screen = {QStringLiteral("Checking for updates failed"),
                    {},
                    QStringLiteral("Error during firmware update check..."),
                    {}};
        break;
    case FirmwareResult::UpdateAnswer:
        if (status == 200) {
            m_statusint = lineNumber(text, QStringLiteral("fw status"));
            // From the first accepted answer on the status is at least 1, which lets a later
            // failure pass as the reboot and not as an error.
            if (m_statusint < 1)
                m_statusint = 2;
            next.askStatus = true;
            showUpdate(false);
            break;
        }
        showUpdate(true);
        break;
    case FirmwareResult::StartFailed:
    case FirmwareResult::StatusFailed:
        showUpdate(true);
        break;
    default:
        break;
    }
    return next;
}

// After install the status is 0, so a failure shows the error. After an answer of 40 the bar
// stands at 40, and a failure then shows the reboot text with a full bar.
void FirmwareUpdateFlow::showUpdate(bool ended)
{
    if (ended && m_statusint < 1)
        m_screen = {updatingKey, {}, QStringLiteral("Error during firmware update."), {}};
    else if (ended)
        m_screen = {updatingKey, {}, rebootKey, {}, false, true, 100};
    else if (m_statusint < 100)
        m_screen = {updatingKey, {}, waitKey, {}, false, true, m_statusint};
    else
        m_screen = {
            QStringLiteral("Updating firmware finished"), {}, rebootKey, {}, false, true, 100};
}
