/*
 * Drives the thermostat popup through the compact rows that open it, with a test clock and
 * recorded gateway traffic in place of real time and a network. A test makes a row, feeds it a
 * base64 status, opens the popup with a tap and then sends mouse events to its ring or buttons.
 * Set point and mode changes wait on timers inside the popup, so the clock has to be advanced
 * before kanzo.writes holds them. The fixture's overlay hooks record which widgets were shown and
 * closed. The popup outlives the row it was opened for, so teardown detaches it from its
 * thermostat.
 */
#include "cells/TRTCPopupForm.h"
#include "cells/ThermostatButton.h"
#include "cells/ThermostatDial.h"
#include "cells/TorvixRTCSmallCell.h"
#include "core/OrvixBase.h"
#include "support/TestClock.h"
#include "support/Tickers.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/ToLabel.h"

#include <QLabel>
#include <QLocale>
#include <QTest>
#include <QtMath>

using namespace orvixtest;

namespace {

QString base64(const char *text)
{
    return QString::fromLatin1(QByteArray(text).toBase64());
}

// A point of the 250 × 250 ring at an angle (degrees clockwise from the positive x axis).
QPoint ringPoint(double degrees)
{
    // The radius of 110 is 0.88 of the ring's half width, inside the band that takes touches.
    // Rounding to whole pixels shifts the angle by less than half a degree, while 0.5 of set point
    // spans 12 degrees, so a set point on a half degree is read back exactly.
    const double a = qDegreesToRadians(degrees);
    return QPoint(qRound(125 + 110 * std::cos(a)), qRound(125 + 110 * std::sin(a)));
}

// The angle of a set point on the ring from 16 to 26.
double angleOf(double setPoint)
{
    // The track starts at 150 degrees and sweeps 240: a set point of 21 gives 150 + 240 * 5 / 10 =
    // 270, the top, and 23.5 gives 330. The range is fixed here, so this fits rows that keep the
    // default limits.
    return 150 + 240 * (setPoint - 16) / 10;
}

// Compact thermostat rows of design one and the one popup they open.
class RTCPopupTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        setDesign(1, 0, false, false);
        // The expected texts have a decimal point, so the test must not depend on the locale of
        // the machine.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // While this flag is true an opening shows the popup twice, which would upset the counts
        // of shown widgets.
        baseState().thermostatFirstShow = false;
        dialogHooks().overlayWindow = [this](QWidget *item, bool, bool, bool) {
            shown << item;
            current = item;
        };
        dialogHooks().closeOverlayWindow = [this](QWidget *item) {
            closed << item;
            // Closing some other widget must not clear the one that is showing now.
            if (current == item)
                current = nullptr;
        };
    }
    void TearDown() override
    {
        // Pending sends of the popup die with the test.
        if (TRTCPopupForm *popup = TRTCPopupForm::existing())
            popup->setPC(nullptr);
        QLocale::setDefault(QLocale::system());
        baseState().thermostatFirstShow = true;
        CellTest::TearDown();
    }

    // Makes a row for the thermostat whose number is in value, so the default "5" leads to groups
    // that begin with rtc5. A null status leaves the row as it is before the gateway has answered.
    TorvixRTCSmallCell *row(const QString &options, const char *status,
                            const QString &value = "5")
    {
        TorvixPageComponent *pc = node(QStringLiteral("rtc"), options);
        pc->value = value;
        auto *made = cell<TorvixRTCSmallCell>(pc);
        made->setExtra(options);
        if (status)
            made->setValue(QString(), QString(), base64(status), 0);
        return made;
    }
    // Opens the popup the way a user does, through the row's own selection. A second row opened
    // while the popup's content still lives gets the same popup object, so a pointer from an
    // earlier call stays usable.
    TRTCPopupForm *open(TorvixRTCSmallCell *cell)
    {
        tapLater();
        cell->SelectCell(cell);
        return TRTCPopupForm::existing();
    }
    // The groups in the order they were sent, so that comparing lists checks number, content and
    // order at once.
    QStringList groups() const
    {
        QStringList sent;
        for (const auto &w : kanzo.writes)
            sent << w.group;
        return sent;
    }
    // Presses at the first set point, moves over the following ones and releases at the last. A
    // single value gives a press and a release on the same spot without a move; the list must not
    // be empty, since its first and last elements are read unchecked.
    static void drag(TRTCPopupForm *popup, std::initializer_list<double> setPoints)
    {
        QWidget *ring = popup->CirclePanel;
        auto at = setPoints.begin();
        sendMouse(ring, QEvent::MouseButtonPress, ringPoint(angleOf(*at)));
        for (++at; at != setPoints.end(); ++at)
            sendMouse(ring, QEvent::MouseMove, ringPoint(angleOf(*at)));
        sendMouse(ring, QEvent::MouseButtonRelease, ringPoint(angleOf(*(setPoints.end() - 1))));
    }
    // The centre is worked out at the moment of the tap, because a mode button changes its size
    // when it becomes selected.
    static void tap(QWidget *w) { click(w, QPoint(w->width() / 2, w->height() / 2)); }

    QList<QWidget *> shown;
    QList<QWidget *> closed;
    QWidget *current = nullptr;
    TestClock clock;
};

