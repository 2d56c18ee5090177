/*
 * Runs a row of icon buttons, from parsing their options to drawing them and sending their
 * actions. The row creates the icons and deals out options, status, enabled state and places; an
 * icon holds its own pictures, status rule, action and pulse timer. A click goes from
 * mouseReleaseEvent to IconClick, which either toggles and sends or starts the action of its type,
 * while status from the gateway reaches the icons through the row's setValue. The icons must exist
 * before their options can be applied, and they must be deleted before the row is gone.
 */
#include "cells/TorvixIconRowCell.h"

#include "core/DelayedCalls.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/OutsidePrograms.h"
#include "core/ProgramClock.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TextRoutines.h"
#include "model/IKanzo.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

namespace {

// A press held longer than this learns a scene instead of running it.
constexpr qint64 longPressMs = 1000;
// An action icon shows selected this long.
constexpr int actionFlashMs = 1000;
constexpr ArgbColor classicInactive = 0xFF808080;

QImage tinted(QImage picture, ArgbColor colour)
{
    if (!picture.isNull())
        colorBitmap(picture, colour);
    return picture;
}

// Icons of these types share one selection in the row: unsetAllGotoPages clears it through
// unsetGotoPage.
bool isGotoType(const QString &type)
{
    return type == QLatin1String("ga") || type == QLatin1String("gp") ||
           type == QLatin1String("gm");
}

} // namespace

TRowIcon::TRowIcon(TorvixIconRowCell *row)
    : QWidget(row)
    , m_row(row)
{
    fgmarge = row->DesignOne() ? 8 : 4;
    // An icon stays hidden until its "bgcu" option arrives; placeIcons leaves hidden ones out.
    hide();
}

TRowIcon::~TRowIcon()
{
    // A pulse that is under way ends with its end value, also when its page goes.
    if (pulseRunning()) {
        pulstimer->stop();
        // The end value goes out with no receiver for the answer, because the row is being
        // destroyed along with its icons.
        sendSelect(puls == 1, false);
    }
    delete pulstimer;
}

// Takes one option of this icon. A known key rebuilds the pictures, an unknown one returns early
// and changes none of the options.
void TRowIcon::applyOption(const QString &subKey, const QString &value)
{
    // Read anew with each option, as the text colour may have changed since the last time.
    m_lightForeground = m_row->lightForeground();
    if (subKey == QLatin1String("bgcs")) {
        bgNameSel = value;
    } else if (subKey == QLatin1String("bgcu")) {
        bgNameUnsel = value;
        show();
    } else if (subKey == QLatin1String("isim")) {
        // A picture text that cannot be parsed leaves the earlier picture in place.
        if (const auto picture = parseRowIconPicture(value))
            fgSel = picture;
    } else if (subKey == QLatin1String("icim")) {
        if (const auto picture = parseRowIconPicture(value))
            fgUnsel = picture;
    } else if (subKey == QLatin1String("stat")) {
        setStat(value);
    } else if (subKey == QLatin1String("usgr")) {
        unslgr = value;
    } else if (subKey == QLatin1String("uses")) {
        unsles = value;
    } else if (subKey == QLatin1String("usva")) {
        unslva = value;
    } else if (subKey == QLatin1String("slgr")) {
        slgr = value;
    } else if (subKey == QLatin1String("sles")) {
        sles = value;
    } else if (subKey == QLatin1String("slva")) {
        slva = value;
    } else if (subKey == QLatin1String("type")) {
        btype = value;
    } else if (subKey == QLatin1String("gav") || subKey == QLatin1String("gpv") ||
               subKey == QLatin1String("gmv") || subKey == QLatin1String("sceneid") ||
               subKey == QLatin1String("scv")) {
        // These keys share one field, since an icon has a single type; if several are given, the
        // last one counts.
        actionv = value;
    } else if (subKey == QLatin1String("gwv")) {
        actionv = HexToText(value);
    } else if (subKey == QLatin1String("scev")) {
        actionev = value;
    } else if (subKey == QLatin1String("svro") || subKey == QLatin1String("swro") ||
               subKey == QLatin1String("shro")) {
        // The mere presence of the key makes the icon read-only, whatever its value.
        readonly = true;
    } else if (subKey == QLatin1String("scenelearn")) {
        scenelearn = value == QLatin1String("1");
    } else if (subKey == QLatin1String("swpuls")) {
        // The state in which a pulse ends: 1 for selected, 0 for unselected. Other values, such as
        // the -1 for a text that is no number, mean no pulse.
        puls = StrToIntSafe(value, -1);
    } else if (subKey == QLatin1String("swpulst")) {
        pulst = StrToIntSafe(value, 1);
    } else {
        return;
    }
    makePictures();
}

