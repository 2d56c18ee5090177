/*
 * Lets the user pick a colour in one of three modes and reports each pick to the opener's
 * onColorPick. Mode 1 combines the hue ring with a square, mode 2 the ring with red, green and
 * blue sliders, and mode 3 the ring with saturation and brightness. User input from ring, square
 * and sliders ends in updateColorPreview, which stores FcurrentColor, repaints the views and
 * reports. Colours set from outside go through SetColor, which does the same without reporting.
 * setSelectionType lays out the widgets for a mode and must run again after the mode or the design
 * changes.
 */
#include "cells/TColorWheelPopupForm.h"

#include "cells/ColorLightPolicy.h"
#include "cells/ColorSwatch.h"
#include "cells/ColorWheelViews.h"
#include "cells/PopupLook.h"
#include "core/Contrast.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "widgets/DesignScale.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/TrackBarStyle.h"
#include "widgets/oDesign.h"

#include <QColor>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>
#include <cmath>

namespace {

// The designed geometry: the content panel for each design, the ring, the square and the
// rows of sliders and swatches inside the inner panel.
constexpr QSize designOneBox(497, 635);
constexpr QSize designOnePanel(477, 605);
constexpr QSize classicBox(627, 525);
constexpr QSize classicPanel(617, 505);
constexpr int innerWidth = 424;
constexpr QPoint ringPlace(12, 48);
constexpr QRect discRect(17, 52, 390, 390);
constexpr QRect squareRect(112, 144, 200, 200);
constexpr int sliderRows[4] = {178, 210, 242, 274};
constexpr int sliderHeight = 30;
constexpr int swatchSide = 25;
constexpr int buttonRowTop = 456;
// The brightness mode's saturation and brightness sliders, each under its label. The labels'
// text keeps its readable size where the popup is shown smaller than its design; their rows
// are high enough for it down to about half the design size.
constexpr int levelRows[2] = {208, 288};
constexpr int levelLabelHeight = 38;
constexpr int levelTextPixels = 16;
// The sliders' channels, for the swatches' rings: red, green, blue, alpha.
constexpr ArgbColor channelColours[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

constexpr ArgbColor startColour = 0xFF0000AA;
constexpr QRgb classicActive = 0xFF00B0EE;

QPointer<TColorWheelPopupForm> &instance()
{
    static QPointer<TColorWheelPopupForm> popup;
    return popup;
}

QImage picture(const char *name, QRgb tint = 0)
{
    return TLocalImages::imageNamedOfColor(QLatin1String(name), tint);
}

} // namespace

// A form whose scroll box is gone counts as no popup, since the box is what the overlay shows.
TColorWheelPopupForm *TColorWheelPopupForm::existing()
{
    TColorWheelPopupForm *popup = instance();
    return popup && popup->m_box ? popup : nullptr;
}

TColorWheelPopupForm *TColorWheelPopupForm::open(const Opening &opening)
{
    // A form left without its box can't be shown again. Deleting it clears the QPointer, so the
    // next test makes a fresh one.
    if (instance() && !instance()->m_box)
        delete instance().data();
    if (!instance())
        instance() = new TColorWheelPopupForm();
    TColorWheelPopupForm *popup = instance();
    popup->m_parentCell = opening.parentCell;
    popup->onColorPick = nullptr;
    // The colour is set while the former opener's mode and design still apply. setSelectionType,
    // reached through FormShow, then brings square, sliders, rings and base colour in line with
    // the new ones.
    popup->SetColor(opening.colour);
    popup->onColorPick = opening.onColorPick;
    popup->DesignOne = opening.designOne;
    popup->SelectType = opening.selectType;
    if (const auto &overlay = dialogHooks().overlayWindow) {
        popup->FormShow();
        overlay(popup->ScrollBoxFix1, false, true, false);
    }
    return popup;
}

void TColorWheelPopupForm::releaseCell(QObject *cell)
{
    TColorWheelPopupForm *popup = instance();
    if (!popup || !cell || popup->m_parentCell != cell || !popup->m_box)
        return;
    // Both ties to the cell are cut before the close, so no late pick is reported to an opener
    // that is going away.
    popup->m_parentCell = nullptr;
    popup->onColorPick = nullptr;
    if (const auto &close = dialogHooks().closeOverlayWindow)
        close(popup->ScrollBoxFix1);
}

TColorWheelPopupForm::TColorWheelPopupForm()
    : ScrollBoxFix1(new TScrollBoxFix(this))
    , Panel1(new QWidget)
    , innerPanel(new QWidget(Panel1))
    , Circle1(new ColorSwatch(ColorSwatch::Shape::Disc, innerPanel))
    , ColorWheelImage(new HueRingView(innerPanel))
    , ColorQuad1(new SaturationSquare(innerPanel))
    , redSlider(new QSlider(Qt::Horizontal, innerPanel))
    , greenSlider(new QSlider(Qt::Horizontal, innerPanel))
    , blueSlider(new QSlider(Qt::Horizontal, innerPanel))
    , alphaSlider(new QSlider(Qt::Horizontal, innerPanel))
{
    m_box = ScrollBoxFix1;
    ScrollBoxFix1->fitToRoom = [this](QSize room) { fitInto(room); };
    Panel1->setAttribute(Qt::WA_StyledBackground);
    Panel1->setObjectName(QStringLiteral("colorWheelPanel"));
    // Panel1 is created without a parent; the scroll box takes ownership of it here.
    ScrollBoxFix1->setWidget(Panel1);
    ScrollBoxFix1->setAlignment(Qt::AlignCenter);
    ScrollBoxFix1->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    ScrollBoxFix1->viewport()->setAutoFillBackground(false);
    innerPanel->resize(innerWidth, designOnePanel.height());

    Circle1->setGeometry(discRect);
    Circle1->setRim(false);
    ColorWheelImage->move(ringPlace);
    ColorWheelImage->onRelease = [this](QPointF at) { ColorWheelImageMouseUp(at); };
    ColorQuad1->setGeometry(squareRect);
    ColorQuad1->onPick = [this](ArgbColor c) { squarePicked(c); };
    for (int i = 0; i < 4; ++i) {
        swatches[i] = new ColorSwatch(ColorSwatch::Shape::Disc, innerPanel);
        swatches[i]->resize(swatchSide, swatchSide);
    }
    for (QLabel *&label : levelLabels) {
        label = new QLabel(innerPanel);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont font = label->font();
        font.setPixelSize(levelTextPixels);
        label->setFont(font);
        keepDesignFont(label);
        label->hide();
    }
    for (QSlider *slider : {redSlider, greenSlider, blueSlider, alphaSlider}) {
        slider->setRange(0, 255);
        // All four sliders share one handler, which reads the values it needs from the sliders
        // themselves, so it doesn't matter which one moved.
        connect(slider, &QSlider::valueChanged, this, [this] { redSliderChange(); });
    }
    // The middle button selects mode 3 and the right one mode 2. paintModeButtons holds the same
    // order; changing only one of them would highlight a different button from the one clicked.
    const std::array<int, 3> modes{1, 3, 2};
    for (int i = 0; i < 3; ++i) {
        modeButtons[i] = new ModeButton(innerPanel);
        const int mode = modes[i];
        modeButtons[i]->onClick = [this, mode] {
            UserActive();
            setSelectionType(mode);
        };
    }
    placeSliders();
    updateColorPreview(startColour);
    FbaseColor = FcurrentColor;
    setSelectionType(1);
}

// Puts the sliders into their mode 2 rows, in design units, with each swatch centred beside its
// slider: row 178 gives the swatch a top of 178 + (30 - 25) / 2 = 180.
void TColorWheelPopupForm::placeSliders()
{
    for (int i = 0; i < 4; ++i) {
        const int top = sliderRows[i];
        swatches[i]->move(80, top + (sliderHeight - swatchSide) / 2);
    }
    QSlider *const all[] = {redSlider, greenSlider, blueSlider, alphaSlider};
    for (int i = 0; i < 4; ++i)
        all[i]->setGeometry(116, sliderRows[i], 225, sliderHeight);
}

// Passes the user's activity on to the opening cell. The cast gives null when the cell is gone or
// of another type, and then nothing happens.
void TColorWheelPopupForm::UserActive()
{
    if (auto *cell = qobject_cast<TorvixBaseCell *>(m_parentCell.data()))
        cell->userActive();
}

// Takes over a colour that changed outside the popup, for the bound cell only. While the user
// holds a slider the update is dropped, so the handle isn't pulled away during a drag.
void TColorWheelPopupForm::showCellColour(QObject *cell, ArgbColor colour)
{
    TColorWheelPopupForm *popup = existing();
    if (!popup || !cell || popup->m_parentCell != cell || popup->FcurrentColor == colour)
        return;
    for (const QSlider *slider :
         {popup->redSlider, popup->greenSlider, popup->blueSlider, popup->alphaSlider}) {
        if (slider->isSliderDown())
            return;
    }
    popup->SetColor(colour);
    // The saturation and brightness sliders are set from the current colour.
    if (popup->SelectType == 3)
        popup->setSelectionType(3);
}

// The flag does two things in updateColorPreview: it holds back onColorPick, so a shown colour
// isn't sent back as a pick, and it lets the square follow the colour even in mode 1.
void TColorWheelPopupForm::SetColor(ArgbColor colour)
{
    settingColor = true;
    updateColorPreview(colour);
    settingColor = false;
}

void TColorWheelPopupForm::updateColorPreview(ArgbColor colour)
{
    FcurrentColor = colour;
    // In mode 3 the base colour must survive: a pick with no saturation or no brightness is grey
    // or black and holds no hue, so the sliders couldn't lead back to the colour from it.
    if (SelectType != 3)
        FbaseColor = colour;
    Circle1->setColor(colour);
    // In mode 1 the square is where the colour came from, unless it is being shown.
    if (SelectType != 1 || settingColor)
        ColorQuad1->setColor(colour);
    // Each swatch shows its channel's amount as opacity of the pure channel colour. For 0xFF804020
    // the red swatch gets 0x80FF0000, about half opaque, and the green one 0x4000FF00, a quarter.
    swatches[0]->setColor(ArgbColor(channelOf(colour, 0)) << 24 | 0xFF0000);
    swatches[1]->setColor(ArgbColor(channelOf(colour, 1)) << 24 | 0x00FF00);
    swatches[2]->setColor(ArgbColor(channelOf(colour, 2)) << 24 | 0x0000FF);
    swatches[3]->setColor((colour & 0xFF000000) | 0xFFFFFF);
    markSliders();
    // A pick on the ring has to move the sliders too, or the next slider move would mix its value
    // with outdated channels.
    if (SelectType == 2)
        setSlidersQuietly(colour);
    if (!settingColor && onColorPick)
        onColorPick(colour);
}

void TColorWheelPopupForm::markSliders()
{
    // The swatches and labels lie on the disc, which shows the colour on the panel.
    const ArgbColor under = CompositeColor(FcurrentColor, popupPanelColor(DesignOne));
    const ArgbColor ink = ReadableTextColor(0xFFFFFFFF, under);
    // A swatch's fill shows its channel's share and may be empty: its ring names the channel.
    for (int i = 0; i < 4; ++i)
        swatches[i]->setRing(channelColours[i], ink);
    for (QLabel *label : levelLabels) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, QColor::fromRgba(ink));
        label->setPalette(palette);
    }
}