TEST_F(RTCPopupTest, ATapOpensThePopupForTheRowsThermostat)
{
    TorvixRTCSmallCell *r = row(QStringLiteral("showCurrentTemp=1"),
                                "setPoint=21.5,currentTemp=20.26,iconState=0");
    TRTCPopupForm *popup = open(r);
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(shown, QList<QWidget *>{popup->ScrollBoxFix1});
    EXPECT_EQ(popup->parentCell(), r);
    EXPECT_EQ(popup->TitleLabel->text(), QStringLiteral("Kitchen"));
    EXPECT_EQ(popup->TempLabel2->text(), QString::fromUtf8("21.5°C"));
    EXPECT_EQ(popup->TempLabel1->text(), QString::fromUtf8("20.3°C"));
    EXPECT_FALSE(popup->CirclePanel->isHidden());
    // The fraction is (21.5 - 16) / (26 - 16) = 0.55 of the track.
    EXPECT_DOUBLE_EQ(popup->CirclePanel->fraction(), 0.55);
    EXPECT_EQ(popup->ScrollBoxFix1->preferedHeight, 505);
    EXPECT_EQ(r->valLabel->text(), QString::fromUtf8("21.5 °C"));
    EXPECT_EQ(r->valLabel2->text(), QString::fromUtf8("20.3 °C"));
    EXPECT_FALSE(r->valLabel2->isHidden());
}

TEST_F(RTCPopupTest, TheFirstOpeningOfARunShowsThePopupTwice)
{
    baseState().thermostatFirstShow = true;
    TorvixRTCSmallCell *r = row(QString(), "setPoint=21,iconState=0");
    TRTCPopupForm *popup = open(r);
    // The first opening makes two shows and one close of the same content and clears the flag; the
    // next opening adds a single show, which makes three.
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(closed, QList<QWidget *>{popup->ScrollBoxFix1});
    EXPECT_FALSE(baseState().thermostatFirstShow);
    open(r);
    EXPECT_EQ(shown.size(), 3);
}

// The set point is sent once the ring rested 700 ms, as whole steps from the gateway's.
TEST_F(RTCPopupTest, DragsOnTheRingSendTheirStepsAfterAQuietSpell)
{
    struct Case
    {
        const char *options;
        std::initializer_list<double> drag;
        QStringList sent;
    };
    // The parts are the thermostat's number, command 4 for the set point and the direction of one
    // step. A larger change is sent as several equal groups: 21 to 23.5 at the default step of 0.5
    // is five of them.
    const QString up = QStringLiteral("rtc5,4,1,0.0");
    const QString down = QStringLiteral("rtc5,4,-1,0.0");
    const Case cases[] = {
        {"", {21.0, 22.0, 23.5}, {up, up, up, up, up}},
        {"stepSize=1", {21.0, 23.5}, {up, up}},
        {"", {21.0, 19.0}, {down, down, down, down}},
        {"", {21.0}, {}},
        {"stepSize=0.3", {21.0, 21.5}, {up}}, // 0.5 is one step of 0.3 and a part
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        kanzo.writes.clear();
        TorvixRTCSmallCell *r = row(QString::fromLatin1(c.options), "setPoint=21,iconState=0");
        TRTCPopupForm *popup = open(r);
        drag(popup, c.drag);
        // The popup takes over the chosen set point at once, before anything has been sent.
        EXPECT_DOUBLE_EQ(popup->status().setPoint, *(c.drag.end() - 1));
        // Checks both sides of the delay: nothing has gone out at 700 ms, and everything has by
        // 1000 ms.
        clock.advance(700);
        EXPECT_TRUE(kanzo.writes.isEmpty()) << "not before 700 ms of quiet";
        clock.advance(300);
        EXPECT_EQ(groups(), c.sent);
        // Deleting the row detaches the popup, so the next case starts with a row and a popup
        // state of its own.
        delete r;
    }
}

