#include "cells/TorvixDimmerCell.h"

#include "cells/ColorSwatch.h"
#include "cells/DimmerRowLayout.h"
#include "cells/SwitchImage.h"
#include "cells/TorvixPageCell.h"
#include "core/NumberRoutines.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TrackBarStyle.h"

#include <QLineEdit>
#include <QSignalBlocker>
#include <QSlider>
#include <algorithm>
#include <cmath>

namespace {

constexpr int timerMs = 250;
constexpr auto brightnessType = "5.001";
constexpr auto onOffType = "1.001";

// A style sheet set polishes its widget anew even when it is the same: a row styles its
// controls on every change of its options and colours, and only the sheets that change are set.
void restyle(QWidget *widget, const QString &sheet)
{
    if (widget->styleSheet() != sheet)
        widget->setStyleSheet(sheet);
}

void setQuietly(QSlider *slider, int value)
{
    if (slider->value() == value && slider->sliderPosition() == value)
        return; // nothing would change
    const QSignalBlocker quiet(slider);
    slider->setValue(value);
}

void place(QWidget *w, const QRect &r)
{
    if (!r.isEmpty())
        w->setGeometry(r);
    w->setVisible(!r.isEmpty());
}

} // namespace

TorvixDimmerCell::TorvixDimmerCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , slider(new QSlider(Qt::Horizontal, this))
    , sliderCT(new QSlider(Qt::Horizontal, this))
    , percentageLabel(new ToLabel(this))
    , valueedit(new QLineEdit(this))
    , minButton(new SwitchImage(this))
    , plusButton(new SwitchImage(this))
    , CTbol(new ColorSwatch(ColorSwatch::Shape::Disc, this))
    , m_pacing(1000)
    , m_pacingCT(30000)
    , slidertimer(new ClockTimer(this))
{
    for (QSlider *s : {slider, sliderCT}) {
        s->setRange(0, 100);
        s->setPageStep(20);
    }
    // The brightness reports while it is dragged, the colour temperature once let go.
    sliderCT->setTracking(false);
    connect(slider, &QSlider::valueChanged, this, &TorvixDimmerCell::onBrightnessMoved);
    connect(sliderCT, &QSlider::valueChanged, this, &TorvixDimmerCell::onTemperatureMoved);
    rightBox = slider;

    percentageLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    valueedit->setAlignment(Qt::AlignCenter);
    // Shown by placeControls where the view has them.
    for (QWidget *control : std::initializer_list<QWidget *>{valueedit, minButton, plusButton})
        control->hide();
    connect(valueedit, &QLineEdit::textEdited, this, &TorvixDimmerCell::onEditChange);
    connect(valueedit, &QLineEdit::returnPressed, valueedit, &QWidget::clearFocus);
    plusButton->onPress = [this] {
        paintButton(plusButton, true, true);
        stepBy(m_options.buttonStep);
    };
    plusButton->onRelease = [this] { paintButton(plusButton, true, false); };
    minButton->onPress = [this] {
        paintButton(minButton, false, true);
        stepBy(-m_options.buttonStep);
    };
    minButton->onRelease = [this] { paintButton(minButton, false, false); };
    CTbol->setAttribute(Qt::WA_TransparentForMouseEvents);
    CTbol->setColor(ColorTempToColor(CTvalue));

    // The value text at the right belongs to other rows; the caption reaches the controls.
    childDock()->removeWidget(rightLabel);
    rightLabel->hide();

    // The timer ticks only while a change of the user's waits to go out: an idle row wakes
    // nothing. Its first tick's layout comes once, as a tick would bring it.
    slidertimer->setInterval(timerMs);
    connect(slidertimer, &ClockTimer::timeout, this, &TorvixDimmerCell::onSliderTimer);
    ClockTimer::singleShot(timerMs, this, [this] { doLayout(nullptr); });

    if (pc) {
        const int cached = int(std::lround(std::clamp(pc->currentFValue(), 0.0, 100.0)));
        setQuietly(slider, cached);
        showLevel(cached);
    }
    styleControls();
    placeControls();
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

TorvixDimmerCell::~TorvixDimmerCell()
{
    TColorTempPopupForm::releaseCell(this);
}

int TorvixDimmerCell::brightness() const
{
    return slider->value();
}

void TorvixDimmerCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_options = parseDimmerOptions(s);
    const PageCellIcon icon = ReadPageCellIcon(s);
    if (icon.present)
        setIcon(true, icon.number, icon.id, icon.inverted);
    if (leftLabel) {
        const Qt::Alignment across = leftLabel->alignment() & Qt::AlignVertical_Mask;
        const Qt::Alignment along = m_options.textCenter  ? Qt::AlignHCenter
                                    : m_options.textRight ? Qt::AlignRight
                                                          : Qt::AlignLeft;
        leftLabel->setAlignment(along | across);
    }
    m_plusMinus = m_options.onlyExt || (m_options.extended && m_plusMinus);
    if (m_options.hasColorTemp) {
        if (pagecomponent && pagecomponent->currentIValue2() > 0)
            CTvalue = pagecomponent->currentIValue2();
        setQuietly(sliderCT, positionForKelvin(CTvalue, m_options.ctMinK, m_options.ctMaxK));
        updateCTbol();
    }
    styleControls();
    placeControls();
    setEnabledChanged(isEnabled);
}

void TorvixDimmerCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    placeControls();
}

void TorvixDimmerCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    placeControls();
}

void TorvixDimmerCell::resizeEvent(QResizeEvent *event)
{
    TorvixBaseCell::resizeEvent(event);
    placeControls();
}

void TorvixDimmerCell::placeControls()
{
    DimmerLayoutInput in;
    in.width = width();
    in.scale = SF;
    in.designOne = DesignOne();
    in.plusMinus = m_plusMinus;
    in.textTop = m_options.textTop;
    in.textBottom = m_options.textBottom;
    in.ctSlider = m_options.hasColorTemp && m_options.colorTempVariant == 2;
    in.ctDot = m_options.hasColorTemp && m_options.colorTempVariant != 2;
    in.numberBeside = m_numberBeside;
    // A row too narrow to leave the caption a fair share beside the slider (a narrow window,
    // a fixed menu column) puts the caption above its controls. The caption starts where it stands
    // now: only the controls at its right move.
    const bool beside = in.plusMinus || (!in.textTop && !in.textBottom);
    if (beside && leftLabel) {
        const DimmerRowLayout besideLayout = dimmerRowLayout(in);
        const QSize room(besideLayout.captionRight - leftLabel->x(),
                         besideLayout.captionBottom - besideLayout.captionTop);
        const FittedText caption = leftLabel->fittedIn(room);
        in.captionAbove = captionCrampedBeside(room.width(), caption.fit,
                                               shareOfSize(caption.font, leftLabel->font()), SF);
    }
    const DimmerRowLayout l = dimmerRowLayout(in);
    const int below = bgdesign ? qRound(bgdesign->bottomInset) : 0;
    if (height() != l.innerHeight + below)
        setCellHeight(l.innerHeight + below);
    innerHeight = l.innerHeight;
    place(slider, l.slider);
    place(sliderCT, l.sliderCT);
    place(percentageLabel, l.percentage);
    place(CTbol, l.dot);
    place(minButton, l.minus);
    place(valueedit, l.field);
    place(plusButton, l.plus);
    styleShownViewControls();
    if (leftLabel) {
        QMargins margins = childDock()->margins(leftLabel);
        margins.setTop(l.captionTop);
        margins.setBottom(qMax(0, height() - l.captionBottom));
        margins.setRight(qMax(0, width() - l.captionRight));
        childDock()->setMargins(leftLabel, margins);
    }
    // The icon stands level with the caption, in a taller row too.
    if (leftBox) {
        const int strip = l.captionBottom - l.captionTop;
        const int side = qMin(qRound((DesignOne() ? 36 : 40) * SF), strip - 6);
        QMargins margins = childDock()->margins(leftBox);
        margins.setTop(l.captionTop + (strip - side) / 2);
        margins.setBottom(qMax(0, height() - margins.top() - side));
        childDock()->setMargins(leftBox, margins);
    }
    placeChildren();
}

void TorvixDimmerCell::backdropChanged()
{
    if (DesignOne() || slider->isHidden())
        return;
    const ArgbColor under = backdropBelow(*slider, slider->rect());
    if (under == m_sliderUnder)
        return;
    m_sliderUnder = under;
    styleSlider();
}

