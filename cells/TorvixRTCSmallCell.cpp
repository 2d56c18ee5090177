/*
 * Draws one thermostat row from an option text and a status text. setExtra and setRTCstatus store
 * them and call UpdateRTC, which fills labels and picture and then runs doLayout, since the column
 * width depends on the texts. RefreshValues requests the status and setValue takes it in, handing
 * it on to the shared popup while that popup's parent cell is this row. SelectCell points the
 * popup at this row's component and opens it; the destructor lets go of it.
 */
#include "cells/TorvixRTCSmallCell.h"

#include "cells/TRTCPopupForm.h"
#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "widgets/DockLayout.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/ToLabel.h"

namespace {

constexpr int pictureSide = 50;
constexpr int pictureRight = 25;

} // namespace

TorvixRTCSmallCell::TorvixRTCSmallCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , valueColumn(new QWidget(this))
{
    // The column covers part of the row, so the mouse passes through it and its labels to let a
    // tap on the numbers reach the row.
    valueColumn->setAttribute(Qt::WA_TransparentForMouseEvents);
    valLabel2 = new ToLabel(valueColumn);
    valLabel = new ToLabel(valueColumn);
    mainImage = new ImageControl(this);
    valLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    valLabel->setFont(getMediumFont());
    valLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    valLabel2->setFont(getSmallFont());
    const qreal gsf = getUiScale();
    // The heights grow with the UI scale but do not fall below one text line: at scale 1 the set
    // point gets 20 and the room temperature 16, unless the font is taller.
    for (auto [label, h] : {std::pair{valLabel, 20}, std::pair{valLabel2, 16}})
        label->resize(label->width(), qMax(qRound(h * gsf), label->fontMetrics().height()));
    valLabel2->hide();
    if (rightLabel)
        rightLabel->hide();
    mainImage->setAttribute(Qt::WA_TransparentForMouseEvents);
    mainImage->resize(pictureSide, pictureSide);
    if (leftLabel && pc)
        leftLabel->setText(pc->Name);

    // A held text of one character or none is not taken as a status; m_status then keeps its
    // defaults.
    if (pc && pc->FSValue1.size() > 1)
        applyThermostatStatus(m_status, pc->FSValue1);
    UpdateRTC();
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

// The popup outlives every cell; it lets go of this one, and closes, only when it is this
// cell's.
TorvixRTCSmallCell::~TorvixRTCSmallCell()
{
    TRTCPopupForm *popup = TRTCPopupForm::existing();
    if (!popup || popup->parentCell() != this)
        return;
    // Detached before closing, so that the popup no longer points to a cell being destroyed while
    // the close hook runs.
    popup->setParentCell(nullptr);
    if (const auto &close = dialogHooks().closeOverlayWindow)
        close(popup->ScrollBoxFix1);
}

void TorvixRTCSmallCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    if (DesignOne()) {
        valLabel->setTextColor(FfgColor);
        valLabel2->setTextColor(getSubTextColor());
    } else {
        valLabel->setTextColor(c);
        // Both greys have alpha 0xcc (204 of 255); a light text colour gets the lighter grey, a
        // dark one the darker.
        valLabel2->setTextColor(IsLightColor(c) ? 0xccb3b3b3 : 0xcc4d4d4d);
    }
}

void TorvixRTCSmallCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_options = readThermostatOptions(s);
    UpdateRTC();
}

void TorvixRTCSmallCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    // The strip under innerHeight stays free of content: a height of 70 with an innerHeight of 64
    // gives 6 below and 64 inner.
    const int below = qMax(0, height() - qRound(innerHeight));
    const int inner = height() - below;
    // Each UpdateRTC comes through here, so both widgets leave the dock before they are added
    // again with new margins. The picture is docked first and so ends up outside the column.
    childDock()->removeWidget(mainImage);
    childDock()->removeWidget(valueColumn);
    if (m_options.showMode) {
        const int vertical = qMax(0, (inner - pictureSide) / 2);
        childDock()->addWidget(mainImage, Dock::MostRight,
                               {5, vertical, pictureRight, vertical + below});
    }
    // The values take the width of the longer text, and the caption the rest.
    int column = 0;
    // isHidden looks at the label's own flag, so the width is right even while the row itself is
    // not on screen. With both labels hidden the column is 0 wide.
    for (ToLabel *label : {valLabel, valLabel2}) {
        if (!label->isHidden())
            column = qMax(column, label->fontMetrics().horizontalAdvance(label->text()) + 10);
    }
    for (ToLabel *label : {valLabel, valLabel2})
        label->resize(column, label->height());
    valueColumn->resize(column, inner);
    // Without the picture the column takes over its right margin of 25, which keeps the numbers
    // off the edge.
    childDock()->addWidget(valueColumn, Dock::Right,
                           {5, 0, m_options.showMode ? 0 : pictureRight, below});
    const int IH = inner;
    // With an inner height of 64, a set point 20 high stands alone at y 22; with the room
    // temperature shown it starts at 32, and the room line, 16 high, at 16.
    valLabel->move(0, valLabel2->isHidden() ? (IH - valLabel->height()) / 2 : IH / 2);
    valLabel2->move(0, IH / 2 - valLabel2->height());
    placeChildren();
}

void TorvixRTCSmallCell::SelectCell(QObject *)
{
    if (!acceptTap())
        return;
    TRTCPopupForm *popup = TRTCPopupForm::instance();
    popup->setPC(pagecomponent);
    const auto &overlay = dialogHooks().overlayWindow;
    if (!overlay)
        return;
    popup->FormShow();
    RunDelayed(popup, [popup] { popup->InitDelayed(); }, 250);
    overlay(popup->ScrollBoxFix1, false, true, true);
    // From here on setValue forwards statuses to the popup, so the one already held is handed over
    // right after.
    popup->setParentCell(this);
    popup->setRTCstatus(pagecomponent ? pagecomponent->FSValue1 : QString());
    // The flag is read and cleared in one step, so closing and opening again happens only on the
    // tap that finds it set.
    if (std::exchange(baseState().thermostatFirstShow, false)) {
        if (const auto &close = dialogHooks().closeOverlayWindow)
            close(popup->ScrollBoxFix1);
        overlay(popup->ScrollBoxFix1, false, true, true);
    }
}

void TorvixRTCSmallCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    requestThermostatStatus(this);
}

void TorvixRTCSmallCell::setValue(const QString &, const QString &, const QString &value, int)
{
    const std::optional<QString> text = takeThermostatStatus(this, value);
    if (!text)
        return;
    setRTCstatus(*text);
    // The popup gets the text even when the row's own status did not change, as that comparison
    // sits in setRTCstatus.
    TRTCPopupForm *popup = TRTCPopupForm::existing();
    if (popup && popup->parentCell() == this)
        popup->setRTCstatus(*text);
}

void TorvixRTCSmallCell::setRTCstatus(const QString &s)
{
    const ThermostatStatus shown = m_status;
    applyThermostatStatus(m_status, s);
    // Each value refresh brings the status again: the row is drawn anew when it changed.
    if (m_status != shown)
        UpdateRTC();
}

void TorvixRTCSmallCell::UpdateRTC()
{
    const TemperatureTexts texts = temperatureTexts(m_status, cellUnitText(m_options));
    // In icon states 0 and 4 the set point shows whatever the options say. In the others it needs
    // showTempSA, and the room temperature needs showTempCA besides showCurrentTemp.
    const bool comfort = m_status.iconState == 0 || m_status.iconState == 4;
    mainImage->setVisible(m_options.showMode);
    valLabel->setText(texts.setPoint);
    valLabel2->setText(texts.room);
    if (comfort) {
        valLabel->show();
        valLabel2->setVisible(m_options.showCurrentTemp);
    } else {
        valLabel->setVisible(m_options.showTempSA);
        valLabel2->setVisible(m_options.showCurrentTemp && m_options.showTempCA);
    }
    QString picture = designStatePicture(m_status.iconState, m_options.showEcoType);
    // With HVAC control the mode's picture replaces the state picture; a button number of 0 keeps
    // the state picture.
    if (m_options.HVACcontrol) {
        if (const int button = hvacButtonOfMode(m_status.HVACcontrol_v))
            picture = hvacPicture(button);
    }
    mainImage->setBitmap(TLocalImages::imageNamedOfColor(picture, getIconColor()));
    // Runs last because the layout measures the texts and hidden flags set above.
    doLayout(this);
}