// Signals are blocked because the channels are set one after another. Unblocked, each step would
// run redSliderChange with some new and some old channels, and report that mixture as a pick.
void TColorWheelPopupForm::setSlidersQuietly(ArgbColor colour)
{
    const int values[4] = {channelOf(colour, 0), channelOf(colour, 1), channelOf(colour, 2),
                           int(colour >> 24)};
    QSlider *const all[] = {redSlider, greenSlider, blueSlider, alphaSlider};
    for (int i = 0; i < 4; ++i) {
        const QSignalBlocker quiet(all[i]);
        all[i]->setValue(values[i]);
    }
}

void TColorWheelPopupForm::squarePicked(ArgbColor colour)
{
    UserActive();
    // An unchanged colour is not reported again.
    if (colour != FcurrentColor)
        updateColorPreview(colour);
}

// A slider the user moved.
void TColorWheelPopupForm::redSliderChange()
{
    UserActive();
    // In this mode the green slider carries the saturation and the alpha slider the brightness,
    // both 0..255, applied to the hue in FbaseColor.
    if (SelectType == 3) {
        updateColorPreview(
            saturationBrightnessColor(FbaseColor, greenSlider->value(), alphaSlider->value()));
        return;
    }
    // The alpha slider is hidden in mode 2 but still holds the alpha of the current colour, so
    // moving a channel keeps it. Alpha 255 with 128, 64 and 32 gives 0xFF804020. The casts come
    // before the shifts because 255 << 24 doesn't fit an int.
    const ArgbColor colour = ArgbColor(alphaSlider->value()) << 24 |
                             ArgbColor(redSlider->value()) << 16 |
                             ArgbColor(greenSlider->value()) << 8 | ArgbColor(blueSlider->value());
    if (colour != FcurrentColor)
        updateColorPreview(colour);
}

