/*
 * A list of popups with rising ids, the sums that place a popup's parts, and the editing rules of
 * the PIN field. The layout and key functions keep no state: they work from their arguments alone.
 */
#include "shell/PopupQueue.h"

#include <algorithm>

int PopupQueue::add(TPopupRec record, bool ontop)
{
    record.id = ++m_lastId;
    if (ontop)
        m_records.prepend(std::move(record));
    else
        m_records.append(std::move(record));
    return m_lastId;
}

bool PopupQueue::remove(int id)
{
    return m_records.removeIf([id](const TPopupRec &r) { return r.id == id; }) > 0;
}

bool PopupQueue::contains(int id) const
{
    return std::any_of(m_records.cbegin(), m_records.cend(),
                       [id](const TPopupRec &r) { return r.id == id; });
}

const TPopupRec *PopupQueue::head() const
{
    // The pointer leads into the list, so it must not be kept across add or remove.
    return m_records.isEmpty() ? nullptr : &m_records.first();
}

namespace PopupLayout {

namespace {

constexpr int lineLength = 70;

bool longMessage(const TPopupRec &record)
{
    return record.l2.size() > lineLength;
}

} // namespace

int panelHeight(const TPopupRec &record)
{
    // 70 characters give 130, 71 give 147 and 140 give 164. Line breaks in the message are not
    // counted.
    const int extraLines = longMessage(record) ? int(record.l2.size() / lineLength) : 0;
    return 130 + 17 * extraLines;
}

int messageHeight(const TPopupRec &record)
{
    return longMessage(record) ? panelHeight(record) - 90 : 40;
}

PromptPlaces promptPlaces(int messageHeight, int keyPadHeight)
{
    // Each place builds on the one above. A message of 40 and a key pad of 200 give 88, 138, 350
    // and a panel height of 402.
    PromptPlaces places{};
    places.fieldTop = messageTop + messageHeight + 8;
    places.keyPadTop = places.fieldTop + fieldHeight + 10;
    places.buttonTop = places.keyPadTop + keyPadHeight + 12;
    places.panelHeight = places.buttonTop + buttonHeight + 12;
    return places;
}

QRect centredPanel(QSize wanted, QSize area)
{
    const QSize size = wanted.boundedTo(area);
    return QRect(QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2),
                 size);
}

QRect overlayRoom(QSize area)
{
    constexpr int margin = 12;
    return QRect(QPoint(0, 0), area).adjusted(margin, margin, -margin, -margin);
}

std::pair<int, int> buttonLefts(int panelWidth, int buttonWidth, bool first, bool second)
{
    // With a panel of 300 and buttons of 100, a single button starts at 100 and a pair at 40 and
    // 160, which leaves 20 between them.
    const int centred = (panelWidth - buttonWidth) / 2;
    if (first && second)
        return {panelWidth / 2 - buttonWidth - 10, panelWidth / 2 + 10};
    return {first ? centred : -1, second ? centred : -1};
}

} // namespace PopupLayout

PinEntry pressPinKey(const PinEntry &entry, QChar key)
{
    // The clamp keeps left and mid in range for any caret. Erasing in "123" with the caret at 2
    // gives "13" and caret 1.
    const int caret = std::clamp(entry.caret, 0, int(entry.text.size()));
    const QString before = entry.text.left(caret);
    const QString after = entry.text.mid(caret);
    // isDigit also accepts the digits of other scripts; the limit of 128 leaves "0" to "9".
    if (key.isDigit() && key.unicode() < 128)
        return {before + key + after, caret + 1};
    if (caret == 0)
        return {entry.text, 0};
    return {before.chopped(1) + after, caret - 1};
}

qint64 enteredCode(const QString &text)
{
    QString digits;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    bool ok = false;
    // "12-34 5" gives 12345. An empty string fails to convert, which yields -1 too.
    const qint64 code = digits.toLongLong(&ok);
    return ok ? code : -1;
}
