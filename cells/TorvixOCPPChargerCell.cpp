/*
 * Draws an EV charger's row and turns taps into gateway commands. Status text comes from the
 * node's cached value, a pushed status line or a requested reply, and goes through setValue, which
 * merges it into m_status and calls updateCellStatus. That method derives the pictures, the button
 * and the current from m_status and m_options, then lays the row out. Taps leave m_status alone:
 * they end in DoAction, which only writes to the gateway, so the row changes when a new status
 * arrives.
 */
#include "cells/TorvixOCPPChargerCell.h"

#include "core/Contrast.h"
#include "core/Localisation.h"
#include "core/NumberRoutines.h"
#include "model/IKanzo.h"
#include "widgets/BuiltinImages.h"
#include "widgets/DockLayout.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QMovie>
#include <QtMath>

namespace {

constexpr ArgbColor classicButtonSelected = 0xFF00B0F5;
constexpr ArgbColor classicButtonNormal = 0xFFF0F0F5;

} // namespace

TorvixOCPPChargerCell::TorvixOCPPChargerCell(QObject *AOwner, TorvixPageComponent *pc,
                                             QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    // Siblings stack in creation order, so the animation must be made before the status picture,
    // and the disc before the button, to lie beneath them.
    statusiconbg = new ImageControl(this);
    statusiconbg->hide();
    statusiconbg->setAttribute(Qt::WA_TransparentForMouseEvents);
    statusicon = new ImageControl(this);
    connect(statusicon, &ImageControl::clicked, this, [this] { SelectCell(statusicon); });
    buttonbg = new ImageControl(this);
    buttonbg->setAttribute(Qt::WA_TransparentForMouseEvents);
    button = new ImageControl(this);
    connect(button, &ImageControl::clicked, this, &TorvixOCPPChargerCell::onButtonClick);
    currentLabel = new ToLabel(this);
    currentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    currentLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    currentLabel->hide();
    gif =
        new QMovie(BuiltinImages::animationFile(QStringLiteral("ocpp07.gif")), QByteArray(), this);
    // Each frame is copied into the background picture, so the animation moves only while the
    // movie runs; updateCellStatus starts and stops it.
    connect(gif, &QMovie::frameChanged, this,
            [this] { statusiconbg->setBitmap(gif->currentImage()); });
    if (pc) {
        m_extra = pc->extra;
        ocpp_id = StrToIntSafe(pc->statusgroup, -1);
        const QString cached = pc->currentSValue();
        // setValue redraws and lays out at once, so the child widgets, the movie and ocpp_id must
        // all be set before this point.
        if (!cached.isEmpty())
            setValue(statusKey(), QString(), cached, 0);
        setEnabledChanged(pc->isEnabled());
    }
    // Needed even after a cached value: without one, or with an unreadable one, nothing has drawn
    // the default status yet.
    updateCellStatus();
}

QString TorvixOCPPChargerCell::statusKey() const
{
    return ocpp_id > 0 ? chargerStatusKey(QString::number(ocpp_id)) : QString();
}

bool TorvixOCPPChargerCell::animationRuns() const
{
    return gif->state() == QMovie::Running;
}

void TorvixOCPPChargerCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_options = readChargerOptions(s);
    updateCellStatus();
}

void TorvixOCPPChargerCell::RefreshImages()
{
    // Going through setExtra ends in updateCellStatus, which makes the tinted pictures again.
    setExtra(m_extra);
}

void TorvixOCPPChargerCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    updateCellStatus();
}

CellStatusKeys TorvixOCPPChargerCell::statusKeys() const
{
    CellStatusKeys keys = enableBindingKeys();
    if (ocpp_id > 0)
        keys.status << statusKey();
    return keys;
}

void TorvixOCPPChargerCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    // Only a live gateway or a demo answers; asking otherwise would only fill the queue.
    IKanzo *kanzo = Kanzo();
    if (kanzo && ocpp_id > 0 && (kanzo->isConnected() || kanzo->demoNumber() != 0))
        kanzo->getValueForGroup(statusKey(), valueReplyTo(this), 0);
}

void TorvixOCPPChargerCell::processStatusString(const QString &group, const QString &value,
                                                const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    // The number is tested first because statusKey() is empty below 1 and would otherwise match a
    // line with an empty group.
    if (ocpp_id > 0 && group == statusKey())
        setValue(group, QString(), value, 0);
}

void TorvixOCPPChargerCell::setValue(const QString &, const QString &, const QString &value, int)
{
    const std::optional<ChargerStatus> read = readChargerStatus(value, m_status);
    if (!read)
        return;
    // Stored only after a successful read, so an unreadable value never replaces the text from
    // which a new row starts.
    if (pagecomponent)
        pagecomponent->setCurrentSValue(value);
    m_status = *read;
    updateCellStatus();
}