// Picks a hue where the pointer was released, with the position taken as a pixel of the ring
// image. Releases outside the image or on a nearly transparent pixel change nothing, though they
// still count as user activity.
void TColorWheelPopupForm::ColorWheelImageMouseUp(QPointF at)
{
    UserActive();
    const int x = int(std::nearbyint(at.x()));
    const int y = int(std::nearbyint(at.y()));
    const QImage &ring = ColorWheelImage->ring();
    if (x < 0 || y < 0 || x >= ring.width() || y >= ring.height())
        return;
    const QRgb pixel = ring.pixel(x, y);
    if (qAlpha(pixel) <= 10)
        return;
    // The hue under the pointer in whole degrees (a pixel of the ring spans about a third of
    // one), fully saturated: the ring's faded edge is no paler colour.
    const int degrees = qRound(QColor::fromRgba(pixel).hsvHueF() * 360) % 360;
    const ArgbColor hue = QColor::fromHsv(degrees, 255, 255).rgba();
    switch (SelectType) {
    case 1:
        ColorQuad1->setHue(QColor::fromRgba(hue).hslHueF());
        if (ColorQuad1->color() != FcurrentColor)
            updateColorPreview(ColorQuad1->color());
        break;
    case 2:
        // The hue is fully opaque, so in mode 2 a pick on the ring also sets the alpha to 255.
        updateColorPreview(hue);
        break;
    case 3:
        // Only the hue changes here; saturation and brightness stay where the sliders are. The
        // sliders are restyled because the saturation track is painted from the base colour.
        FbaseColor = hue;
        styleSliders();
        updateColorPreview(
            saturationBrightnessColor(FbaseColor, greenSlider->value(), alphaSlider->value()));
        break;
    }
}