TEST_F(RTCPopupTest, ModeTapsAreGatheredAndTheStatusOnItsWayIsDropped)
{
    TorvixRTCSmallCell *r =
        row(QStringLiteral("OFFbutton=1,ECObutton=1"), "setPoint=21,iconState=0");
    TRTCPopupForm *popup = open(r);
    EXPECT_EQ(tickersFasterThan(*popup, 1000), QStringList()) << "open, nothing to send yet";
    tap(popup->modeButtons[0]);
    EXPECT_TRUE(popup->CirclePanel->isHidden()) << "off shows at once";
    clock.advance(300);
    tap(popup->modeButtons[1]);
    // This arrives between the tap and the send, so it still describes the old mode; applying it
    // would make the display jump back to state 0.
    r->setValue(QString(), QString(), base64("iconState=0"), 0);
    EXPECT_EQ(popup->status().iconState, 5) << "the status on its way is dropped";
    clock.advance(1000);
    // Two mode taps 300 ms apart end in one command, that of the last button; the off command is
    // not sent.
    EXPECT_EQ(groups(), QStringList{"rtc5,2,0,0.0"});
    EXPECT_EQ(tickersFasterThan(*popup, 1000), QStringList()) << "nothing left to send";
    r->setValue(QString(), QString(), base64("iconState=5,setPoint=17"), 0);
    EXPECT_DOUBLE_EQ(popup->status().setPoint, 17) << "the next one is applied";
}

TEST_F(RTCPopupTest, HvacButtonsSendTheModeAndFanButtonsTheSpeed)
{
    TorvixRTCSmallCell *r = row(QStringLiteral("hvaccontrol=1,HVAC1button=1,HVAC3button=1,"
                                               "HVAC5button=1,FANbutton=1,heatfan=1,"
                                               "canManualHeatCoolChange=1"),
                                "setPoint=21,iconState=0,HVACcontrolMode=1,heatCoolState=1,"
                                "currentFanSpeed=2,setFanSpeed=-1");
    TRTCPopupForm *popup = open(r);
    EXPECT_EQ(popup->ScrollBoxFix1->preferedHeight, 635);
    EXPECT_EQ(popup->FanLabel->text(), QStringLiteral("2 / AUTO"));
    EXPECT_FALSE(popup->FanPanel->isHidden());
    // Mode 1 belongs to the third HVAC button. With three buttons in the row they keep the full
    // size of 80, and the selected one is a quarter larger: 80 + 20.
    EXPECT_EQ(popup->modeButtons[2]->width(), 100) << "heat is selected";
    tap(popup->FanButton2);
    tap(popup->FanButton1);
    tap(popup->HeatCoolImage);
    tap(popup->modeButtons[4]);
    clock.advance(1000);
    // Fan speed goes out as command 7 with the direction, the heat and cool switch as command 6
    // with -1 because the state was 1, and the fifth HVAC button as command 99 with mode 14.
    EXPECT_EQ(groups(),
              (QStringList{"rtc5,7,1,0.0", "rtc5,7,-1,0.0", "rtc5,6,-1,0.0", "rtc5,99,14,0.0"}));
}

