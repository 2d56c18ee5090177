#pragma once

#include <QDateTime>
#include <QString>

class TorvixAlert;

// An alert line of the pushed status text: "A <alert id> <number> [text]", or with a
// snapshot "A1 <alert id> <number> <snapshot id> [text]" and
// "A1 <alert id> <number> <snapshot id> <device> <text>".
struct AlertLine
{
    int alertId = 0;
    int number = 0;
    QString text;
    int snapshotId = -1;
    int device = 0;
};

struct ParsedAlertLine
{
    enum Kind {
        NotAlert,  // does not begin with "A", or is shorter than two characters
        TooShort,  // too few fields: ignored
        Malformed, // a number field is not a number: ignored
        Alert
    };
    Kind kind = NotAlert;
    AlertLine alert;
};

// The alert id, the number and the snapshot id must be whole numbers; a device that
// is not one is 0.
ParsedAlertLine ParseAlertLine(const QString &line);

// True while the definition's repeat limit still holds the alert back at now.
bool AlertHeldBack(const TorvixAlert &definition, const QDateTime &now);

// The message with "[x]" the line's text, "[d]" dd-mm, "[D]" dd-mm-yyyy, "[t]" hh:mm and
// "[T]" hh:mm:ss. One pass: placeholders inside the substituted text stay as they are.
QString ExpandAlertMessage(const QString &message, const QString &text, const QDateTime &now);

// How a shown alert presents itself.
struct AlertShowing
{
    enum class Box {
        None,
        Message,
        MessageWithPicture // waits for the snapshot
    };
    QString message;
    bool playSound = false;
    Box box = Box::None;
};

// A message "-" is silent and shows no box, "." plays the sound without a box; an alert
// with a snapshot always shows the box with its picture area.
AlertShowing PlanAlertShowing(const QString &message, bool withSnapshot);
