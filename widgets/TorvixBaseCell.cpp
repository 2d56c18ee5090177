// TorvixBaseCell: colours and options, taps, enable state, status and values, the page.
// Construction and the look (layout, grouping, icons, painting, press feedback) are in
// TorvixBaseCellLook.cpp.
#include "widgets/TorvixBaseCell.h"

#include "core/Contrast.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/IorvixPage.h"
#include "widgets/StatusLines.h"
#include "widgets/ToLabel.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QTapAndHoldGesture>

// In an inverted header the colour becomes the bar's fill, replacing what setBackgroundFill
// stored, and the caption gets a colour chosen against it. Otherwise it colours the caption,
// dimmed while the cell is disabled.
void TorvixBaseCell::setFGColor(ArgbColor c)
{
    FfgColor = c;
    if (invertedHeader()) {
        BGfill.fill = c;
        showInvertedCaption();
        update();
    } else if (leftLabel) {
        leftLabel->setTextColor(enabledLook(c));
    }
    if (rightLabel)
        rightLabel->setTextColor(DesignOne() ? getSubTextColor() : c);
    setExtra(Fextra);
}

// Stored for every cell, but shown at once only in an inverted header, where the caption takes it.
void TorvixBaseCell::setInvertColor(ArgbColor c)
{
    FbgColor = c;
    if (invertedHeader())
        showInvertedCaption();
}

bool TorvixBaseCell::invertedHeader() const
{
    return !DesignOne() && isHeader && headerinvers;
}

// The caption of an inverted header stands on a bar in the text colour: it takes the page
// colour, or another one where that would not be read on the bar.
void TorvixBaseCell::showInvertedCaption()
{
    if (leftLabel)
        leftLabel->setTextColor(ReadableTextColor(FbgColor, FfgColor));
}

void TorvixBaseCell::setBackgroundFill(ArgbColor c)
{
    BGfill.fill = c;
    update();
}

void TorvixBaseCell::setSceneValue(std::unique_ptr<ISceneValue> value)
{
    m_sceneValue = std::move(value);
}

// Sets FspColor and leaves BGfill alone; the fill is changed by setBackgroundFill.
void TorvixBaseCell::setBGColor(ArgbColor c)
{
    FspColor = c;
    update();
}

void TorvixBaseCell::setExtra(const QString &s)
{
    Fextra = s;
    if (isHeader) {
        // Headers are inverted unless the component's extraraw says otherwise; a header without a
        // component is inverted too. The text searched is extraraw, not the string passed in.
        headerinvers =
            !(pagecomponent && pagecomponent->extraraw.contains(QLatin1String("colorinvert=0")));
    }
}

void TorvixBaseCell::SelectCell(QObject *)
{
    acceptTap();
}

// True means that the tap counts and the cell still exists, so the caller may go on using it. On
// false the cell may be gone, and its members must not be touched.
bool TorvixBaseCell::acceptTap()
{
    if (IsTapTooSoon() || doNotSelectCell)
        return false;
    // Marked before the check runs, so a tap that the check turns down is recorded as well.
    MarkTapTime();
    // The check may rebuild the page, which frees the cell.
    const QPointer<TorvixBaseCell> alive(this);
    userActive();
    const bool ok = alive && (!onClickCheck || onClickCheck());
    if (!alive || !ok)
        return false;
    if (selectanimation)
        DoAnimation(animationType);
    if (IMainWindow *window = MainWindow())
        window->UserAction();
    // Tested once more, because the calls since the last test leave this class and may free the
    // cell too.
    return !alive.isNull();
}

void TorvixBaseCell::processGroupString(const QString &, const QString &, const QString &) {}

// Reacts only to the group that the enable state is bound to. Groups are compared as text: encid
// 42 matches "42" but not "042".
void TorvixBaseCell::processStatusString(const QString &group, const QString &, const QString &)
{
    const TorvixPageComponent *pc = pagecomponent;
    if (pc && isBoundMode(pc->en) && pc->encid != 0 && !group.isEmpty() &&
        group == QString::number(pc->encid))
        RefreshValues();
}

