/*
 * Draws and operates a thermostat row from its options (m_options) and the last reported status
 * (m_status). UpdateRTC is where it all meets: it resets the button faces, lets showPictureState
 * or showRegulating choose what is visible, paints the buttons and lays out last, because doLayout
 * reads which children are hidden. Taps arrive in controlTapped, which toggles the fan panel or
 * sends a command. A command does not change m_status; the new state comes back through setValue
 * and setRTCstatus. The open fan panel depends on showfanpanel and lastManualSend, and Tick closes
 * it.
 */
#include "cells/TorvixRTCCell.h"

#include "cells/ThermostatButton.h"
#include "core/DelayedCalls.h"
#include "core/Localisation.h"
#include "core/ProgramClock.h"
#include "core/TapDebounce.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

#include <QMouseEvent>
#include <QPointer>

namespace {

// Counted from lastManualSend, which each control tap on an enabled row renews, so working with
// plus and minus keeps the panel open.
constexpr qint64 fanPanelOpenMs = 10000;
constexpr ArgbColor greyPicture = 0xcc4d4d4d;
constexpr ArgbColor lightSecondLine = 0xccb3b3b3;
// Pictures on the light button face are dark, on the dark and coloured faces white.
constexpr ArgbColor onLightFace = 0xff3c3f4a;
constexpr ArgbColor onDarkFace = 0xffffffff;
const QString lightFace = QStringLiteral("KnL0");
const QString selectedFace = QStringLiteral("KnD1");

// A caption or value line that reports a click (a plain label lets clicks through).
class TapLabel : public ToLabel
{
public:
    explicit TapLabel(QWidget *parent, std::function<void()> tapped)
        : ToLabel(parent)
        , m_tapped(std::move(tapped))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents, false);
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { m_click.press(event); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_click.release(event, rect()))
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
    ClickTracker m_click;
};

// A negative speed has no number to show: 3 gives "3", -1 gives "-".
QString fanSpeed(int speed)
{
    return speed >= 0 ? QString::number(speed) : QStringLiteral("-");
}

void place(QWidget *w, qreal x, qreal y, qreal width, qreal height)
{
    w->setGeometry(qRound(x), qRound(y), qRound(width), qRound(height));
}

} // namespace