// Switches the mode, or lays out the current one afresh. Any number other than 2 or 3 counts as
// mode 1. The current colour is kept and nothing is reported.
void TColorWheelPopupForm::setSelectionType(int mode)
{
    SelectType = mode == 2 || mode == 3 ? mode : 1;
    // Mode 3 moves the green and alpha sliders to rows of their own, so each switch starts from
    // the mode 2 places.
    placeSliders();
    const bool sliders = SelectType == 2;
    const bool levels = SelectType == 3;
    ColorWheelImage->show();
    ColorQuad1->setVisible(SelectType == 1);
    if (SelectType == 1) {
        ColorQuad1->setColor(FcurrentColor);
        ColorQuad1->raise();
    }
    redSlider->setVisible(sliders);
    blueSlider->setVisible(sliders);
    greenSlider->setVisible(sliders || levels);
    alphaSlider->setVisible(levels);
    for (int i = 0; i < 3; ++i)
        swatches[i]->setVisible(sliders);
    swatches[3]->hide();
    if (sliders)
        setSlidersQuietly(FcurrentColor);
    if (levels) {
        // The sliders that give the current colour back.
        FbaseColor = FcurrentColor;
        const SaturationBrightness sv = saturationBrightnessOf(FcurrentColor);
        const std::pair<QSlider *, int> levelValues[2] = {{greenSlider, sv.saturation},
                                                          {alphaSlider, sv.brightness}};
        for (int i = 0; i < 2; ++i) {
            const auto [slider, value] = levelValues[i];
            // Blocked for the same reason as in setSlidersQuietly: the first value set would
            // otherwise be combined with the other slider's old one and reported.
            const QSignalBlocker quiet(slider);
            slider->setValue(value);
            slider->setGeometry(76, levelRows[i], 275, sliderHeight);
        }
    }
    // What each of the two sliders sets, above it.
    const std::pair<QSlider *, const char *> levelTexts[2] = {{greenSlider, "Saturation"},
                                                              {alphaSlider, "Brightness"}};
    for (int i = 0; i < 2; ++i) {
        const auto [slider, text] = levelTexts[i];
        levelLabels[i]->setText(Translate(QLatin1String(text)));
        // The labels take their place from the sliders, so this must follow the moves above. In
        // mode 3 the sliders at 208 and 288 put the labels at 170 and 250, and the second starts
        // below the first slider, which ends at 238.
        levelLabels[i]->setGeometry(slider->x(), slider->y() - levelLabelHeight, slider->width(),
                                    levelLabelHeight);
        levelLabels[i]->setVisible(levels);
    }
    markSliders();
    styleSliders();
    paintModeButtons();
    // Comes last, because everything above places widgets in design units and the popup may be
    // shown smaller.
    scaleDesign(Panel1, m_scale);
}