void TRowIcon::setStat(const QString &ruleText)
{
    // A text that gives no rule also removes the earlier one; the icon then follows no status.
    rule = parseRowStatusRule(ruleText);
    if (!rule)
        return;
    // The last value the row saw shows at once.
    if (rule->kind == QLatin1String("i"))
        evaluate(rule->selectsInt(GetStatusInt(m_row->statusStoreKey(rule->key, "I1"))));
    else if (rule->kind == QLatin1String("f"))
        evaluate(rule->selectsFloat(GetStatusFloat(m_row->statusStoreKey(rule->key, "F1"))));
}

void TRowIcon::setStatusStr(const QString &value)
{
    if (!rule || rule->key.isEmpty())
        return;
    // The value is stored first, so that setStat can restore the state when the options are
    // applied again. Storing turns a text that is no number into 0, while the rule below judges
    // the text as it came.
    if (rule->kind == QLatin1String("i"))
        SetStatusInt(m_row->statusStoreKey(rule->key, "I1"), StrToIntSafe(value, 0));
    else if (rule->kind == QLatin1String("f"))
        SetStatusFloat(m_row->statusStoreKey(rule->key, "F1"), StrToFloatSafe(value, 0));
    evaluate(rule->selects(value));
}

// No result means the rule makes no statement about the value, and the icon keeps its state.
void TRowIcon::evaluate(std::optional<bool> selected)
{
    if (selected)
        setStatus(*selected);
}

void TRowIcon::setStatus(bool selected)
{
    FSelected = selected;
    update();
}

// Group, type and value must all be given; sendSelect sends nothing for an incomplete action.
bool TRowIcon::hasSelectAction() const
{
    return !slgr.isEmpty() && !sles.isEmpty() && !slva.isEmpty();
}

bool TRowIcon::hasDeselectAction() const
{
    return !unslgr.isEmpty() && !unsles.isEmpty() && !unslva.isEmpty();
}

void TRowIcon::unsetGotoPage()
{
    if (isGotoType(btype))
        setStatus(false);
}

void TRowIcon::setButtonEnabled(bool enabled)
{
    buttonEnabled = enabled;
    // The inactive colours are part of the prepared pictures, so these have to be made again.
    makePictures();
}

bool TRowIcon::pulseRunning() const
{
    return pulstimer && pulstimer->isActive();
}

// Prepares the four pictures, background and icon for both states, so that painting only has to
// choose. It must run after any change of options, enabled state or text colour.
void TRowIcon::makePictures()
{
    const bool inactive = readonly || !buttonEnabled;
    const auto icon = [](const std::optional<RowIconPicture> &p, bool invert) {
        TLocalImages *images = LocalImages();
        return p && images ? images->getIcon(p->icon, p->imageId, invert) : QImage();
    };
    if (m_row->DesignOne()) {
        const QImage disc = TLocalImages::getResourceImage(QStringLiteral("design01buttonbg"));
        // In design one the option only decides whether there is a disc; its text is not used as a
        // picture name, as it is in the classic design.
        bgBmpSel = !bgNameSel
                       ? QImage()
                       : tinted(disc, inactive ? getButtonBGSelDisColor() : getButtonBGSelColor());
        bgBmpUnsel = !bgNameUnsel
                         ? QImage()
                         : tinted(disc, inactive ? getButtonBGDisColor() : getButtonBGColor());
        fgBmpSel =
            tinted(icon(fgSel, false), inactive ? getButtonFGSelDisColor() : getButtonFGSelColor());
        fgBmpUnsel =
            tinted(icon(fgUnsel, false), inactive ? getButtonFGDisColor() : getButtonFGColor());
    } else {
        bgBmpSel = bgNameSel ? TLocalImages::getResourceImage(*bgNameSel) : QImage();
        bgBmpUnsel = bgNameUnsel ? TLocalImages::getResourceImage(*bgNameUnsel) : QImage();
        fginvsel = fgSel && fgSel->inverted;
        // On a light text colour the icons from 100 on are drawn the other way round.
        fginvunsel = fgUnsel && (fgUnsel->inverted || (fgUnsel->icon >= 100 && m_lightForeground));
        const auto colour = [inactive](bool white) {
            return inactive ? classicInactive : white ? 0xFFFFFFFF : 0xFF000000;
        };
        fgBmpSel = tinted(icon(fgSel, false), colour(fginvsel));
        fgBmpUnsel = tinted(icon(fgUnsel, false), colour(fginvunsel));
    }
    update();
}

