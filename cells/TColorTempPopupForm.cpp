/*
 * Runs one shared popup with a brightness and a colour temperature slider on behalf of whoever
 * opened it last. open binds the opener and shows the popup through the overlay hook; setValue
 * then fills the sliders silently. A user's change goes through onSliderChange to the bound cell
 * as a slider position and to the callback with the temperature turned into kelvin. releaseCell
 * ends the binding when the cell goes away.
 */
#include "cells/TColorTempPopupForm.h"

#include "cells/PopupLook.h"
#include "core/DialogHooks.h"
#include "model/TorvixPageComponent.h"
#include "widgets/TrackBarStyle.h"
#include "widgets/oDesign.h"

#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

constexpr QSize popupSize(520, 230);
constexpr QRect panelRect(16, 8, 477, 193);
constexpr QRect percentRect(210, 39, 250, 42);
constexpr QRect brightnessRect(32, 80, 409, 34);
constexpr QRect temperatureRect(32, 128, 409, 34);
constexpr int warmestK = 2100;
constexpr int kelvinPerStep = 44;

// The QPointer turns null when the popup is destroyed, so the next open makes a new one instead of
// using a dead pointer.
QPointer<TColorTempPopupForm> &instance()
{
    static QPointer<TColorTempPopupForm> popup;
    return popup;
}

} // namespace

TColorTempPopupForm *TColorTempPopupForm::existing()
{
    return instance();
}

TColorTempPopupForm *TColorTempPopupForm::open(const ColorTempPopupBinding &binding)
{
    if (!instance())
        instance() = new TColorTempPopupForm();
    TColorTempPopupForm *popup = instance();
    popup->bind(binding);
    // Without the overlay hook the popup is still made, bound and returned, but neither themed nor
    // shown.
    if (const auto &overlay = dialogHooks().overlayWindow) {
        popup->FormShow();
        overlay(popup, false, true, false);
    }
    return popup;
}

void TColorTempPopupForm::releaseCell(QObject *cell)
{
    TColorTempPopupForm *popup = instance();
    if (!popup || !cell || popup->m_parentCell != cell)
        return;
    // The binding is dropped before closing, so nothing that happens during the close can reach
    // the departing cell.
    popup->m_parentCell = nullptr;
    if (const auto &close = dialogHooks().closeOverlayWindow)
        close(popup);
}

TColorTempPopupForm::TColorTempPopupForm()
    : DesignScaledPopup(popupSize)
    , MainPanel(new QWidget(this))
    , TitleLabel(new QLabel(MainPanel))
    , percentLabel(new QLabel(MainPanel))
    , TrackBar1(new QSlider(Qt::Horizontal, MainPanel))
    , TrackBar2(new QSlider(Qt::Horizontal, MainPanel))
{
    MainPanel->setGeometry(panelRect);
    MainPanel->setAttribute(Qt::WA_StyledBackground);
    TitleLabel->setGeometry(0, 15, panelRect.width(), 30);
    TitleLabel->setAlignment(Qt::AlignCenter);
    TitleLabel->setTextFormat(Qt::PlainText);
    percentLabel->setGeometry(percentRect);
    percentLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TrackBar1->setGeometry(brightnessRect);
    TrackBar2->setGeometry(temperatureRect);
    for (QSlider *slider : {TrackBar1, TrackBar2}) {
        slider->setRange(0, 100);
        // The value is reported once the user lets go.
        slider->setTracking(false);
        connect(slider, &QSlider::valueChanged, this,
                [this, slider](int value) { onSliderChange(slider, value); });
    }
    // With tracking off, valueChanged stays silent during a drag; sliderMoved keeps the percent
    // text in step with the handle meanwhile.
    connect(TrackBar1, &QSlider::sliderMoved, this, &TColorTempPopupForm::showPercent);
    showPercent(0);
}

int TColorTempPopupForm::kelvinForPosition(int position)
{
    return warmestK + (100 - position) * kelvinPerStep;
}

// Inverse of kelvinForPosition, rounded and held to 0..100. For 2700 K: 100 - 600 / 44 = 86.4, so
// position 86, which reads back as 2716 K. Values below 2100 K end at 100, those above 6500 K at
// 0.
int TColorTempPopupForm::positionForKelvin(int kelvin)
{
    const double position = 100 - double(kelvin - warmestK) / kelvinPerStep;
    return int(std::lround(std::clamp(position, 0.0, 100.0)));
}

void TColorTempPopupForm::bind(const ColorTempPopupBinding &binding)
{
    if (binding.pc)
        setPC(binding.pc);
    else
        setName(binding.title);
    m_parentCell = binding.parentCell;
    onCTChange = binding.onCTChange;
}

void TColorTempPopupForm::setPC(TorvixPageComponent *component)
{
    pc = component;
    TitleLabel->setText(component ? component->Name : QString());
}

void TColorTempPopupForm::setName(const QString &title)
{
    pc = nullptr;
    TitleLabel->setText(title);
}

void TColorTempPopupForm::setValue(int which, int value)
{
    QSlider *slider = which == 1 ? TrackBar1 : TrackBar2;
    const QSignalBlocker quiet(slider); // showing a value never reports it
    slider->setValue(which == 3 ? positionForKelvin(value) : value);
    // The blocked signal would have updated the percent text, so it is done here, from the value
    // the slider accepted after limiting it to its range.
    if (which == 1)
        showPercent(TrackBar1->value());
}

void TColorTempPopupForm::showPercent(int value)
{
    percentLabel->setText(QString::number(value) + QStringLiteral(" %"));
}

void TColorTempPopupForm::onSliderChange(QSlider *sender, int value)
{
    const int which = sender == TrackBar1 ? 1 : 2;
    if (which == 1)
        showPercent(value);
    // The cell's handler may destroy the popup. The guard is tested before onCTChange, a member,
    // is touched.
    const QPointer<TColorTempPopupForm> alive(this);
    if (auto *cell = dynamic_cast<IColorTempPopupCell *>(m_parentCell.data()))
        cell->popupSliderChanged(which, value);
    if (alive && onCTChange)
        onCTChange(which, which == 1 ? value : kelvinForPosition(value));
}

void TColorTempPopupForm::FormShow()
{
    const bool designOne = getDesign() == 1;
    MainPanel->setStyleSheet(popupPanelStyle(designOne));
    TrackBar1->setStyleSheet(
        trackBarStyle(designOne ? TrackBarLook::Scheme : TrackBarLook::Classic));
    TrackBar2->setStyleSheet(
        trackBarStyle(designOne ? TrackBarLook::Temperature : TrackBarLook::ClassicTemperature));
    paintPopupLabels({TitleLabel, percentLabel}, designOne);
    TitleLabel->setFont(getTitleFont());
    // The title row is 30 high in the design and grows when the theme's font needs more.
    TitleLabel->resize(panelRect.width(), qMax(30, TitleLabel->fontMetrics().height()));
    percentLabel->setFont(getMediumFont());
}
