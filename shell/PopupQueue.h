#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>
#include <utility>

// One message, question, PIN prompt or loading notice of the main window.
struct TPopupRec
{
    using TNProc = std::function<void()>;

    QString lb; // big heading; empty = not shown
    QString l1; // first line (a title)
    QString l2; // the message
    QString b1; // caption of the first (left) button; empty = no button
    QString b2; // caption of the second (right) button
    TNProc bp1; // action of the first button; may be empty
    TNProc bp2;
    int id = 0;
    QString pin; // non-empty: a PIN prompt, checked against this text
};

// The popups waiting to be shown, oldest first. While a popup is visible it is
// the head of the queue; a front popup goes before every other. Ids are given
// in order from 1 and never reused.
class PopupQueue
{
public:
    // Queues the record under the next id and returns that id.
    int add(TPopupRec record, bool ontop);
    // Removes the popup with that id; false when none is queued.
    bool remove(int id);
    bool contains(int id) const;
    bool isEmpty() const { return m_records.isEmpty(); }
    // The popup at the head; nullptr when the queue is empty.
    const TPopupRec *head() const;
    int lastId() const { return m_lastId; }

private:
    QList<TPopupRec> m_records;
    int m_lastId = 0;
};

// Layout of the popup panel, in device-independent pixels.
namespace PopupLayout {
inline constexpr int panelWidth = 300;
// 130, and 17 more for every whole 70 characters of a message of 71 or more (the
// least a message popup takes; a message that needs more lines gets them).
int panelHeight(const TPopupRec &record);
// 40, or the panel height less 90 for a message of 71 characters or more.
int messageHeight(const TPopupRec &record);
// Where a PIN prompt's pieces go, one below the other under its title: the message
// (of the height its text needs), the PIN field, the key pad and the buttons.
struct PromptPlaces
{
    int fieldTop;
    int keyPadTop;
    int buttonTop;
    int panelHeight;
    bool operator==(const PromptPlaces &) const = default;
};
inline constexpr int messageTop = 40;
// The PIN field and the buttons, touch-high as the dialogs' buttons.
inline constexpr int fieldHeight = 40;
inline constexpr int buttonHeight = 40;
PromptPlaces promptPlaces(int messageHeight, int keyPadHeight);
// The panel of the wanted size centred in the area, cut down to the area where
// it does not fit.
QRect centredPanel(QSize wanted, QSize area);
// The part of the main window an overlay may take: all of it less a margin, so that a
// click beside a popup still reaches the dimmed background around it.
QRect overlayRoom(QSize area);
// Left edges of the two buttons (-1: not shown): both side by side around the
// middle, a single one centred.
std::pair<int, int> buttonLefts(int panelWidth, int buttonWidth, bool first, bool second);
} // namespace PopupLayout

// The PIN field's text and caret after a key of the key pad.
struct PinEntry
{
    QString text;
    int caret = 0;
    bool operator==(const PinEntry &) const = default;
};
// A digit goes in at the caret, which moves past it; the erase key (any other
// key) takes away the character before the caret.
PinEntry pressPinKey(const PinEntry &entry, QChar key);

// The digits of an entered validation code as a number; -1 without digits or
// when they do not fit.
qint64 enteredCode(const QString &text);