void TorvixDimmerCell::styleSlider()
{
    restyle(slider, trackBarStyle(DesignOne() ? TrackBarLook::Scheme : TrackBarLook::Classic,
                                  isEnabled, 0, 1, m_sliderUnder));
}

void TorvixDimmerCell::styleControls()
{
    const bool designOne = DesignOne();
    styleSlider();
    restyle(sliderCT, trackBarStyle(designOne ? TrackBarLook::Temperature
                                              : TrackBarLook::ClassicTemperature));
    QFont font = designOne ? getSmallFont() : FS;
    font.setPointSizeF((designOne ? 14 : 12) * SF);
    m_fieldFont = font;
    percentageLabel->setFont(font);
    const QRgb text = designOne ? getTextColor() : 0xFF000000;
    percentageLabel->setTextColor(m_numberColour ? m_numberColour : text);
    restyle(valueedit,
            designOne
                ? QStringLiteral("QLineEdit { color: %1; background: transparent; border: none; "
                                 "border-bottom: 1px solid %2; }")
                      .arg(QColor::fromRgba(text).name(),
                           QColor::fromRgba(getSubTextColor() ? getSubTextColor() : text).name())
                : QStringLiteral("QLineEdit { color: %1; background: white; border: 1px solid "
                                 "#9a9a9a; border-radius: 3px; }")
                      .arg(QColor::fromRgba(FfgColor && IsLightColor(FfgColor) ? 0xFF000000 : text)
                               .name()));
    for (SwitchImage *button : {plusButton, minButton})
        button->setPictureMargin(designOne ? qRound(10 * SF) : 0);
    m_buttonsPainted = false;
    styleShownViewControls();
}

// The plus/minus view's field and buttons take their look when they show: the field's font (an
// engine of its own to load) and the buttons' pictures cost a start that shows the slider.
void TorvixDimmerCell::styleShownViewControls()
{
    if (!valueedit->isHidden() && valueedit->font() != m_fieldFont)
        valueedit->setFont(m_fieldFont);
    if (!m_buttonsPainted && !(plusButton->isHidden() && minButton->isHidden())) {
        m_buttonsPainted = true;
        paintButton(plusButton, true, false);
        paintButton(minButton, false, false);
    }
}

void TorvixDimmerCell::paintButton(SwitchImage *button, bool plus, bool pressed)
{
    if (DesignOne()) {
        button->setBackground(pressed ? getButtonBGSelColor() : getButtonBGColor());
        button->setPicture(TLocalImages::imageNamedOfColor(
            QLatin1String(plus ? "design01iconplus" : "design01iconmin"),
            pressed ? getButtonFGSelColor() : getButtonFGColor()));
        return;
    }
    button->setBackground(0);
    const bool light = FfgColor && IsLightColor(FfgColor);
    const char *name = pressed ? (plus ? "plusbutton2" : "minbutton2")
                       : light ? (plus ? "plusw" : "minw")
                               : (plus ? "plusz" : "minz");
    button->setPicture(TLocalImages::getResourceImage(QLatin1String(name)));
}

void TorvixDimmerCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    if (!DesignOne())
        styleControls();
}

void TorvixDimmerCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e && !m_options.readOnly);
    slider->setEnabled(isEnabled);
    sliderCT->setEnabled(isEnabled);
    valueedit->setEnabled(isEnabled);
    styleSlider();
}

void TorvixDimmerCell::showNumberBeside(const SceneLevel &level, ArgbColor colour)
{
    m_numberBeside = true;
    m_numberLevel = level;
    m_numberColour = colour;
    percentageLabel->setTextColor(colour);
    showLevel(slider->value());
    placeControls();
}

void TorvixDimmerCell::showLevel(int level)
{
    const QString number = QString::number(level);
    // Setting a line edit's text lays it out again even when the text stays.
    if (valueedit->text() != number)
        valueedit->setText(number);
    percentageLabel->setText(levelText(m_numberLevel, level));
}

void TorvixDimmerCell::writeSceneLevel(int level)
{
    if (ISceneValue *value = sceneValue())
        value->setLevel(level);
}

