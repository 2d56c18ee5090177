#include "cells/TorvixSwitchCell.h"

#include "cells/SwitchImage.h"
#include "cells/ToggleSwitch.h"
#include "core/NumberRoutines.h"
#include "core/ProgramClock.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

#include <QMouseEvent>
#include <algorithm>
#include <utility>

namespace {

// A press held this long is a move; released earlier it is a step or stop.
constexpr int longPressMs = 800;
constexpr auto onOffType = "1.001";

QImage loadPicture(const SwitchPicture &p)
{
    if (!p.name.isEmpty())
        return TLocalImages::getResourceImage(p.name);
    return LocalImages() ? LocalImages()->getIcon(p.icon, p.imageId, p.invert) : QImage();
}

QImage tinted(QImage picture, ArgbColor colour)
{
    if (colour && !picture.isNull())
        colorBitmap(picture, colour);
    return picture;
}

} // namespace

TorvixSwitchCell::TorvixSwitchCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , m_switch(new ToggleSwitch(this))
    , longtimer(new ClockTimer(this))
{
    // A press is long by the row's own timer alone: the toolkit's hold comes earlier.
    ungrabGesture(Qt::TapAndHoldGesture);
    longtimer->setSingleShot(true);
    longtimer->setInterval(longPressMs);
    connect(longtimer, &ClockTimer::timeout, this, &TorvixSwitchCell::LongTimerDone);
    m_switch->hide();
    fonoff = pc && pc->currentIValue() == 1;
    arrangeControls();
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

TorvixSwitchCell::~TorvixSwitchCell()
{
    // A held button dies with the cell: its long-press timer never fires.
    longtimer->stop();
}

void TorvixSwitchCell::forEachControl(const std::function<void(QWidget *)> &apply) const
{
    for (QWidget *w : {static_cast<QWidget *>(m_switch), static_cast<QWidget *>(swImage),
                       static_cast<QWidget *>(swImage2), static_cast<QWidget *>(swImage3),
                       static_cast<QWidget *>(topLabel)}) {
        if (w)
            apply(w);
    }
}

SwitchImage *TorvixSwitchCell::made(SwitchImage *&image)
{
    if (!image) {
        image = new SwitchImage(this);
        image->hide();
    }
    return image;
}

void TorvixSwitchCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    if (topLabel)
        topLabel->setTextColor(c);
}

void TorvixSwitchCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    const SwitchOptions o = parseSwitchOptions(s);
    inverted = o.inverted;
    old_readonly = o.readOnly;
    confirmb = o.confirm;
    stopJal = o.stop;
    stopJalGroup = o.stopGroup;
    if (o.stop)
        justStarted = false;
    isJalz = o.isJalz;
    onlypos = o.onlyPos;
    posID = o.posID;
    tiltID = o.tiltID;
    positionIcon = switchPositionIcon(o.styleCode);
    TorvixPageComponent *pc = pagecomponent;
    // The cache keeps the bus value; with none known yet the row shows off, whichever way
    // it is inverted.
    if (const std::optional<qint32> known = pc ? pc->knownIValue() : std::nullopt)
        fonoff = (*known == 1) != inverted;
    if (posID != 0)
        pos = pc ? pc->currentIValue2() : 50;
    if (tiltID != 0)
        tilt = pc ? pc->currentIValue3() : 0;

    const bool hasPictures = loadPictures(o);
    twobutton = o.twoButton && hasPictures;
    // A shutter showing only its position has its icon and no buttons.
    m_look = switchLook(hasPictures, twobutton && !(isJalz && onlypos), DesignOne());
    // The buttons of design one show a bar and a ring; blinds styles keep their pictures.
    if (m_look == SwitchLook::DesignTwoButtons && positionIcon == 0) {
        offImage = TLocalImages::getResourceImage(QStringLiteral("design01icon6"));
        onImage = TLocalImages::getResourceImage(QStringLiteral("design01icon5"));
    }
    arrangeControls();
    setEnabledChanged(isEnabled);
}

