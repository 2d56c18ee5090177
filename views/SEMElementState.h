#pragma once

#include <QString>
#include <QtGlobal>
#include <optional>

class QJsonObject;

// One energy-manager element as the gateway describes it in its element JSON object.
struct SEMElementState
{
    QString name;
    int subtype = -1; // appliance type 0 to 10; -1 none known yet
    bool active = false;
    bool enabled = false;
    bool allowEnable = false;
    bool prio = false;
    bool allowPrio = false;
    int finishAt = -1;    // HHMM at which a running element is turned off; negative: none
    int scheduledAt = -1; // HHMM at which an enabled element is planned to start; negative: none
};

// The element commands ("/semset"), by action number.
enum class SEMAction { Disable = 0, Enable = 1, PrioOff = 2, PrioOn = 3 };

// Reads an element object over the state before it: a member that is missing or of another
// JSON type keeps its value from before. Empty when the text is no JSON object.
std::optional<SEMElementState> readSEMElement(const QString &json, const SEMElementState &before);
std::optional<SEMElementState> readSEMElement(const QJsonObject &object,
                                              const SEMElementState &before);

// A status key names element id when it is the id in decimal or "cid" followed by it.
bool isSEMElementKey(const QString &key, quint64 id);
// The picture of an appliance type; empty for a type outside 0 to 10.
QString semTypePicture(int subtype);
// The state picture: running, waiting for its turn, or none (empty).
QString semStatePicture(const SEMElementState &state);
// The state text below the name (translated): "Active", "Turn off at  14:05", "Scheduled for
// 07:00", or empty; the time is its value, which is never the part cut short.
struct SEMStateText
{
    QString caption;
    QString value;
};
SEMStateText semStateText(const SEMElementState &state);

// The priority button of a row.
struct SEMPrioButton
{
    bool shown = false;
    bool selected = false; // the element has priority
};
SEMPrioButton semPrioButton(const SEMElementState &state);
// What a tap on the row sends: enable or disable, or nothing.
std::optional<SEMAction> semTapAction(const SEMElementState &state);
// What a click on the shown priority button sends.
SEMAction semButtonAction(bool selected);
// The command text for element id: one JSON line without blanks.
QString semCommand(quint64 id, SEMAction action);