// A brightness the user chose: with the slider, the plus and minus buttons, the value field
// or the popup.
void TorvixDimmerCell::onBrightnessMoved(int value)
{
    showLevel(value);
    writeSceneLevel(value);
    if (!isEnabled)
        return;
    userActive();
    if (m_pacing.maySend(PacingClockNow()))
        sendBrightness(value);
    m_pacing.changed();
    tickWhileAChangeWaits();
    if (pagecomponent)
        pagecomponent->setCurrentFValue(value);
}

void TorvixDimmerCell::sendBrightness(int level)
{
    if (pagecomponent)
        sendGroup(pagecomponent->sendgroup, QLatin1String(brightnessType), QString::number(level));
    m_pacing.sent(PacingClockNow());
    LastValueSend = level;
}

void TorvixDimmerCell::onTemperatureMoved(int position)
{
    if (!isEnabled)
        return;
    userActive();
    CTvalue = kelvinForPosition(position, m_options.ctMinK, m_options.ctMaxK);
    if (m_pacingCT.maySend(PacingClockNow()))
        sendTemperature();
    m_pacingCT.changed();
    tickWhileAChangeWaits();
    if (pagecomponent)
        pagecomponent->setCurrentIValue2(CTvalue);
    if (ISceneValue *value = sceneValue())
        value->setColourTemperature(CTvalue);
    updateCTbol();
}

void TorvixDimmerCell::sendTemperature()
{
    IKanzo *kanzo = Kanzo();
    if (pagecomponent && kanzo)
        kanzo->setValueForCID(QString::number(CTvalue), m_options.colorTempId, 1, this);
    m_pacingCT.sent(PacingClockNow());
    LastValueSendCT = CTvalue;
}

void TorvixDimmerCell::sendGroup(const QString &group, const QString &eis, const QString &value)
{
    if (group.isEmpty())
        return;
    if (IKanzo *kanzo = Kanzo())
        kanzo->setValueForGroup(group, eis, value, this);
}

void TorvixDimmerCell::onSliderTimer()
{
    if (isEnabled && isVis()) {
        const qint64 now = PacingClockNow();
        if (m_pacing.takeTrailing(now, brightness() != LastValueSend))
            sendBrightness(brightness());
        if (m_pacingCT.takeTrailing(now, CTvalue != LastValueSendCT))
            sendTemperature();
    }
    if (!m_pacing.pending() && !m_pacingCT.pending())
        slidertimer->stop();
}

void TorvixDimmerCell::tickWhileAChangeWaits()
{
    if (!slidertimer->isActive())
        slidertimer->start();
}

void TorvixDimmerCell::popupSliderChanged(int which, int value)
{
    if (which == 1) {
        setQuietly(slider, value);
        onBrightnessMoved(slider->value());
    } else if (which == 2) {
        setQuietly(sliderCT, value);
        onTemperatureMoved(sliderCT->value());
    }
}

void TorvixDimmerCell::SelectCell(QObject *)
{
    if (doNotSelectCell || !acceptTap())
        return;
    const DimmerTap tap = dimmerTap(m_options, {isEnabled, brightness(), prevvalue});
    switch (tap.kind) {
    case DimmerTap::Kind::Nothing:
        return;
    case DimmerTap::Kind::ShowPopup:
        showCTpopup();
        return;
    case DimmerTap::Kind::SwitchView:
        m_plusMinus = !m_plusMinus;
        placeControls();
        return;
    case DimmerTap::Kind::SetLevel:
    case DimmerTap::Kind::SetBit:
        break;
    }
    if (tap.remember)
        prevvalue = *tap.remember;
    // The level shows at once; only the tap's own telegram goes out.
    setQuietly(slider, tap.level);
    showLevel(tap.level);
    writeSceneLevel(tap.level);
    if (!pagecomponent)
        return;
    if (tap.kind == DimmerTap::Kind::SetLevel)
        sendGroup(pagecomponent->sendgroup, QLatin1String(brightnessType),
                  QString::number(tap.level));
    else
        sendGroup(m_options.bitGroup, QLatin1String(onOffType),
                  QLatin1String(tap.bitOn ? "1" : "0"));
    pagecomponent->setCurrentFValue(tap.level);
}