void TorvixOCPPChargerCell::updateCellStatus()
{
    const ArgbColor c = DesignOne() ? getButtonFGColor() : FfgColor;
    const int status = m_status.status;
    statusicon->setBitmap(TLocalImages::imageNamedOfColor(chargerPicture(status), c));
    const bool charging = chargerIsCharging(status);
    statusiconbg->setVisible(charging);
    if (charging && gif->state() != QMovie::Running)
        gif->start();
    else if (!charging)
        gif->stop();
    // The order matters: the selected state depends on the button, showButton() on both, and the
    // layout at the end on the button and on whether the current is visible.
    m_button = chargerButton(m_status, m_options);
    m_selected = chargerButtonSelected(m_status, m_button);
    showButton();
    currentLabel->setVisible(charging);
    if (charging) {
        QFont font = getMediumFont();
        font.setPointSizeF(DesignOne() ? 13 * getUiScale() : 11);
        currentLabel->setFont(font);
        currentLabel->setTextColor(c);
        currentLabel->setText(chargerCurrentText(m_status.current));
    }
    doLayout(nullptr);
}

void TorvixOCPPChargerCell::showButton()
{
    ArgbColor back, symbol;
    if (DesignOne()) {
        back = m_selected ? getButtonBGSelColor() : getButtonBGColor();
        symbol = m_selected ? getButtonFGSelColor() : getButtonFGColor();
    } else {
        back = m_selected ? classicButtonSelected : classicButtonNormal;
        // The page's text colour, unless it would vanish on the light disc.
        symbol = ReadableTextColor(FfgColor, back);
    }
    buttonbg->setBitmap(TLocalImages::imageNamedOfColor(QStringLiteral("design01buttonbg"), back));
    const bool shown = m_button != ChargerButton::None;
    buttonbg->setVisible(shown);
    button->setVisible(shown);
    const QString picture =
        m_button == ChargerButton::Unplug ? QStringLiteral("ocpp08") : QStringLiteral("ocpp09");
    button->setBitmap(shown ? TLocalImages::imageNamedOfColor(picture, symbol) : QImage());
}

void TorvixOCPPChargerCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    const qreal g = getUiScale();
    const bool one = DesignOne();
    const qreal W = width();
    const qreal H = innerHeight;
    const QRectF picture(W - 22.5 - 60 * g, (H - (one ? 40 : 30) * g) / 2, 60 * g,
                         (one ? 40 : 30) * g);
    statusicon->setGeometry(picture.toRect());
    statusiconbg->setGeometry(picture.toRect());
    // The current stands left of the picture while charging (above it would leave the row),
    // the button left of both.
    const QRectF current(picture.x() - 5 - 50 * g, (H - 20 * g) / 2, 50 * g, 20 * g);
    currentLabel->setGeometry(current.toRect());
    // isVisibleTo() ignores whether the row itself is on screen, so a row laid out before it is
    // shown still leaves room for the current.
    const qreal beside = currentLabel->isVisibleTo(this) ? current.x() : picture.x();
    const qreal side = one ? 45 * g : 40;
    // With W 400, H 50 and scale 1 outside design one, the picture starts at 317.5 and the current
    // at 262.5. The 40 wide disc then starts at 207.5 while charging and at 262.5 otherwise.
    const QRectF back(beside - 15 - side, (H - side) / 2, side, side);
    buttonbg->setGeometry(back.toRect());
    button->setGeometry(back.adjusted(8, 8, -8, -8).toRect());
    if (leftLabel) {
        // The caption ends before the button or the picture, on two lines when one is too short.
        const qreal end = m_button != ChargerButton::None ? back.x() : beside;
        const int rightRoom =
            childDock()->wantedExtent(Dock::Right) + childDock()->wantedExtent(Dock::MostRight);
        // Children docked at the right already take rightRoom, so it is taken off the margin. With
        // W 400, no such children and end 207.5 the margin is 198; it is never below 5.
        setDockMargin(leftLabel, Qt::RightEdge, qMax(5, qCeil(W - rightRoom - end + 5)));
    }
}

void TorvixOCPPChargerCell::SelectCell(QObject *Sender)
{
    // A second tap of a double tap asks nothing more.
    if (!acceptTap())
        return;
    const std::optional<ChargerAction> action = chargerTapAction(m_status.status);
    if (!action)
        return;
    // The action is captured by value, so a status arriving while the question is open does not
    // change what a yes sends.
    Confirm(Sender, Translate(chargerTapQuestion(*action)), [this, action](bool yes) {
        if (yes)
            DoAction(*action);
    });
}

void TorvixOCPPChargerCell::onButtonClick()
{
    // The button's meaning is worked out at the click, from the current button and the charger's
    // fast state.
    if (const std::optional<ChargerAction> action = chargerButtonAction(m_button, m_status.fast))
        DoAction(*action);
}

void TorvixOCPPChargerCell::DoAction(ChargerAction action)
{
    const QString group = chargerActionGroup(ocpp_id, action);
    IKanzo *kanzo = Kanzo();
    if (group.isEmpty() || !kanzo)
        return;
    kanzo->setValueForGroup(group, QString(), QStringLiteral("1"), this);
}