// The off and on pictures of the style; false (and none) when the style has none.
bool TorvixSwitchCell::loadPictures(const SwitchOptions &o)
{
    const bool designOne = DesignOne();
    const bool custom = isCustomSwitchStyle(o.styleCode);
    const SwitchStylePictures pictures =
        custom ? o.custom : switchStylePictures(o.styleCode, designOne);
    offImage = o.styleCode.isEmpty() ? QImage() : loadPicture(pictures.off);
    onImage = o.styleCode.isEmpty() ? QImage() : loadPicture(pictures.on);
    if (offImage.isNull() && onImage.isNull())
        return false;
    // A custom style with one picture shows "no icon" for the other.
    const QImage none = TLocalImages::getResourceImage(QStringLiteral("IMnone"));
    if (custom && offImage.isNull())
        offImage = none;
    if (custom && onImage.isNull())
        onImage = none;
    if (designOne) {
        offImage = tinted(offImage, getIconColor());
        onImage = tinted(onImage, getIconColor());
    }
    return true;
}

void TorvixSwitchCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    arrangeControls();
}

SwitchImage *TorvixSwitchCell::positionImage() const
{
    return const_cast<TorvixSwitchCell *>(this)->positionSlot();
}

SwitchImage *&TorvixSwitchCell::positionSlot()
{
    return DesignOne() && twobutton && !onlypos ? swImage3 : swImage;
}

void TorvixSwitchCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    arrangeControls();
}

// Docks the controls of the look at the right (and, for classic buttons, left, top and
// bottom) of the row, vertically centred in the row's visible height.
void TorvixSwitchCell::arrangeControls()
{
    m_plan.clear();
    if (leftLabel) // the classic buttons show the caption above them instead
        leftLabel->setVisible(m_look != SwitchLook::ClassicTwoButtons);
    const bool designOne = DesignOne();
    if (!designOne) {
        setCellHeight((m_look == SwitchLook::ClassicTwoButtons ? 75 : 50) * SF);
        innerHeight = height();
    }
    for (SwitchImage *button : {swImage, swImage2}) {
        if (!button)
            continue;
        button->onPress = nullptr;
        button->onRelease = nullptr;
        button->setBackground(0);
        button->setPictureMargin(0);
    }
    const qreal icon = (designOne ? 50 : 40) * SF;
    switch (m_look) {
    case SwitchLook::Toggle: {
        const qreal s = SF >= 2 ? 1.95 : SF;
        dockControl(m_switch, Dock::MostRight, QSizeF(45 * s, 20 * s), 0, designOne ? 25 : 15);
        rightBox = m_switch;
        break;
    }
    case SwitchLook::SingleIcon:
        dockControl(made(swImage), Dock::MostRight, QSizeF(icon, icon), 15, designOne ? 25 : 5);
        rightBox = swImage;
        break;
    case SwitchLook::ClassicTwoButtons:
        dockClassicButtons(icon);
        break;
    case SwitchLook::DesignTwoButtons:
        dockDesignButtons(icon);
        break;
    }
    dockPlanned();
    updateImages();
    placeChildren();
}

// Centres w in the row's visible height below areaTop (the caption docked above it, whose
// strip the docking has taken off already).
void TorvixSwitchCell::dockControl(QWidget *w, Dock where, QSizeF size, int left, int right,
                                   qreal areaTop)
{
    const int below = qRound(height() - innerHeight); // the card's shadow room
    const int top = qRound((innerHeight - areaTop - size.height()) / 2);
    m_plan.append({w, where, {left, top, right, qMax(0, top + below)}, size.toSize()});
}

void TorvixSwitchCell::dockPlanned()
{
    // The same controls at the same edges in the same order (a row laid out again) keep their
    // places in the docking and only take their sizes and margins: docking them anew would
    // have the toolkit show each again.
    const auto sameControls = [this](const DockedControl &a, const DockedControl &b) {
        return a.widget == b.widget && a.where == b.where && childDock()->indexOf(a.widget) >= 0;
    };
    const bool same = std::equal(m_plan.cbegin(), m_plan.cend(), m_docked.cbegin(), m_docked.cend(),
                                 sameControls);
    if (!same)
        forEachControl([this](QWidget *w) { childDock()->removeWidget(w); });
    // Controls that stay in the look stay shown: hiding and showing them again would lay
    // out the row, and with it the page, each time.
    for (const DockedControl &control : std::as_const(m_plan)) {
        control.widget->resize(control.size);
        if (same)
            childDock()->setMargins(control.widget, control.margins);
        else
            childDock()->addWidget(control.widget, control.where, control.margins);
        control.widget->show();
    }
    m_docked = std::exchange(m_plan, {});
    forEachControl([this](QWidget *w) {
        if (childDock()->indexOf(w) < 0)
            w->hide();
    });
}