void TorvixDimmerCell::stepBy(int step)
{
    userActive();
    if (isEnabled)
        slider->setValue(std::clamp(slider->value() + step, 0, 100));
}

void TorvixDimmerCell::onEditChange(const QString &text)
{
    userActive();
    const std::optional<int> level = levelFromField(text);
    if (!level) {
        valueedit->clear();
        return;
    }
    valueedit->setText(QString::number(*level));
    percentageLabel->setText(levelText(m_numberLevel, *level));
    if (isEnabled)
        slider->setValue(*level);
}

void TorvixDimmerCell::processStatusString(const QString &group, const QString &value,
                                           const QString &ttype)
{
    TorvixBaseCell::processStatusString(group, value, ttype);
    takeStatus(group, value);
}

void TorvixDimmerCell::setValue(const QString &id, const QString &, const QString &value, int)
{
    takeStatus(id, value);
}

void TorvixDimmerCell::takeStatus(const QString &key, const QString &value)
{
    TorvixPageComponent *pc = pagecomponent;
    if (!pc || key.isEmpty() || value.isEmpty())
        return;
    const bool levelKey = key == pc->statusgroup;
    const bool colorTempKey =
        m_options.hasColorTemp && key == QString::number(m_options.colorTempId);
    // The walk up to the page only for a key of this row.
    if ((!levelKey && !colorTempKey) || !isVis())
        return;
    const qint64 now = PacingClockNow();
    TColorTempPopupForm *popup = popupIsMine() ? TColorTempPopupForm::existing() : nullptr;
    if (levelKey && m_pacing.showsStatus(now)) {
        const std::optional<double> level = levelFromStatus(value);
        if (!level)
            return;
        const int shown = int(std::lround(*level));
        setQuietly(slider, shown);
        showLevel(shown);
        m_pacing.settle();
        pc->setCurrentFValue(shown);
        if (popup)
            popup->setValue(1, shown);
    }
    if (colorTempKey && m_pacingCT.showsStatus(now)) {
        const double kelvin = StrToFloatSafe(value, std::nan(""));
        if (!std::isfinite(kelvin) || std::abs(kelvin) > 1e6)
            return;
        CTvalue = int(std::lround(kelvin));
        setQuietly(sliderCT, positionForKelvin(CTvalue, m_options.ctMinK, m_options.ctMaxK));
        m_pacingCT.settle();
        pc->setCurrentIValue2(CTvalue);
        if (popup)
            popup->setValue(2, sliderCT->value());
        updateCTbol();
    }
}

CellStatusKeys TorvixDimmerCell::statusKeys() const
{
    CellStatusKeys keys = statusGroupKeys();
    if (m_options.hasColorTemp)
        keys.status << QString::number(m_options.colorTempId);
    return keys;
}

void TorvixDimmerCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    IKanzo *kanzo = Kanzo();
    if (!kanzo || !pagecomponent)
        return;
    kanzo->getValueForGroup(pagecomponent->statusgroup, valueReplyTo(this), 0);
    if (m_options.hasColorTemp)
        kanzo->getValueForGroup(QString::number(m_options.colorTempId), valueReplyTo(this), 1);
}

void TorvixDimmerCell::setCTEnabled(int kelvin)
{
    CTvalue = kelvin;
    m_options.hasColorTemp = true;
    setQuietly(sliderCT, positionForKelvin(CTvalue, m_options.ctMinK, m_options.ctMaxK));
    updateCTbol();
    placeControls();
}

void TorvixDimmerCell::updateCTbol()
{
    CTbol->setColor(KelvinToColor(CTvalue, m_options.ctMinK, m_options.ctMaxK));
}

bool TorvixDimmerCell::popupIsMine() const
{
    const TColorTempPopupForm *popup = TColorTempPopupForm::existing();
    return popup && popup->parentCell() == this;
}

void TorvixDimmerCell::showCTpopup()
{
    ColorTempPopupBinding binding;
    binding.pc = pagecomponent;
    binding.title = leftLabel ? leftLabel->text() : QString();
    binding.parentCell = this;
    TColorTempPopupForm *popup = TColorTempPopupForm::open(binding);
    popup->setValue(1, brightness());
    popup->setValue(2, sliderCT->value());
}