void TRowIcon::resetMargins(qreal scale)
{
    if (m_row->DesignOne())
        fgmarge = scale * 56 > width() ? width() / 7.0 : 8;
    else
        fgmarge = 4;
    update();
}

void TRowIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    if (!shownBackground().isNull())
        painter.drawImage(QRectF(rect()), shownBackground());
    const QImage &picture = shownIcon();
    if (picture.isNull())
        return;
    const QRectF box = QRectF(rect()).adjusted(fgmarge, fgmarge, -fgmarge, -fgmarge);
    // The picture keeps its proportions and is centred: one of 64 by 32 in a box of 40 by 40 is
    // drawn as 40 by 20.
    const QSizeF size = QSizeF(picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
    const QImage &background = shownBackground();
    // The average colour of the background is what the icon has to stand out from; 0 is passed
    // where there is none.
    const ArgbColor under =
        background.isNull() ? 0 : averageColorIn(background, background.rect()).value_or(0);
    drawReadableIcon(painter, *this,
                     QRectF(box.center() - QPointF(size.width() / 2, size.height() / 2), size),
                     picture, under);
}

void TRowIcon::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when the icon is inactive, so that the press does not go on to the row
    // beneath.
    event->accept();
    if (event->button() != Qt::LeftButton || readonly || !buttonEnabled)
        return;
    UserActive();
    longpress = false;
    onmousedown = TapClockNow();
    ismousedown = true;
}

void TRowIcon::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    if (event->button() != Qt::LeftButton)
        return;
    const bool inside = rect().contains(event->position().toPoint());
    if (!readonly && buttonEnabled) {
        UserActive();
        // This has to be settled before ismousedown is cleared below, as IconClick can no longer
        // measure the time then. Exactly 1000 ms is still a tap.
        if (ismousedown && TapClockNow() - onmousedown > longPressMs)
            longpress = true;
    }
    const bool wasDown = ismousedown;
    ismousedown = false;
    // Only a press that began on this icon, was not cancelled by leaveEvent and ends inside counts
    // as a click.
    if (inside && wasDown)
        IconClick();
}

void TRowIcon::leaveEvent(QEvent *event)
{
    ismousedown = false;
    QWidget::leaveEvent(event);
}

void TRowIcon::UserActive()
{
    m_row->userActive();
}

void TRowIcon::IconClick()
{
    UserActive();
    if (readonly || !buttonEnabled)
        return;
    // An icon without a type is a plain switch and leaves the page selection of the row alone.
    if (btype.isEmpty()) {
        toggle();
        return;
    }
    // Cleared before the action, so that a "gp" icon can select itself afterwards and be the only
    // one selected.
    m_row->unsetAllGotoPages();
    IKanzo *kanzo = Kanzo();
    const bool hasValue = !actionv.isEmpty();
    if (btype == QLatin1String("ga")) {
        if (!hasValue)
            return selectBriefly();
        if (const auto account = rowActionNumber(actionv); account && kanzo)
            kanzo->GotoAccount(*account);
    } else if (btype == QLatin1String("gp")) {
        if (hasValue) {
            const auto page = rowActionNumber(actionv);
            // A page that is not a number ends the click here, with nothing opened and nothing
            // selected.
            if (!page)
                return;
            if (kanzo)
                kanzo->GotoPageNr(*page);
        }
        // The page icon stays selected until an icon with a type is clicked in this row or a
        // status changes it.
        setStatus(true);
    } else if (btype == QLatin1String("gm")) {
        if (hasValue) {
            const auto menu = rowActionNumber(actionv);
            if (!menu)
                return;
            if (kanzo)
                kanzo->GotoMenu(*menu);
        }
        selectBriefly();
    } else if (btype == QLatin1String("gw")) {
        if (hasValue)
            OpenWebAddress(actionv);
        selectBriefly();
    } else if (btype == QLatin1String("se")) {
        if (ismousedown && TapClockNow() - onmousedown > longPressMs)
            longpress = true;
        // A long press learns only where "scenelearn" is 1; elsewhere it runs the scene like a
        // tap.
        if (longpress && scenelearn) {
            if (hasValue)
                learnScene();
        } else if (hasValue) {
            // A select group given in the options takes precedence over the general scene command
            // with the scene's number.
            if (!slgr.isEmpty())
                send(slgr, sles, slva);
            else
                send(QStringLiteral("0/0/0"), QStringLiteral("5.010"), actionv);
        }
        setStatus(true);
        // With a status key the selection is left to the status that comes in; without one,
        // nothing else would end it, so a timer does.
        if (!rule || rule->key.isEmpty())
            RunDelayed(
                this, [this] { setStatus(false); }, actionFlashMs);
    } else if (btype == QLatin1String("sc")) {
        if (hasValue)
            send(actionv, QStringLiteral("x"), actionev.isEmpty() ? QStringLiteral("x") : actionev);
        selectBriefly();
    } else {
        toggle();
    }
}