// The caption above, the off button at the left, the on button at the right and the
// picture of the shown state between them at the bottom.
void TorvixSwitchCell::dockClassicButtons(qreal icon)
{
    const qreal captionHeight = 25 * SF;
    if (!topLabel) {
        topLabel = new ToLabel(this);
        topLabel->setAlignment(Qt::AlignCenter);
        topLabel->setFont(FS);
        if (FfgColor)
            topLabel->setTextColor(FfgColor);
    }
    topLabel->setText(leftLabel ? leftLabel->text() : QString());
    m_plan.append({topLabel, Dock::MostTop, {}, QSize(width(), qRound(captionHeight))});
    dockControl(made(swImage2), Dock::MostLeft, QSizeF(icon, icon), 5, 0, captionHeight);
    dockControl(made(swImage), Dock::MostRight, QSizeF(icon, icon), 0, 5, captionHeight);
    dockControl(made(swImage3), Dock::Bottom, QSizeF(width(), icon), 0, 0, captionHeight);
    rightBox = swImage;
    takeButtonPresses();
}

// Two square buttons at the right, the off button outermost, and a shutter's position
// picture beside them.
void TorvixSwitchCell::dockDesignButtons(qreal icon)
{
    const bool beside = isJalz && posID > 0;
    dockControl(made(swImage2), Dock::MostRight, QSizeF(icon, icon), 25, 26);
    dockControl(made(swImage), Dock::MostRight, QSizeF(icon, icon), beside ? 10 : 25, 0);
    if (beside)
        dockControl(made(swImage3), Dock::MostRight, QSizeF(30 * SF, 30 * SF), 25, 10);
    for (SwitchImage *button : {swImage, swImage2})
        button->setPictureMargin(10);
    rightBox = swImage;
    takeButtonPresses();
}

void TorvixSwitchCell::takeButtonPresses()
{
    swImage->onPress = [this] { SWMouseDown(true); };
    swImage2->onPress = [this] { SWMouseDown(false); };
    swImage->onRelease = swImage2->onRelease = [this] { SWMouseUp(); };
}

void TorvixSwitchCell::SelectCell(QObject *Sender)
{
    if (doNotSelectCell || IsTapTooSoon())
        return;
    const QPointer<TorvixSwitchCell> alive(this);
    if (onClickCheck && !onClickCheck())
        return;
    if (!alive)
        return;
    // The check was asked; the base plays the feedback and reports the user's action.
    const auto check = std::exchange(onClickCheck, nullptr);
    TorvixBaseCell::SelectCell(Sender);
    onClickCheck = check;
    if (isJalz && posID > 0)
        showJalzPopup();
    else
        DoSwitch(nullptr);
}

void TorvixSwitchCell::DoSwitch(QObject *)
{
    userActive();
    if (!isEnabled)
        return;
    if (m_look == SwitchLook::Toggle)
        toggleTap();
    else
        iconTap();
}

void TorvixSwitchCell::askThen(const std::function<void(bool)> &act)
{
    if (confirmb)
        Confirm(this, QStringLiteral("Are you sure?"), act);
    else
        act(true);
}

// The switch turns at once; a refused confirmation turns it back.
void TorvixSwitchCell::toggleTap()
{
    const bool was = fonoff;
    const bool now = !m_switch->isChecked();
    setOnOff(now);
    updateImages();
    askThen([this, was, now](bool yes) {
        if (!yes) {
            setOnOff(was);
            updateImages();
            return;
        }
        if (pagecomponent)
            sendOnOff(pagecomponent->sendgroup, onOffValue(now, inverted));
        if (ISceneValue *value = sceneValue())
            value->setOn(now);
    });
}

