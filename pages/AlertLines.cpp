/*
 * Turns a pushed alert line into what is shown and heard, in separate steps that keep no state:
 * parse the line, test the repeat limit, fill in the message's placeholders, choose sound and box.
 * The parsed alert holds the line's values only when its kind is Alert; the other kinds leave it
 * at its defaults.
 */
#include "pages/AlertLines.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/TorvixAlerts.h"

#include <optional>

namespace {

std::optional<int> wholeNumber(const QString &field)
{
    bool ok = false;
    const int value = field.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

ParsedAlertLine ParseAlertLine(const QString &line)
{
    ParsedAlertLine parsed;
    if (line.size() < 2 || line.at(0) != QLatin1Char('A'))
        return parsed;
    const QStringList fields = SplitDelimited(QLatin1Char(' '), line);
    const bool withSnapshot = line.at(1) == QLatin1Char('1');
    const qsizetype needed = withSnapshot ? 4 : 3;
    if (fields.size() < needed) {
        parsed.kind = ParsedAlertLine::TooShort;
        return parsed;
    }
    const auto alertId = wholeNumber(fields.at(1));
    const auto number = wholeNumber(fields.at(2));
    // A line without a snapshot gets -1 here, a present value, so that the check below does not
    // take it for a malformed field.
    const auto snapshotId = withSnapshot ? wholeNumber(fields.at(3)) : std::optional<int>(-1);
    if (!alertId || !number || !snapshotId) {
        parsed.kind = ParsedAlertLine::Malformed;
        return parsed;
    }
    AlertLine &alert = parsed.alert;
    alert.alertId = *alertId;
    alert.number = *number;
    alert.snapshotId = *snapshotId;
    if (withSnapshot) {
        // With five fields the fifth is the text, even when it is a number: "A1 7 2 31 4" gives
        // the text "4" and leaves the device 0, while "A1 7 2 31 4 Door" gives device 4 and the
        // text "Door".
        if (fields.size() >= 6) {
            alert.device = StrToIntSafe(fields.at(4), 0);
            alert.text = fields.at(5);
        } else if (fields.size() == 5) {
            alert.text = fields.at(4);
        }
    } else if (fields.size() >= 4) {
        alert.text = fields.at(3);
    }
    parsed.kind = ParsedAlertLine::Alert;
    return parsed;
}

bool AlertHeldBack(const TorvixAlert &definition, const QDateTime &now)
{
    const int limit = definition.maxEverySeconds();
    if (limit <= 0 || !definition.lastDone.isValid())
        return false;
    // With a limit of 60, an alert done 59 seconds ago is held back and one done 60 seconds ago is
    // not.
    return definition.lastDone.secsTo(now) < limit;
}

QString ExpandAlertMessage(const QString &message, const QString &text, const QDateTime &now)
{
    const auto replacement = [&](QChar code) -> std::optional<QString> {
        switch (code.unicode()) {
        case 'x':
            return text;
        case 'd':
            return now.toString(QStringLiteral("dd-MM"));
        case 'D':
            return now.toString(QStringLiteral("dd-MM-yyyy"));
        case 't':
            return now.toString(QStringLiteral("HH:mm"));
        case 'T':
            return now.toString(QStringLiteral("HH:mm:ss"));
        default:
            return std::nullopt;
        }
    };
    QString expanded;
    expanded.reserve(message.size() + text.size());
    qsizetype pos = 0;
    while (pos < message.size()) {
        if (message.at(pos) == QLatin1Char('[') && pos + 2 < message.size() &&
            message.at(pos + 2) == QLatin1Char(']')) {
            if (const auto value = replacement(message.at(pos + 1))) {
                expanded += *value;
                pos += 3;
                continue;
            }
        }
        // An unknown code such as "[q]" is copied one character at a time, so a placeholder right
        // after a stray bracket still counts: "[[x]" becomes "[" and the text.
        expanded += message.at(pos);
        ++pos;
    }
    return expanded;
}

AlertShowing PlanAlertShowing(const QString &message, bool withSnapshot)
{
    AlertShowing showing;
    showing.message = message;
    // Sound and box are chosen apart: "-" with a snapshot shows the box silently.
    showing.playSound = message != QLatin1String("-");
    if (withSnapshot)
        showing.box = AlertShowing::Box::MessageWithPicture;
    else if (message != QLatin1String("-") && message != QLatin1String("."))
        showing.box = AlertShowing::Box::Message;
    return showing;
}