CellStatusKeys TorvixBaseCell::statusKeys() const
{
    return enableBindingKeys();
}

// Has to name a key under the same conditions as processStatusString tests, or the cell would ask
// for lines it ignores or miss those it needs.
CellStatusKeys TorvixBaseCell::enableBindingKeys() const
{
    const TorvixPageComponent *pc = pagecomponent;
    if (pc && isBoundMode(pc->en) && pc->encid != 0)
        return {{QString::number(pc->encid)}, {}, false};
    return {};
}

CellStatusKeys TorvixBaseCell::statusGroupKeys() const
{
    CellStatusKeys keys = enableBindingKeys();
    if (pagecomponent && !pagecomponent->statusgroup.isEmpty())
        keys.status << pagecomponent->statusgroup;
    return keys;
}

// Reads the enable state from the component again; setEnabled then does nothing unless something
// changed.
void TorvixBaseCell::RefreshValues()
{
    if (pagecomponent)
        setEnabled(pagecomponent->isEnabled());
}

void TorvixBaseCell::RefreshImages() {}

void TorvixBaseCell::setValue(const QString &, const QString &, const QString &, int) {}

void TorvixBaseCell::willShow() {}

void TorvixBaseCell::willHide() {}

void TorvixBaseCell::didShow() {}

void TorvixBaseCell::HideWebsites() {}

void TorvixBaseCell::ShowWebsites() {}

void TorvixBaseCell::pauseDemoVideo() {}

void TorvixBaseCell::showDemoVideo() {}

void TorvixBaseCell::showPageOpened(bool) {}

bool TorvixBaseCell::doLongTap(qreal, qreal)
{
    // Tells handleLongTapGesture that the hold was not used, so the release after it still counts
    // as a tap.
    return false;
}

// Applies the state without comparing it to the old one; setEnabled does the comparing. A colour
// of 0 counts as not set and leaves the caption as it is, and an inverted header's caption is not
// dimmed.
void TorvixBaseCell::setEnabledChanged(bool e)
{
    isEnabled = e;
    doNotSelectCell = !e;
    m_enableAwaited = pagecomponent && pagecomponent->enableAwaited();
    if (invertedHeader())
        showInvertedCaption();
    else if (FfgColor != 0 && leftLabel)
        leftLabel->setTextColor(enabledLook(FfgColor));
}

// While the enable state is still awaited the cell keeps its full colour, although
// setEnabledChanged already refuses taps when e is false.
ArgbColor TorvixBaseCell::enabledLook(ArgbColor c) const
{
    return isEnabled || m_enableAwaited ? c : HalfAlpha(c);
}

void TorvixBaseCell::deliverStatusValue(const QString &key, const QString &value, int tag)
{
    setValue(key, QString(), value, tag);
}

void TorvixBaseCell::processStatusLine(const StatusLine &line)
{
    if (line.isStatus())
        processStatusString(line.key, line.value, line.type);
    else if (line.isGroup())
        processGroupString(line.key, line.value, line.type);
}

void TorvixBaseCell::setEIS(const QString &code)
{
    FEIS = expandIconCode(code);
}

bool TorvixBaseCell::DesignOne() const
{
    return getDesign() == 1 && !forceClassic;
}

void TorvixBaseCell::setEnabled(bool e)
{
    const bool awaited = pagecomponent && pagecomponent->enableAwaited();
    // The awaited flag is compared too: when the wait ends with the cell still disabled, e is
    // unchanged but the caption must now be dimmed.
    if (e != isEnabled || awaited != m_enableAwaited)
        setEnabledChanged(e);
}

bool TorvixBaseCell::isVis() const
{
    // Asks only whether the cell is shown within its parent; whether the page itself shows is left
    // to the page. A cell outside any page is never visible.
    const bool shown = parentWidget() ? isVisibleTo(parentWidget()) : !isHidden();
    IorvixPage *page = nearestPage();
    return shown && page && page->isVis();
}

void TorvixBaseCell::userActive()
{
    if (IMainWindow *window = MainWindow())
        window->UserAction();
    if (IorvixPage *page = nearestPage())
        page->userActive();
}