void TRowIcon::learnScene()
{
    const int scene = rowActionNumber(actionv).value_or(-1);
    // The answer may come much later, so the callback holds the scene number and not the icon, and
    // fetches the gateway object only then.
    m_row->Confirm(m_row, QStringLiteral("Are you sure?"), [scene](bool yes) {
        if (IKanzo *kanzo = Kanzo(); yes && kanzo)
            kanzo->learnScene(scene);
    });
}

void TRowIcon::selectBriefly()
{
    setStatus(true);
    RunDelayed(
        this, [this] { setStatus(false); }, actionFlashMs);
}

// A tap during a pulse sends the pulse's end value itself: the pulse is over then.
void TRowIcon::toggle()
{
    // With puls 0 a tap on an unselected icon sends the select action and starts the timer;
    // PulsEnd then sends the deselect action. With puls 1 it is the other way round. A tap in the
    // end state's direction starts no pulse.
    const bool select = !FSelected;
    if (pulstimer)
        pulstimer->stop();
    sendSelect(select);
    if ((select && puls == 0) || (!select && puls == 1))
        startPulse();
    // The new state shows at once, without waiting for status, and also when no action is complete
    // enough to be sent.
    setStatus(select);
}

void TRowIcon::startPulse()
{
    if (!pulstimer) {
        // The timer is made at the first pulse and reused. It has no parent, so the destructor
        // deletes it.
        pulstimer = new ClockTimer;
        pulstimer->setSingleShot(true);
        connect(pulstimer, &ClockTimer::timeout, this, &TRowIcon::PulsEnd);
    }
    pulstimer->start(rowPulseMs(pulst));
}

void TRowIcon::PulsEnd()
{
    const bool select = puls == 1;
    sendSelect(select);
    setStatus(select);
}

void TRowIcon::sendSelect(bool select, bool answerToRow)
{
    if (select && hasSelectAction())
        send(slgr, sles, slva, answerToRow);
    else if (!select && hasDeselectAction())
        send(unslgr, unsles, unslva, answerToRow);
}

void TRowIcon::send(const QString &group, const QString &eis, const QString &value,
                    bool answerToRow)
{
    if (IKanzo *kanzo = Kanzo(); kanzo && !group.isEmpty())
        kanzo->setValueForGroup(group, eis, value, answerToRow ? m_row : nullptr);
}

TorvixIconRowCell::TorvixIconRowCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    iconmarge2 = DesignOne() ? 12 * SF : 6;
}

// Left to Qt, the child icons would be deleted only in the QWidget destructor, after this class's
// own part has gone.
TorvixIconRowCell::~TorvixIconRowCell()
{
    // Last first, while the row still stands: a pulse under way sends its end value.
    while (!m_icons.isEmpty())
        delete m_icons.takeLast();
}

QString TorvixIconRowCell::statusStoreKey(const QString &statusKey, const char *slot) const
{
    return pagecomponent ? pagecomponent->storeKey(statusKey, QLatin1String(slot)) : QString();
}

// The limit is half of 3 * 256: white gives 765 and is light, 0x808080 gives exactly 384 and is
// not.
bool TorvixIconRowCell::lightForeground() const
{
    return qRed(FfgColor) + qGreen(FfgColor) + qBlue(FfgColor) > 384;
}

void TorvixIconRowCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    bool present = false;
    const QString count = GetOptionValue(s, QStringLiteral("nroficons"), &present);
    if (present) {
        // The count is held to 0 to 10. Icons are only added, never removed, so options applied
        // again meet the same icons with their state kept.
        const int n = std::clamp(StrToIntSafe(count, 0), 0, 10);
        while (m_icons.size() < n)
            m_icons.append(new TRowIcon(this));
    }
    if (!m_icons.isEmpty()) {
        for (const QString &item : SplitDelimited(QLatin1Char(','), s)) {
            const QStringList parts = SplitDelimited(QLatin1Char('='), item);
            if (parts.size() < 2)
                continue;
            const auto key = parseRowIconKey(parts[0]);
            // Options for an icon beyond the count are passed over.
            if (key && key->index < m_icons.size())
                m_icons[key->index]->applyOption(key->subKey, parts[1]);
        }
    }
    if (pagecomponent)
        setEnabledChanged(pagecomponent->isEnabled());
    placeIcons();
}

void TorvixIconRowCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    placeIcons();
}

void TorvixIconRowCell::resizeEvent(QResizeEvent *event)
{
    TorvixBaseCell::resizeEvent(event);
    placeIcons();
}

// The visible icons spread evenly over the width, as large as the row's height allows.
void TorvixIconRowCell::placeIcons()
{
    if (m_icons.isEmpty())
        return;
    // Design one keeps the icons on its card, clear of the rounded edges.
    const qreal inset = DesignOne() ? 19 * SF : 0;
    const qreal w = width() - 2 * inset;
    // The width is shared among all icons, hidden ones too, so the size does not change with how
    // many are shown. On a very small row the result could be negative, hence the lower limit of 0
    // below.
    iconsize = std::min(innerHeight - 2 * iconmarge2, w / m_icons.size() - 2 * iconmarge);
    iconsize = std::max<qreal>(iconsize, 0);
    // isHidden tells whether the icon itself was hidden; isVisible would also be false while the
    // page is not on the screen.
    const int visible = int(std::count_if(m_icons.begin(), m_icons.end(),
                                          [](TRowIcon *icon) { return !icon->isHidden(); }));
    if (visible == 0)
        return;
    // Half a gap stays at both ends. With a width of 400, no inset and two icons of 48, the gap is
    // 152 and the pitch 200, which puts them at 76 and 276.
    const qreal gap = (w - visible * iconsize) / visible;
    const qreal pitch = iconsize + gap;
    int k = 0;
    for (TRowIcon *icon : m_icons) {
        if (icon->isHidden())
            continue;
        icon->setGeometry(qRound(inset + k * pitch + gap / 2), qRound((innerHeight - iconsize) / 2),
                          qRound(iconsize), qRound(iconsize));
        icon->resetMargins(SF);
        ++k;
    }
}

void TorvixIconRowCell::processStatusString(const QString &group, const QString &value,
                                            const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    setValue(group, QString(), value, 0);
}

CellStatusKeys TorvixIconRowCell::statusKeys() const
{
    CellStatusKeys keys = enableBindingKeys();
    for (const TRowIcon *icon : m_icons) {
        // Icons without a rule or with an empty key wait for no status and add no key.
        if (icon->rule && !icon->rule->key.isEmpty())
            keys.status << icon->rule->key;
    }
    return keys;
}

void TorvixIconRowCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    for (TRowIcon *icon : m_icons) {
        if (icon->rule && !icon->rule->key.isEmpty())
            kanzo->getValueForGroup(icon->rule->key, valueReplyTo(this), 0);
    }
}

void TorvixIconRowCell::RefreshImages()
{
    // Applying the stored options again rebuilds the pictures of the existing icons, with the
    // current text colour taken into account.
    setExtra(Fextra);
}

void TorvixIconRowCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    if (id.isEmpty())
        return;
    // The search goes on after a match, since several icons may follow the same key.
    for (TRowIcon *icon : m_icons) {
        if (icon->rule && icon->rule->key == id)
            icon->setStatusStr(value);
    }
}

void TorvixIconRowCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e);
    for (TRowIcon *icon : m_icons)
        icon->setButtonEnabled(e);
}

void TorvixIconRowCell::unsetAllGotoPages()
{
    for (TRowIcon *icon : m_icons)
        icon->unsetGotoPage();
}