// With a stop group a tap starts a move and the next tap within the move's time stops it.
void TorvixSwitchCell::iconTap()
{
    askThen([this](bool yes) {
        if (!yes)
            return;
        const qint64 now = TapClockNow();
        const std::optional<qint64> since =
            lastManual ? std::optional<qint64>(now - *lastManual) : std::nullopt;
        const SwitchTap tap = switchTap(stopJal, justStarted, since, fonoff);
        lastManual = now;
        justStarted = tap.moving;
        if (tap.stop) {
            updateImages();
            sendOnOff(stopJalGroup, QStringLiteral("0"));
            return;
        }
        setOnOff(tap.shownOn);
        updateImages();
        if (pagecomponent)
            sendOnOff(pagecomponent->sendgroup, onOffValue(fonoff, inverted));
    });
}

void TorvixSwitchCell::SWMouseDown(bool onButtonPressed)
{
    userActive();
    if (!isEnabled)
        return;
    longpressed = false;
    m_held = onButtonPressed;
    longtimer->start();
    updateImages();
}

void TorvixSwitchCell::SWMouseUp()
{
    if (isEnabled)
        userActive();
    releaseHeldButton();
}

void TorvixSwitchCell::LongTimerDone()
{
    longpressed = true;
    if (!m_held || !pagecomponent)
        return;
    sendOnOff(pagecomponent->sendgroup, onOffValue(*m_held, inverted));
}

// Ends a press: a press released before it became a move sends its value on the stop
// group. Also when the row is hidden while held, so a move is never started for a
// finger that has gone.
void TorvixSwitchCell::releaseHeldButton()
{
    if (!m_held)
        return;
    const bool onButtonPressed = *m_held;
    m_held.reset();
    longtimer->stop();
    updateImages();
    if (isEnabled && !longpressed && pagecomponent)
        sendOnOff(stopJalGroup, onOffValue(onButtonPressed, inverted));
}

void TorvixSwitchCell::sendOnOff(const QString &group, const QString &value)
{
    if (group.isEmpty())
        return;
    if (IKanzo *kanzo = Kanzo())
        kanzo->setValueForGroup(group, QLatin1String(onOffType), value, this);
}

void TorvixSwitchCell::setOnOff(bool on)
{
    fonoff = on;
    if (pagecomponent)
        pagecomponent->setCurrentIValue(on != inverted ? 1 : 0);
}

void TorvixSwitchCell::showStatus(const QString &value)
{
    setOnOff(shownStateFromStatus(value, inverted));
    updateImages();
}

void TorvixSwitchCell::processStatusString(const QString &group, const QString &value,
                                           const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    if (pagecomponent && !group.isEmpty() && group == pagecomponent->statusgroup)
        showStatus(value);
}

CellStatusKeys TorvixSwitchCell::statusKeys() const
{
    return statusGroupKeys();
}

void TorvixSwitchCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo || !pagecomponent)
        return;
    kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
    if (posID > 0)
        kanzo->getValueForGroup(QString::number(posID), valueReplyTo(this), 1);
    if (tiltID > 0)
        kanzo->getValueForGroup(QString::number(tiltID), valueReplyTo(this), 2);
}

void TorvixSwitchCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    TJalzPopupForm *popup = TJalzPopupForm::existing();
    const bool popupIsMine = popup && popup->parentCell() == this;
    TorvixPageComponent *pc = pagecomponent;
    if (pc && !id.isEmpty() && id == pc->statusgroup) {
        showStatus(value);
    } else if (posID > 0 && id == QString::number(posID)) {
        pos = StrToIntSafe(value, 0);
        if (pc)
            pc->setCurrentIValue2(pos);
        if (popupIsMine)
            popup->setValue(1, pos);
        updatePositionIcon();
    } else if (tiltID > 0 && id == QString::number(tiltID)) {
        tilt = StrToIntSafe(value, 0);
        if (pc)
            pc->setCurrentIValue3(tilt);
        if (popupIsMine)
            popup->setValue(2, tilt);
    }
}

void TorvixSwitchCell::RefreshImages()
{
    setExtra(Fextra);
}

void TorvixSwitchCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e && !old_readonly);
    m_switch->setEnabled(isEnabled);
    if (!isEnabled)
        releaseHeldButton(); // a move is not started for a row that was switched off
    updateImages();
}

void TorvixSwitchCell::setShutterPosition(int p)
{
    pos = p;
    updatePositionIcon();
}

void TorvixSwitchCell::setShutterTilt(int t)
{
    tilt = t;
}