void TorvixBaseCell::Confirm(QObject *Sender, const QString &msg,
                             const std::function<void(bool)> &answered)
{
    if (IMainWindow *window = MainWindow())
        window->UserAction();
    // An empty callback is replaced by one that does nothing, so the handler can be called without
    // a test.
    const std::function<void(bool)> handler = answered ? answered : [](bool) {};
    if (IorvixPage *page = ownerPage())
        page->Confirm(Sender, msg, handler);
    else
        handler(false);
}

void TorvixBaseCell::RemoveFromSenders()
{
    if (IKanzo *kanzo = Kanzo())
        kanzo->RemoveAllSenders(this);
}

IorvixPage *TorvixBaseCell::ownerPage() const
{
    return dynamic_cast<IorvixPage *>(xOwner.data());
}

// Goes up the widget tree, unlike ownerPage, which looks only at xOwner; the two can differ.
IorvixPage *TorvixBaseCell::nearestPage() const
{
    for (QWidget *widget = parentWidget(); widget; widget = widget->parentWidget()) {
        if (auto *page = dynamic_cast<IorvixPage *>(widget))
            return page;
    }
    return nullptr;
}

void TorvixBaseCell::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
    // Each press starts afresh; otherwise one handled long tap would swallow all later taps.
    m_longTapHandled = false;
}

void TorvixBaseCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Only the background takes taps; a long tap that was handled is no tap.
    if (m_click.release(event, rect()) && !m_longTapHandled && BGfill.attached)
        SelectCell(this);
}

// A gesture event without a tap-and-hold falls through to QWidget.
bool TorvixBaseCell::event(QEvent *event)
{
    if (event->type() == QEvent::Gesture && handleLongTapGesture(event))
        return true;
    return QWidget::event(event);
}

// Returns true whenever the event holds a tap-and-hold, even one the cell does not use; whether it
// was used is told by the gesture's accepted flag.
bool TorvixBaseCell::handleLongTapGesture(QEvent *event)
{
    auto *gestures = static_cast<QGestureEvent *>(event);
    auto *hold = static_cast<QTapAndHoldGesture *>(gestures->gesture(Qt::TapAndHoldGesture));
    if (!hold)
        return false;
    if (hold->state() != Qt::GestureFinished) {
        gestures->accept(hold); // to be told when it completes
        return true;
    }
    const QPointF local = mapFromGlobal(hold->position());
    const bool handled = doLongTap(local.x(), local.y());
    // Remembered for mouseReleaseEvent, which would otherwise select the cell when the finger
    // lifts after the hold.
    m_longTapHandled = handled;
    gestures->setAccepted(hold, handled);
    return true;
}

// A leading letter A to K stands for 10 to 20, and the character after it is dropped: "C-07" gives
// 12 and "07", so "1207". Other codes, lower-case ones included, come back unchanged.
QString expandIconCode(const QString &code)
{
    if (code.isEmpty() || code.at(0) < QLatin1Char('A') || code.at(0) > QLatin1Char('K'))
        return code;
    return QString::number(10 + code.at(0).unicode() - 'A') + code.mid(2);
}

QString decodeUnitMacros(const QString &text)
{
    static const std::pair<const char *, QChar> escapes[] = {
        {"*e;", QChar(0x20AC)},    {"*s;", QLatin1Char(' ')}, {"*p;", QLatin1Char('%')},
        {"*k;", QLatin1Char(',')}, {"*i;", QLatin1Char('=')}, {"*n;", QLatin1Char('&')},
        {"*g;", QChar(0x00B0)},    {"*2;", QChar(0x00B2)},    {"*3;", QChar(0x00B3)}};
    QString decoded = text;
    // The order of the escapes does not matter, as no replacement yields a character that occurs
    // in an escape. Capitals match too: "20*G;C" becomes "20°C".
    for (const auto &[escape, character] : escapes)
        decoded.replace(QLatin1String(escape), QString(character), Qt::CaseInsensitive);
    return decoded;
}