TorvixRTCCell::TorvixRTCCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
    , minButton(new ImageControl(this))
    , plusButton(new ImageControl(this))
    , topLabel(new TapLabel(this, [this] { controlTapped(Tap::FanToggle); }))
    , valLabel(new ToLabel(this))
    , valLabel2(new TapLabel(this, [this] { controlTapped(Tap::FanToggle); }))
    , mainImage(new ImageControl(this))
    , fanImage1(new ImageControl(this))
    , fanImage2(new ImageControl(this))
    , buttonsPanel(new QWidget(this))
    , ticktimer(new ClockTimer(this))
{
    minButton->setBitmap(TLocalImages::getResourceImage(QStringLiteral("minz")));
    plusButton->setBitmap(TLocalImages::getResourceImage(QStringLiteral("plusz")));
    connect(minButton, &ImageControl::clicked, this,
            [this] { controlTapped(Tap::Control, RtcCellControl::Minus); });
    connect(plusButton, &ImageControl::clicked, this,
            [this] { controlTapped(Tap::Control, RtcCellControl::Plus); });
    connect(fanImage2, &ImageControl::clicked, this, [this] { controlTapped(Tap::FanToggle); });

    topLabel->setFont(FS);
    topLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    topLabel->setText(pc ? pc->Name : QString());
    QFont big = FS;
    big.setPointSizeF(FS.pointSizeF() * 1.13);
    valLabel->setFont(big);
    valLabel->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    QFont small = big;
    small.setPointSizeF(big.pointSizeF() * 0.7);
    valLabel2->setFont(small);
    valLabel2->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    valLabel2->hide();
    // topLabel and valLabel take the place of the base's two labels, which stay hidden.
    if (leftLabel)
        leftLabel->hide();
    if (rightLabel)
        rightLabel->hide();

    // These two pictures have no click of their own, so presses on them go to whatever lies
    // beneath.
    for (ImageControl *picture : {mainImage, fanImage1})
        picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    fanImage1->setBitmap(TLocalImages::getResourceImage(QStringLiteral("rtc001")));
    fanImage1->hide();
    fanImage2->hide();

    for (size_t n = 0; n < buttons.size(); ++n) {
        auto *button = new ThermostatButton(buttonsPanel);
        button->setMargins(6, 10);
        // Index 0 becomes Button1 and index 5 the control five places on, so the button values of
        // RtcCellControl must stay consecutive and in order.
        button->onClick = [this, n] {
            controlTapped(Tap::Control, RtcCellControl(int(RtcCellControl::Button1) + int(n)));
        };
        buttons[n] = button;
        m_buttonBackground[n] = lightFace;
    }
    m_buttonPicture = {QStringLiteral("rtc008"), QStringLiteral("im474"),
                       QStringLiteral("rtc002"), QStringLiteral("im476"),
                       QStringLiteral("rtc004"), QStringLiteral("rtc004")};

    // The status kept by the component fills m_status before the first reply; a text of one
    // character or none is passed over. Nothing is drawn yet, which waits for the next UpdateRTC,
    // for example from setExtra.
    if (pc && pc->FSValue1.size() > 1)
        applyThermostatStatus(m_status, pc->FSValue1);
    // Ticks only while the fan panel is open, to close it.
    ticktimer->setInterval(250);
    connect(ticktimer, &ClockTimer::timeout, this, &TorvixRTCCell::Tick);
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

TorvixRTCCell::~TorvixRTCCell()
{
    ticktimer->stop();
}

ArgbColor TorvixRTCCell::textColour() const
{
    // A foreground of 0 means no colour has been set, and black is used.
    return FfgColor ? FfgColor : 0xff000000;
}

void TorvixRTCCell::setFGColor(ArgbColor c)
{
    TorvixBaseCell::setFGColor(c);
    topLabel->setTextColor(c);
    valLabel->setTextColor(c);
    fanImage1->setBitmap(TLocalImages::imageNamedOfColor(QStringLiteral("rtc001"), c));
    const bool light = IsLightColor(c);
    minButton->setBitmap(
        TLocalImages::getResourceImage(light ? QStringLiteral("minw") : QStringLiteral("minz")));
    plusButton->setBitmap(
        TLocalImages::getResourceImage(light ? QStringLiteral("plusw") : QStringLiteral("plusz")));
    valLabel2->setTextColor(light ? lightSecondLine : greyPicture);
    fanImage2->setBitmap(TLocalImages::imageNamedOfColor(QStringLiteral("rtc001"),
                                                         light ? lightSecondLine : greyPicture));
    // The caption was given the plain colour above, so its enabled or disabled look has to be
    // applied again.
    if (pagecomponent)
        setEnabledChanged(pagecomponent->isEnabled());
    UpdateRTC();
}

void TorvixRTCCell::setEnabledChanged(bool e)
{
    TorvixBaseCell::setEnabledChanged(e);
    if (FfgColor != 0)
        topLabel->setTextColor(enabledLook(FfgColor));
}

void TorvixRTCCell::setExtra(const QString &s)
{
    TorvixBaseCell::setExtra(s);
    m_options = readThermostatOptions(s);
    // The strip at the bottom that doLayout keeps free when it centres minus and plus.
    if (m_options.showFanIcon)
        m_buttonBottom = m_options.showMode ? 47 : 7;
    else
        m_buttonBottom = m_options.showMode ? 37 : 2;
    std::array<bool, 6> shown{};
    if (m_options.HVACcontrol) {
        shown = m_options.showHVACB;
        // hvacPicture counts the buttons from 1, the array from 0.
        for (int n = 1; n <= 6; ++n)
            m_buttonPicture[size_t(n - 1)] = hvacPicture(n);
    } else {
        // Outside HVAC control the third button is shown whatever the options say, and the sixth
        // is not shown.
        shown = {m_options.showOnOffIcon, m_options.showEcoIcon, true,
                 m_options.showAwayIcon,  m_options.showBPIcon,  false};
        // The third picture is only a starting value: showRegulating replaces it with the one for
        // the heat or cool state.
        m_buttonPicture = {QStringLiteral("rtc008"),
                           m_options.showEcoType == 2 ? QStringLiteral("im226")
                                                      : QStringLiteral("im474"),
                           QStringLiteral("rtc002"),
                           QStringLiteral("im476"),
                           QStringLiteral("rtc004"),
                           QString()};
    }
    for (size_t n = 0; n < buttons.size(); ++n)
        buttons[n]->setVisible(shown[n]);
    fanImage2->setBitmap(TLocalImages::imageNamedOfColor(
        QStringLiteral("rtc001"), IsLightColor(FfgColor) ? lightSecondLine : greyPicture));
    UpdateRTC();
}

void TorvixRTCCell::doLayout(QObject *Sender)
{
    // The height is set first because everything below is measured from it.
    setCellHeight(130 * SF);
    innerHeight = height();
    TorvixBaseCell::doLayout(Sender);
    const qreal W = width();
    const qreal H = height();
    const qreal gsf = getUiScale();
    const bool modes = m_options.showMode;

    const qreal button = 30 * SF;
    const qreal bandTop = 8;
    const qreal bandBottom = H - m_buttonBottom;
    // At SF 1 with height 130 and m_buttonBottom 37, the band runs from 8 to 93 and a 30 high
    // button sits at 35.5. In a band shorter than the button, qMax holds it at the top.
    const qreal buttonY = bandTop + qMax<qreal>(0, (bandBottom - bandTop - button) / 2);
    place(minButton, 10, buttonY, button, button);
    place(plusButton, W - 10 - button, buttonY, button, button);

    // The caption ends before the pictures and the fan line in the middle.
    const bool middleTaken = !mainImage->isHidden();
    place(topLabel, 15, 2, middleTaken ? W / 2 - 27.5 * SF - 10 : W - 30,
          qMax<qreal>(20 * SF, topLabel->fontMetrics().height()));
    const qreal image = 55 * SF;
    // With either temperature option set the picture moves to the right, leaving the middle to the
    // value line; otherwise it is centred.
    place(mainImage, m_options.showTempCA || m_options.showTempSA ? W - 75 * SF : W / 2 - image / 2,
          H - 110 * SF, image, image);
    // The lines stand one above the other between the caption and the mode buttons: each at
    // its usual place where the fonts leave room, else moved down below the line above it,
    // never into the buttons or over the caption. A narrow row gives the lines all the room
    // between minus and plus.
    const qreal lineLeft = qMin(0.2 * W, 10 + button + 5);
    // At SF 1 the lines start at 45 in rows at least 225 wide. In a row 200 wide they start at 40
    // and are 120 wide.
    const qreal lineWidth = W - 2 * lineLeft;
    const qreal rowHeight = 50 * SF;
    const qreal linesBottom = modes ? H - rowHeight : H;
    const qreal valueHeight = qMax(20 * gsf, qreal(valLabel->fontMetrics().height()));
    qreal valueTop = qMin(H - (modes ? 60 : 20) * SF, linesBottom) - valueHeight;
    qreal fanLineBottom = valueTop;
    // isHidden reports only whether the label itself was hidden. isVisible would also be false
    // while the row is not on screen, and the fan line would then be left out of the layout.
    if (!valLabel2->isHidden()) {
        const qreal fan = 25 * SF;
        const qreal fanLine = std::max(
            {16 * gsf, qreal(valLabel2->fontMetrics().height()), fanImage2->isHidden() ? 0 : fan});
        const qreal captionBottom = topLabel->y() + topLabel->height();
        const qreal fanTop =
            qMax(qMin(H - (modes ? 100 : 60) * SF, valueTop) - fanLine, captionBottom);
        place(valLabel2, lineLeft, fanTop, lineWidth, fanLine);
        place(fanImage2, W / 2 - fan / 2, fanTop + (fanLine - fan) / 2, fan, fan);
        fanLineBottom = valLabel2->y() + valLabel2->height();
        // With larger fonts the fan line can reach below the value line's usual top: 40 high, it
        // would end at 62 and push the value line there.
        valueTop = qMax(valueTop, fanLineBottom);
    }
    place(valLabel, lineLeft, valueTop, lineWidth, valueHeight);
    // The open fan panel's picture beside the speed on the value line, as large as the room
    // under the fan line allows.
    const qreal bigFan = qMin(40 * SF, linesBottom - fanLineBottom);
    const qreal centred = valueTop + (valueHeight - bigFan) / 2;
    // bigFan is at most the room between the two bounds, so the upper bound does not fall below
    // the lower one. With a fan line from 22 to 38 and the lines ending at 80, the picture is 40
    // high and sits at 40.
    place(fanImage1, W / 2, qBound(fanLineBottom, centred, linesBottom - bigFan), bigFan, bigFan);

    buttonsPanel->setVisible(modes);
    place(buttonsPanel, 0, H - rowHeight, W, rowHeight);
    int count = 0;
    // Hidden buttons take no share of the width. The division below is reached only for a shown
    // button, so count is at least 1 there.
    for (ThermostatButton *b : buttons)
        count += b->isHidden() ? 0 : 1;
    qreal x = 0;
    for (ThermostatButton *b : buttons) {
        if (b->isHidden())
            continue;
        place(b, x, 0, W / count, rowHeight);
        // x adds up the exact width and is rounded only when placed, so rounding errors do not
        // accumulate: five buttons in 333 start at 0, 67, 133, 200 and 266.
        x += W / count;
    }
}

void TorvixRTCCell::RefreshValues()
{
    TorvixBaseCell::RefreshValues();
    requestThermostatStatus(this);
}

void TorvixRTCCell::setValue(const QString &, const QString &, const QString &value, int)
{
    const std::optional<QString> text = takeThermostatStatus(this, value);
    if (!text)
        return;
    setRTCstatus(*text);
}

void TorvixRTCCell::setRTCstatus(const QString &s)
{
    // applyThermostatStatus changes m_status in place, so the comparison needs a copy taken
    // beforehand.
    const ThermostatStatus shown = m_status;
    applyThermostatStatus(m_status, s);
    // Each value refresh brings the status again: the row is drawn anew when it changed.
    if (m_status != shown)
        UpdateRTC();
}

void TorvixRTCCell::UpdateRTC()
{
    // Both fan pictures start hidden; showRegulating brings back the one it needs, and a picture
    // state leaves them hidden.
    fanImage1->hide();
    fanImage2->hide();
    m_buttonBackground.fill(lightFace);
    showcurfan = m_options.showFanIcon && fanApplies(m_options, m_status.heatCoolState);
    const TemperatureTexts texts = temperatureTexts(m_status, cellUnitText(m_options));
    if (m_status.iconState != 0)
        showPictureState(texts);
    else
        showRegulating(texts);
    if (m_options.HVACcontrol) {
        // Button 3 is left out because showRegulating sets its face itself.
        for (int n : {1, 2, 4, 5, 6}) {
            if (hvacButtonOfMode(m_status.HVACcontrol_v) == n)
                m_buttonBackground[size_t(n - 1)] = selectedFace;
        }
    }
    paintButtons();
    doLayout(this);
}

void TorvixRTCCell::showPictureState(const TemperatureTexts &texts)
{
    mainImage->show();
    for (QWidget *w : {static_cast<QWidget *>(minButton), static_cast<QWidget *>(plusButton),
                       static_cast<QWidget *>(valLabel), static_cast<QWidget *>(valLabel2)})
        w->hide();
    // The value line was hidden with the others above and returns only when the set point is
    // wanted beside the picture.
    if (m_options.showTempSA) {
        valLabel->setText(m_options.showCurrentTemp && m_options.showTempCA
                              ? texts.room + QStringLiteral(" / ") + texts.setPoint
                              : texts.setPoint);
        valLabel->show();
    }
    mainImage->setBitmap(TLocalImages::imageNamedOfColor(
        cellStatePicture(m_status.iconState, m_options.showEcoType), textColour()));
    // The result counts from 1 and 0 means no button: 2 marks the face at index 1.
    if (const int highlighted = cellHighlightedButton(m_status.iconState))
        m_buttonBackground[size_t(highlighted - 1)] = selectedFace;
}

void TorvixRTCCell::showRegulating(const TemperatureTexts &texts)
{
    mainImage->hide();
    minButton->setVisible(m_status.canOperate);
    plusButton->setVisible(m_status.canOperate);
    // The time limit is tested here too, because a redraw can come between the deadline and the
    // next tick.
    if (showfanpanel && TapClockNow() - lastManualSend > fanPanelOpenMs)
        showfanpanel = false;
    // The panel also closes when the fan no longer applies, for example after a change of the heat
    // or cool state.
    if (!showcurfan)
        showfanpanel = false;
    const QString temperature = m_options.showCurrentTemp
                                    ? texts.room + QStringLiteral(" / ") + texts.setPoint
                                    : texts.setPoint;
    valLabel->show();
    valLabel2->setVisible(m_options.showFanIcon && showcurfan);
    // With the panel open the two lines swap roles: the temperature moves to the small upper line
    // and the set fan speed takes the large one.
    if (showfanpanel) {
        valLabel2->setText(temperature);
        fanImage1->show();
        // Speed 3 reads "3", -1 reads as the translated AUTO and any other negative speed "-". The
        // trailing blanks are room for fanImage1, which starts at the middle of the row.
        valLabel->setText((m_status.setFanSpeed >= 0    ? QString::number(m_status.setFanSpeed)
                           : m_status.setFanSpeed == -1 ? Translate(QStringLiteral("AUTO"))
                                                        : QStringLiteral("-")) +
                          QString(15, QLatin1Char(' ')));
    } else {
        valLabel->setText(temperature);
        fanImage2->setVisible(showcurfan);
        // The blanks are room for fanImage2 in the middle of the line. In automatic mode the speed
        // stands before them and AUTO after them, with six blanks in front as a counterweight.
        const QString now = fanSpeed(m_status.currentFanSpeed) + QString(12, QLatin1Char(' '));
        valLabel2->setText(m_status.setFanSpeed == -1
                               ? QString(6, QLatin1Char(' ')) + now + QLatin1Char(' ') +
                                     Translate(QStringLiteral("AUTO"))
                               : now);
    }
    if (m_options.HVACcontrol) {
        m_buttonPicture[2] = hvacPicture(3);
        // Mode 1 belongs to the third button, the one UpdateRTC passes over.
        m_buttonBackground[2] = m_status.HVACcontrol_v == 1 ? selectedFace : lightFace;
    } else {
        const ButtonFace face = cellHeatCoolFace(m_status.heatCoolState);
        m_buttonPicture[2] = face.picture;
        m_buttonBackground[2] = face.background;
    }
}

// The pictures take the colour that stands out on their face; grey while the thermostat
// cannot be operated.
void TorvixRTCCell::paintButtons()
{
    for (size_t n = 0; n < buttons.size(); ++n) {
        const QString &face = m_buttonBackground[n];
        // The sixth button, index 5, is not greyed and keeps the colour that suits its face.
        const bool grey = !m_status.canOperate && n < 5;
        const ArgbColor colour = grey ? greyPicture : face == lightFace ? onLightFace : onDarkFace;
        buttons[n]->setBackgroundPicture(TLocalImages::getResourceImage(face));
        buttons[n]->setPicture(TLocalImages::imageNamedOfColor(m_buttonPicture[n], colour));
    }
}

void TorvixRTCCell::controlTapped(Tap kind, RtcCellControl control)
{
    if (!isEnabled)
        return;
    // Set before the tap is handled, so a panel opened by this tap gets its full ten seconds.
    lastManualSend = TapClockNow();
    // The row may be gone when userActive returns, so the guard is tested before any member is
    // used again.
    const QPointer<TorvixRTCCell> alive(this);
    userActive();
    if (!alive)
        return;
    if (kind == Tap::FanToggle) {
        // The fan line is hidden in a picture state and when the fan does not apply; the panel
        // cannot be toggled then.
        if (m_options.showFanIcon && !valLabel2->isHidden())
            showfanpanel = !showfanpanel;
        if (showfanpanel)
            ticktimer->start();
        UpdateRTC();
        return;
    }
    if (!m_status.canOperate)
        return;
    // cellCommand gets the control and this snapshot and nothing else of the row, so a new
    // condition has to be added to RtcCellState.
    const RtcCellState state{showfanpanel, m_options.HVACcontrol, m_status.iconState,
                             m_options.canManualHeatCoolChange, m_status.heatCoolState};
    const std::optional<ThermostatCommand> command = cellCommand(control, state);
    const std::optional<int> id = pagecomponent ? thermostatId(pagecomponent->value) : std::nullopt;
    // A control without a command in this state, or a component without a thermostat id, sends
    // nothing.
    if (command && id)
        sendThermostatCommand(*id, *command, this);
    // The status is asked for twice, so a change that comes too late for the request at 200 ms can
    // still be seen at 700 ms. Both requests run even when no command was sent.
    for (int ms : {200, 700})
        RunDelayed(
            this, [this] { RefreshValues(); }, ms);
}

void TorvixRTCCell::Tick()
{
    if (showfanpanel && TapClockNow() - lastManualSend > fanPanelOpenMs) {
        showfanpanel = false;
        UpdateRTC();
    }
    // Also ends the timer after the panel was closed elsewhere, by a second tap or by
    // showRegulating.
    if (!showfanpanel)
        ticktimer->stop();
}