// The green slider serves two modes, so its look is replaced on each switch. In mode 3 its track
// gets the base hue at full saturation and brightness.
void TColorWheelPopupForm::styleSliders()
{
    if (SelectType == 3) {
        greenSlider->setStyleSheet(trackBarStyle(TrackBarLook::Saturation, true,
                                                 saturationBrightnessColor(FbaseColor, 255, 255)));
        alphaSlider->setStyleSheet(
            trackBarStyle(DesignOne ? TrackBarLook::Scheme : TrackBarLook::Classic));
        return;
    }
    redSlider->setStyleSheet(trackBarStyle(TrackBarLook::Red));
    greenSlider->setStyleSheet(trackBarStyle(TrackBarLook::Green));
    blueSlider->setStyleSheet(trackBarStyle(TrackBarLook::Blue));
}

void TColorWheelPopupForm::paintModeButtons()
{
    // Left the wheel (mode 1), centre the brightness (mode 3), right the sliders (mode 2).
    const int modes[3] = {1, 3, 2};
    const char *classicPictures[3] = {"rgbmode1", "rgbmode2", "rgbmode3"};
    const char *designPictures[3] = {"rgbmode1d1", "rgbmode2d1", "rgbmode0d1"};
    for (int i = 0; i < 3; ++i) {
        const bool active = modes[i] == SelectType;
        ModeButton *button = modeButtons[i];
        if (DesignOne) {
            // The active button is larger but keeps the same middle line: 456 + 100 / 2 and 466 +
            // 80 / 2 are both 506. The centre button starts at x 162 when active and at 172
            // otherwise.
            const int side = active ? 100 : 80;
            const int x = i == 0 ? 0 : i == 1 ? (innerWidth - side) / 2 : innerWidth - side;
            button->setGeometry(x, buttonRowTop + (active ? 0 : 10), side, side);
            QList<QImage> layers{
                picture(designPictures[i], active ? getButtonFGSelColor() : getButtonFGColor())};
            if (i == 2)
                layers << picture("rgbmode3d1");
            button->setLook(layers, active ? getButtonBGSelColor() : getButtonBGColor(), 15);
        } else {
            const int side = 50;
            const int x = i == 0 ? 0 : i == 1 ? (innerWidth - side) / 2 : innerWidth - side;
            button->setGeometry(x, buttonRowTop, side, side);
            // Only the first layer changes with the state; the other two look the same on active
            // and inactive buttons.
            button->setLook({picture("rgbmode0b", active ? classicActive : 0xFFFFFFFF),
                             picture("rgbmode0a", 0xFFFFFFFF), picture(classicPictures[i])},
                            0, 0);
        }
    }
}

// Called by the scroll box with the room it has. The scale is kept in m_scale, so that a later
// mode switch lays out its widgets at the same size.
void TColorWheelPopupForm::fitInto(QSize room)
{
    const QSize box = DesignOne ? designOneBox : classicBox;
    const QSize panel = DesignOne ? designOnePanel : classicPanel;
    m_scale = fitDesignBox(ScrollBoxFix1, box, room);
    Panel1->resize(scaledSize(panel, m_scale));
}

void TColorWheelPopupForm::FormShow()
{
    const QSize box = DesignOne ? designOneBox : classicBox;
    const QSize panel = DesignOne ? designOnePanel : classicPanel;
    ScrollBoxFix1->preferedWidth = box.width();
    ScrollBoxFix1->preferedHeight = box.height();
    ScrollBoxFix1->resize(box);
    Panel1->resize(panel);
    // The selector must match the object name given to Panel1 in the constructor, or the style
    // would no longer apply to the panel.
    Panel1->setStyleSheet(popupPanelStyle(DesignOne, QStringLiteral("#colorWheelPanel")));
    // Centres the 424 wide content: x is 26 in the 477 wide panel of design one and 96 in the 617
    // wide classic panel.
    innerPanel->move((panel.width() - innerWidth) / 2, 0);
    innerPanel->resize(innerWidth, panel.height());
    // Runs after the sizes are set and repeats the layout even for an unchanged mode, since slider
    // styles, label ink and mode buttons depend on the design.
    setSelectionType(SelectType);
}