void TorvixSwitchCell::showJalzPopup()
{
    JalzPopupBinding binding;
    binding.pc = pagecomponent;
    binding.title = leftLabel ? leftLabel->text() : QString();
    binding.parentCell = this;
    TJalzPopupForm::open(binding, posID, tiltID, pos, tilt);
}

// The state on the switch or the pictures of the look, then the position icon.
void TorvixSwitchCell::updateImages()
{
    // A row put out of sight (far from the view, or hidden by its component) shows its state
    // when it shows again: one poll may bring values for thousands of such rows.
    if (testAttribute(Qt::WA_WState_ExplicitShowHide) && testAttribute(Qt::WA_WState_Hidden)) {
        m_stateShownLate = true;
        return;
    }
    m_stateShownLate = false;
    const bool designOne = DesignOne();
    const ArgbColor iconColour =
        designOne ? (isEnabled ? getButtonFGColor() : getButtonFGDisColor()) : 0;
    switch (m_look) {
    case SwitchLook::Toggle:
        m_switch->setOnColor(designOne ? getIconColor() : 0);
        m_switch->setChecked(fonoff);
        break;
    case SwitchLook::SingleIcon: {
        const QImage &shown = fonoff ? (onImage.isNull() ? offImage : onImage)
                                     : (offImage.isNull() ? onImage : offImage);
        made(swImage)->setPicture(tinted(shown, iconColour));
        break;
    }
    case SwitchLook::ClassicTwoButtons:
        made(swImage)->setPicture(inverted ? offImage : onImage);
        made(swImage2)->setPicture(inverted ? onImage : offImage);
        made(swImage3)->setPicture(fonoff ? swImage->picture() : swImage2->picture());
        break;
    case SwitchLook::DesignTwoButtons:
        paintButtons();
        break;
    }
    updatePositionIcon();
}

// Design one: the button of the shown state, and the one held down, are selected.
void TorvixSwitchCell::paintButtons()
{
    const auto paint = [this](SwitchImage *button, const QImage &picture, bool selected) {
        ArgbColor bg, fg;
        if (selected) {
            bg = isEnabled ? getButtonBGSelColor() : getButtonBGSelDisColor();
            fg = isEnabled ? getButtonFGSelColor() : getButtonFGSelDisColor();
        } else {
            bg = isEnabled ? getButtonBGColor() : getButtonBGDisColor();
            fg = isEnabled ? getButtonFGColor() : getButtonFGDisColor();
        }
        button->setBackground(bg);
        button->setPicture(tinted(picture, fg));
    };
    paint(made(swImage2), offImage, m_held ? !*m_held : !fonoff);
    paint(made(swImage), onImage, m_held ? *m_held : fonoff);
}

void TorvixSwitchCell::updatePositionIcon()
{
    if (positionIcon <= 0 || !isJalz || posID <= 0)
        return;
    const ArgbColor colour = DesignOne() ? getButtonFGColor() : (FfgColor ? FfgColor : 0xFF000000);
    if (colour != jposColor || positionIcon != jposFamily) {
        jposImages = {};
        jposColor = colour;
        jposFamily = positionIcon;
    }
    QImage &picture = jposImages[positionBand(pos) - 1];
    if (picture.isNull())
        picture = TLocalImages::imageNamedOfColor(positionPictureName(positionIcon, pos), colour);
    made(positionSlot())->setPicture(picture);
}

// A two-button row times a press of the row outside its buttons too: a tap there switches,
// a hold does nothing.
void TorvixSwitchCell::mousePressEvent(QMouseEvent *event)
{
    if (twobutton && event->button() == Qt::LeftButton) {
        m_held.reset();
        longpressed = false;
        longtimer->start();
    }
    TorvixBaseCell::mousePressEvent(event);
}

void TorvixSwitchCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (twobutton && event->button() == Qt::LeftButton && !m_held) {
        longtimer->stop();
        if (std::exchange(longpressed, false)) {
            event->accept();
            return;
        }
    }
    TorvixBaseCell::mouseReleaseEvent(event);
}

void TorvixSwitchCell::showEvent(QShowEvent *event)
{
    TorvixBaseCell::showEvent(event);
    if (m_stateShownLate)
        updateImages();
}

void TorvixSwitchCell::hideEvent(QHideEvent *event)
{
    releaseHeldButton();
    TorvixBaseCell::hideEvent(event);
}