TEST_F(RTCPopupTest, AThermostatThatCannotBeOperatedShowsItsStateAndSendsNothing)
{
    TorvixRTCSmallCell *r = row(QStringLiteral("OFFbutton=1,FANbutton=1,heatfan=1"),
                                "canOperate=0,setPoint=21,iconState=0");
    TRTCPopupForm *popup = open(r);
    EXPECT_TRUE(popup->CirclePanel->isHidden());
    EXPECT_FALSE(popup->StateIcon->isHidden());
    // The events are sent straight to the hidden ring, so this checks that the popup itself
    // refuses the input and does not rely on hiding its controls.
    drag(popup, {21.0, 23.0});
    tap(popup->modeButtons[0]);
    tap(popup->FanButton2);
    clock.advance(1100);
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(RTCPopupTest, StatusesReachThePopupOnlyFromItsOwnRow)
{
    TorvixRTCSmallCell *kitchen = row(QString(), "setPoint=21,iconState=0");
    TorvixRTCSmallCell *hall = row(QString(), "setPoint=18,iconState=0", QStringLiteral("6"));
    TRTCPopupForm *popup = open(kitchen);
    // The hall row belongs to thermostat 6 while the popup shows thermostat 5, so 25 must not
    // appear there.
    hall->setValue(QString(), QString(), base64("setPoint=25"), 0);
    EXPECT_DOUBLE_EQ(popup->status().setPoint, 21);
    kitchen->setValue(QString(), QString(), base64("setPoint=22"), 0);
    EXPECT_DOUBLE_EQ(popup->status().setPoint, 22);

    // A row without a status yet shows nothing of the previous thermostat.
    TorvixRTCSmallCell *fresh = row(QString(), nullptr, QStringLiteral("7"));
    open(fresh);
    EXPECT_EQ(popup->TempLabel2->text(), QString::fromUtf8("-°C"));
    drag(popup, {21.0, 23.0});
    clock.advance(1100);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "no steps counted from an unknown set point";
}

TEST_F(RTCPopupTest, ARowThatGoesLetsGoOfThePopupOnlyWhenItIsItsOwn)
{
    TorvixRTCSmallCell *kitchen = row(QString(), "setPoint=21,iconState=0");
    TorvixRTCSmallCell *hall = row(QString(), "setPoint=18,iconState=0", QStringLiteral("6"));
    TRTCPopupForm *popup = open(kitchen);
    // The popup is open for the kitchen, so the end of another row must neither detach nor close
    // it.
    delete hall;
    EXPECT_EQ(popup->parentCell(), kitchen);
    EXPECT_TRUE(closed.isEmpty());

    drag(popup, {21.0, 22.0});
    delete kitchen;
    EXPECT_EQ(popup->parentCell(), nullptr);
    EXPECT_EQ(closed, QList<QWidget *>{popup->ScrollBoxFix1});
    // The change made before the row went is still sent; nothing asks the row to refresh.
    clock.advance(1000);
    // From 21 to 22 are two steps of 0.5. The popup has to know the thermostat's number without
    // the row, which is already deleted.
    EXPECT_EQ(kanzo.writes.size(), 2);
    kanzo.reads.clear();
    clock.advance(700);
    EXPECT_TRUE(kanzo.reads.isEmpty());
}

// A main window destroyed while it shows the popup takes the popup's content with it.
TEST_F(RTCPopupTest, ThePopupIsMadeAgainWhenItsContentWentWithAWindow)
{
    TorvixRTCSmallCell *r = row(QString(), "setPoint=21,iconState=0");
    TRTCPopupForm *popup = open(r);
    auto *window = new QWidget;
    // The new parent owns the content, so deleting the window deletes it too. From here the test
    // goes through existing() and leaves the old pointer alone.
    popup->ScrollBoxFix1->setParent(window);
    delete window;
    EXPECT_EQ(TRTCPopupForm::existing(), nullptr);
    clock.advance(600); // the delayed repaints of the first opening find nothing
    TRTCPopupForm *again = open(r);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->parentCell(), r);
    EXPECT_EQ(again->TempLabel2->text(), QString::fromUtf8("21.0°C"));
}

TEST_F(RTCPopupTest, CompactRowPicturesAndLayout)
{
    TorvixRTCSmallCell *plain = row(QStringLiteral("noMode=1"), "setPoint=21,iconState=0");
    EXPECT_TRUE(plain->mainImage->isHidden());
    EXPECT_TRUE(plain->valLabel2->isHidden());
    // With the room temperature hidden, the set point stands alone and is centred vertically in
    // the row.
    EXPECT_EQ(plain->valLabel->y(), (qRound(plain->innerHeight) - plain->valLabel->height()) / 2);
    TRTCPopupForm *popup = open(plain);
    EXPECT_EQ(popup->ScrollBoxFix1->preferedHeight, 385);
    EXPECT_TRUE(popup->ButtonsPanel->isHidden());

    // State 3 shows a picture; the set point appears beside it only because of showTempSA=1, as
    // the row without that option shows below.
    TorvixRTCSmallCell *state = row(QStringLiteral("showTempSA=1"), "setPoint=21,iconState=3");
    EXPECT_FALSE(state->mainImage->isHidden());
    EXPECT_FALSE(state->valLabel->isHidden());
    TorvixRTCSmallCell *bare = row(QString(), "setPoint=21,iconState=3");
    EXPECT_TRUE(bare->valLabel->isHidden());
    // The caption ends before the values.
    EXPECT_LE(bare->leftLabel->geometry().right(), bare->valLabel->mapTo(bare, QPoint()).x());
}

} // namespace
