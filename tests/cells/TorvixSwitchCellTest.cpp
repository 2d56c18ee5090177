/*
 * Drives switch rows through option strings, pushed status values, taps and mouse events, and
 * checks both what the row shows and what it writes to the fake gateway. Rows come from one helper
 * that gives them status group 1/1/1 and send group 1/1/2, so a write on another group stands out
 * at once. Values are cached by status group outside the rows, which is why a test with several
 * rows clears the store when the next one has to start without a reading. The rows' own timing
 * runs on a test clock moved by hand, while the toolkit's gestures are waited for separately.
 */
#include "cells/TorvixSwitchCell.h"
#include "cells/SwitchImage.h"
#include "cells/ToggleSwitch.h"
#include "core/StatusStore.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"

#include <QSlider>
#include <QTapAndHoldGesture>
#include <QTimer>

using namespace orvixtest;

namespace {

class SwitchCellTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        // The rows here share status group 1/1/1, so a value left in the store would decide how
        // the next test's first row starts.
        statusStore() = StatusStore();
        // Collects the widgets handed to the overlay hook: a test sees from the list that a tap
        // opened a popup and, from an empty list, that it switched instead.
        dialogHooks().overlayWindow = [this](QWidget *item, bool, bool, bool) { overlays << item; };
    }
    void TearDown() override
    {
        // The store outlives the fixture, so it is emptied here as well, for tests that run later
        // and do not clear it themselves.
        statusStore() = StatusStore();
        CellTest::TearDown();
    }

    // A switch row on the page as the list cell factory makes it: caption, then options.
    TorvixSwitchCell *row(const QString &options)
    {
        // The groups are set before the cell is made, because the row picks up the cached value of
        // its status group while it is being built.
        TorvixPageComponent *pc = node(QStringLiteral("switch"), options);
        pc->statusgroup = QStringLiteral("1/1/1");
        pc->sendgroup = QStringLiteral("1/1/2");
        auto *made = cell<TorvixSwitchCell>(pc);
        made->leftLabel->setText(pc->Name);
        // Look, inversion and the extra groups follow from the options; calling this again on a
        // finished row changes its look, as the last test does.
        made->setExtra(options);
        return made;
    }
    // Selects the row directly, without mouse events. Tests about pressing and holding send the
    // press and the release themselves.
    static void tap(TorvixSwitchCell *r)
    {
        tapLater();
        r->SelectCell(r);
    }
    // A press followed by a release with no clock step between them is a short press, since the
    // row measures the hold on the test clock.
    static void press(QWidget *button) { sendMouse(button, QEvent::MouseButtonPress, {5, 5}); }
    static void release(QWidget *button) { sendMouse(button, QEvent::MouseButtonRelease, {5, 5}); }
    // Tells whether a press is being timed, without access to the row's private members: it looks
    // for a running timer anywhere below the row. A timer that ran in a resting row would make
    // this true as well and break the tests that use it.
    static bool movePending(TorvixSwitchCell *r)
    {
        const auto timers = r->findChildren<ClockTimer *>();
        return std::any_of(timers.begin(), timers.end(),
                           [](ClockTimer *t) { return t->isActive(); });
    }
    // "group type value" of every group write.
    QStringList writes() const
    {
        // Kept in sending order, so comparing with a list checks the sequence as well as the
        // content.
        QStringList sent;
        for (const auto &w : kanzo.writes)
            sent << w.group + ' ' + w.eis + ' ' + w.value;
        return sent;
    }

    QList<QWidget *> overlays;
    // Made with the fixture, before SetUp() runs, so it is in place before a row can start a
    // timer.
    TestClock clock;
};

// Runs the tap path over the option combinations. A tap turns the shown state around and sends the
// matching bus value, unless a stop group, a read-only row or an unusable option changes that.
TEST_F(SwitchCellTest, TapsSendTheirGroupWrites)
{
    struct Row
    {
        const char *options;
        const char *status; // pushed before the taps; nullptr for none
        int taps;
        QStringList sent;
        // The state as shown after the last tap; with "Inv" it is the opposite of the last value
        // written to the send group.
        bool shownOn;
        SwitchLook look;
    };
    // With "Inv" and status 1 the row shows off; the tap shows on and writes 0. With the stop
    // group, tap one writes 1 on 1/1/2, tap two writes 0 on 1/1/3 and leaves the row shown on, and
    // tap three writes 0 on 1/1/2. "twobutton=1" without an icon stays a toggle.
    const Row rows[] = {
        {"", nullptr, 1, {"1/1/2 1.001 1"}, true, SwitchLook::Toggle},
        {"", "1", 1, {"1/1/2 1.001 0"}, false, SwitchLook::Toggle},
        {"", nullptr, 2, {"1/1/2 1.001 1", "1/1/2 1.001 0"}, false, SwitchLook::Toggle},
        {"Inv", "1", 1, {"1/1/2 1.001 0"}, true, SwitchLook::Toggle},
        {"SW001", nullptr, 2, {"1/1/2 1.001 1", "1/1/2 1.001 0"}, false, SwitchLook::SingleIcon},
        {"SW005,Inv", "0", 1, {"1/1/2 1.001 1"}, false, SwitchLook::SingleIcon},
        // With a stop group the second tap stops the move; the third starts a new one.
        {"SW001,stop=1/1/3",
         nullptr,
         3,
         {"1/1/2 1.001 1", "1/1/3 1.001 0", "1/1/2 1.001 0"},
         false,
         SwitchLook::SingleIcon},
        {"twobutton=1", nullptr, 1, {"1/1/2 1.001 1"}, true, SwitchLook::Toggle},
        {"x=1,SW001", nullptr, 1, {"1/1/2 1.001 1"}, true, SwitchLook::Toggle},
        {"RO", nullptr, 1, {}, false, SwitchLook::Toggle},
        // A bad item keeps its default; the rest of the options still count.
        {"SW999,cicon1nr=abc,cicon2nr=5,stop=1/1/3",
         nullptr,
         2,
         {"1/1/2 1.001 1", "1/1/3 1.001 0"},
         true,
         SwitchLook::SingleIcon},
        {"isJalz=1,posID=xyz", nullptr, 1, {"1/1/2 1.001 1"}, true, SwitchLook::Toggle},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        // Earlier writes would spoil the comparison, and a value cached by the case before would
        // set this row's starting state.
        kanzo.writes.clear();
        statusStore() = StatusStore();
        TorvixSwitchCell *sw = row(QString::fromLatin1(r.options));
        if (r.status)
            sw->processStatusString("1/1/1", r.status, "1.001");
        for (int i = 0; i < r.taps; ++i)
            tap(sw);
        EXPECT_EQ(writes(), r.sent);
        EXPECT_EQ(sw->fonoff, r.shownOn);
        EXPECT_EQ(sw->look(), r.look);
        // This matters for the "isJalz=1" case: its posID is not a number, so the row has to act
        // as a plain switch and open no popup.
        EXPECT_TRUE(overlays.isEmpty());
        delete sw;
    }
}

// Compares two rows with the same options and value, one updated in sight and one while hidden, by
// state and by pixels.
TEST_F(SwitchCellTest, StateChangedWhileHiddenShowsWhenTheRowShows)
{
    // A row far from the view is hidden; a poll may change its state meanwhile.
    page.show();
    for (const char *options : {"", "SW001", "SW001,twobutton=1"}) {
        SCOPED_TRACE(options);
        statusStore() = StatusStore();
        TorvixSwitchCell *shown = row(QString::fromLatin1(options));
        shown->processStatusString("1/1/1", "1", "1.001");
        // Cleared a second time so that the hidden row starts off. With the 1 still cached it
        // would be built showing on, and the status below would change nothing.
        statusStore() = StatusStore();
        TorvixSwitchCell *away = row(QString::fromLatin1(options));
        away->hide();
        // The change arrives while the row cannot be painted, so show() has to bring the drawing
        // up to date and not just the flag.
        away->processStatusString("1/1/1", "1", "1.001");
        away->show();
        EXPECT_TRUE(away->fonoff);
        EXPECT_EQ(away->switchControl()->isChecked(), shown->switchControl()->isChecked());
        // What the user sees: the row drawn as the one that took the value in sight.
        EXPECT_EQ(away->grab().toImage(), shown->grab().toImage());
        delete shown;
        delete away;
    }
}

// Sends one value through either way in, a pushed line or an answered read, and checks the shown
// state apart from the stored bus value.
TEST_F(SwitchCellTest, StatusValuesShowTheState)
{
    struct Row
    {
        const char *options;
        const char *key;
        const char *value;
        bool delivered; // answered read instead of a pushed line
        bool shownOn;
    };
    // "on" is not read as 1 and shows off; 1/1/9 belongs to another group and leaves the row
    // alone. "Inv" turns what is shown and not what is stored: value 1 shows off while the
    // component still holds 1.
    const Row rows[] = {
        {"", "1/1/1", "1", false, true},   {"", "1/1/1", "0", false, false},
        {"", "1/1/1", "on", false, false}, {"", "1/1/9", "1", false, false},
        {"", "1/1/1", "1", true, true},    {"Inv", "1/1/1", "1", false, false},
        {"Inv", "1/1/1", "0", true, true}, {"SW001", "1/1/1", "1", false, true},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.options) + " " + r.key + "=" + r.value);
        statusStore() = StatusStore();
        TorvixSwitchCell *sw = row(QString::fromLatin1(r.options));
        // Right after the page was built: the value is shown at once.
        if (r.delivered)
            sw->deliverStatusValue(r.key, r.value, 0);
        else
            sw->processStatusString(r.key, r.value, "1.001");
        EXPECT_EQ(sw->fonoff, r.shownOn);
        // The switch control is what the user sees in the toggle look alone; an icon row shows its
        // state by the picture.
        if (sw->look() == SwitchLook::Toggle) {
            EXPECT_EQ(sw->switchControl()->isChecked(), r.shownOn);
        }
        // The component keeps the bus value, whatever is shown.
        if (QLatin1String(r.key) == QLatin1String("1/1/1")) {
            // The text "on" is expected to be stored as 0, the same as "0".
            EXPECT_EQ(sw->pagecomponent->currentIValue(), QLatin1String(r.value) == "1" ? 1 : 0);
        }
        delete sw;
    }
    // The list is not cleared inside the loop, so this covers the whole table: showing a status
    // must not send it back to the bus.
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// A switch row takes a status at once after a tap, with no clock step between. The value control
// row differs: it holds back the status of its set value for a moment after a press.
TEST_F(SwitchCellTest, StatusRightAfterATapIsShown)
{
    TorvixSwitchCell *sw = row("SW001");
    tap(sw);
    EXPECT_TRUE(sw->fonoff);
    sw->processStatusString("1/1/1", "0", "1.001");
    EXPECT_FALSE(sw->fonoff);
}

TEST_F(SwitchCellTest, IconFollowsTheStateAndCachedValueAtBuild)
{
    // A component without a row is enough to fill the cache: setting its value stores 1 under
    // 1/1/1, and the row made afterwards shows on before a status has arrived.
    TorvixPageComponent probe;
    probe.statusgroup = "1/1/1";
    probe.setCurrentIValue(1);
    TorvixSwitchCell *sw = row("SW001");
    EXPECT_TRUE(sw->fonoff);
    // Taken before the status changes, because the same button carries the off picture afterwards.
    const QImage on = sw->onButton()->picture();
    sw->processStatusString("1/1/1", "0", "1.001");
    EXPECT_NE(sw->onButton()->picture(), on);
    // Off has to be this particular picture; being different from the on picture would not be
    // enough.
    EXPECT_EQ(sw->onButton()->picture(), LocalImages()->getIcon(1, -1, false));
}

// A switch the gateway never reported shows off, also when inverted; a cached value shows
// the way the options read it.
TEST_F(SwitchCellTest, WithoutAReadingEvenAnInvertedSwitchShowsOff)
{
    // This has to come before the probe below, which puts a value in the store for the same group.
    EXPECT_FALSE(row("SW001,Inv")->fonoff);
    TorvixPageComponent probe;
    probe.statusgroup = "1/1/1";
    // A cached 0 is a reading, unlike an empty cache: the inverted row shows it as on and the
    // plain row as off.
    probe.setCurrentIValue(0);
    EXPECT_TRUE(row("SW001,Inv")->fonoff);
    EXPECT_FALSE(row("SW001")->fonoff);
}

// Checks that a refused question leaves the bus and the switch alone, that an accepted one sends,
// and that "confirm=0" asks nothing.
TEST_F(SwitchCellTest, ConfirmationAsksBeforeSending)
{
    int asked = 0;
    bool answer = false;
    QString question;
    // The fake dialog answers before it returns, so a tap is settled when tap() comes back. The
    // locals are captured by reference, so changing the answer between taps takes effect on the
    // next question.
    dialogHooks().askOkCancel = [&](const QString &, const QString &text,
                                    DialogHooks::Answered answered) {
        ++asked;
        question = text;
        answered(answer);
    };
    TorvixSwitchCell *toggle = row("confirm=1");
    tap(toggle);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(question, "Are you sure?");
    EXPECT_TRUE(kanzo.writes.isEmpty());
    EXPECT_FALSE(toggle->fonoff);
    // The control is checked along with the flag: after a refusal it must not be left standing at
    // on.
    EXPECT_FALSE(toggle->switchControl()->isChecked());
    answer = true;
    tap(toggle);
    EXPECT_EQ(writes(), QStringList{"1/1/2 1.001 1"});
    EXPECT_TRUE(toggle->switchControl()->isChecked());

    kanzo.writes.clear();
    // The icon row has the same status group as the toggle and must start off, whatever the first
    // row left behind.
    statusStore() = StatusStore();
    TorvixSwitchCell *icon = row("SW001,confirm=0");
    tap(icon);
    // Still the two questions of the toggle, one refused and one accepted.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(writes(), QStringList{"1/1/2 1.001 1"});
}

// A short press on one of the two buttons is a step on the stop group. Its value follows the
// button, 1 for on and 0 for off, and "Inv" swaps them; without a stop group the press sends
// nothing.
TEST_F(SwitchCellTest, ShortButtonPressesSendOnTheStopGroup)
{
    struct Row
    {
        const char *options;
        bool onButton;
        QStringList sent;
    };
    const Row rows[] = {
        {"SW001,twobutton=1,stop=1/1/3", true, {"1/1/3 1.001 1"}},
        {"SW001,twobutton=1,stop=1/1/3", false, {"1/1/3 1.001 0"}},
        {"SW001,twobutton=1,stop=1/1/3,Inv", true, {"1/1/3 1.001 0"}},
        {"SW001,twobutton=1", true, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.options) + (r.onButton ? " on" : " off"));
        kanzo.writes.clear();
        TorvixSwitchCell *sw = row(QString::fromLatin1(r.options));
        // Asserted before the buttons are used, because in other looks there may be no off button
        // to press.
        ASSERT_EQ(sw->look(), SwitchLook::ClassicTwoButtons);
        QWidget *button = r.onButton ? sw->onButton() : sw->offButton();
        press(button);
        // The press starts the hold timer, also in the case without a stop group, and the release
        // has to stop it; a timer left running would start a move after the button is up.
        EXPECT_TRUE(movePending(sw));
        release(button);
        EXPECT_FALSE(movePending(sw));
        EXPECT_EQ(writes(), r.sent);
        delete sw;
    }
}

// Pins the limit between step and move at 800 ms: nothing is sent at 799, and the next millisecond
// makes the press a long one.
TEST_F(SwitchCellTest, HeldButtonMovesOnTheSendGroup)
{
    TorvixSwitchCell *sw = row("SW001,twobutton=1,stop=1/1/3");
    press(sw->onButton());
    clock.advance(799);
    EXPECT_TRUE(kanzo.writes.isEmpty());
    clock.advance(1);
    // The hold time is over, so this release must not add the short press's write on 1/1/3.
    release(sw->onButton());
    EXPECT_EQ(writes(), QStringList{"1/1/2 1.001 1"});
}

// Hiding and disabling end a held press in different ways: hiding counts as a release and sends
// the step, disabling drops the press without a write.
TEST_F(SwitchCellTest, HeldButtonIsReleasedWhenTheRowGoesAway)
{
    // Page and row are shown first, so that the hide below really takes a visible row away.
    page.show();
    TorvixSwitchCell *sw = row("SW001,twobutton=1,stop=1/1/3");
    sw->show();
    press(sw->offButton());
    sw->hide();
    EXPECT_FALSE(movePending(sw));
    EXPECT_EQ(writes(), QStringList{"1/1/3 1.001 0"});
    // The hide has already ended this press; the late mouse release must not send a second step.
    release(sw->offButton());
    EXPECT_EQ(writes().size(), 1);

    // Switched off while held: the move is not started and nothing is sent.
    kanzo.writes.clear();
    sw->show();
    press(sw->onButton());
    // The hold is called off before its 800 ms are over, and the release that follows finds no
    // press to finish.
    sw->setEnabled(false);
    EXPECT_FALSE(movePending(sw));
    release(sw->onButton());
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// Only the row's own 800 ms timer tells a held button from a short press: the toolkit's
// tap-and-hold, which comes earlier, changes nothing.
TEST_F(SwitchCellTest, OnlyTheRowsOwnTimerMakesAPressLong)
{
    // Shortened so the toolkit reports its hold quickly. The setting belongs to the whole process,
    // so the test puts it back at its end.
    QTapAndHoldGesture::setTimeout(100);
    page.show();
    ToolkitHoldWatch toolkit(&page);
    for (const bool designOne : {false, true}) {
        SCOPED_TRACE(designOne ? "design one" : "classic");
        // Chosen before the row is made, since the same options give different button looks in the
        // two designs.
        setDesign(designOne ? 1 : 0, 2, false, false);
        kanzo.writes.clear();
        TorvixSwitchCell *sw = row("SW001,twobutton=1,stop=1/1/3");
        sw->show();
        press(sw->offButton());
        // Without a hold that was really recognised, the checks below would pass and prove
        // nothing. The test clock stands still during this wait, so the row's own timer gets no
        // nearer to 800 ms.
        ASSERT_TRUE(toolkit.waitForHold());
        EXPECT_TRUE(kanzo.writes.isEmpty()) << "a toolkit hold is not a long press";
        release(sw->offButton());
        EXPECT_EQ(writes(), QStringList{"1/1/3 1.001 0"}) << "released before 800 ms: a step";
        delete sw;
    }
    // 700 ms is Qt's default.
    QTapAndHoldGesture::setTimeout(700);
}

// Between the two buttons a tap switches, but a hold does nothing.
TEST_F(SwitchCellTest, AHoldBetweenTheButtonsDoesNothing)
{
    QTapAndHoldGesture::setTimeout(100);
    page.show();
    TorvixSwitchCell *sw = row("SW001,twobutton=1,stop=1/1/3");
    sw->show();
    const QPoint middle(sw->width() / 2, sw->height() / 2);
    // The test depends on a point that hits neither button, so the layout is checked before it is
    // used.
    ASSERT_FALSE(sw->offButton()->geometry().contains(middle));
    ASSERT_FALSE(sw->onButton()->geometry().contains(middle));
    ToolkitHoldWatch toolkit(&page);
    tapLater();
    sendMouse(sw, QEvent::MouseButtonPress, middle);
    ASSERT_TRUE(toolkit.waitForHold());
    // Now the row's own limit has gone by too, after the toolkit's; neither of them may start
    // anything here.
    clock.advance(800);
    EXPECT_FALSE(movePending(sw)) << "the row timed the hold";
    sendMouse(sw, QEvent::MouseButtonRelease, middle);
    // Leaves time for a tap that is acted on with a delay, before checking that nothing was sent.
    clock.advance(100);
    EXPECT_TRUE(kanzo.writes.isEmpty());

    // The same point without a hold. The 1 sent also shows that the hold left the row's state at
    // off.
    tapLater();
    sendMouse(sw, QEvent::MouseButtonPress, middle);
    sendMouse(sw, QEvent::MouseButtonRelease, middle);
    EXPECT_EQ(writes(), QStringList{"1/1/2 1.001 1"}) << "a tap still switches";
    QTapAndHoldGesture::setTimeout(700);
}

TEST_F(SwitchCellTest, TheIconStaysVisibleWhileThePressHighlightShows)
{
    // Scheme 1 highlights in the icon colour itself: the icon must take another.
    setDesign(1, 1, false, false);
    TorvixSwitchCell *sw = row("SW001");
    ASSERT_EQ(sw->look(), SwitchLook::SingleIcon);
    // The clash this test is about: if the two colours differed, the icon would need no other
    // colour and the checks would say nothing.
    ASSERT_EQ(getHighlightBGColor(), getIconColor());
    tap(sw);
    // At 300 ms the highlight is still showing; after the further 2000 ms it is gone, and the
    // icon's special fill colour with it.
    clock.advance(300);
    EXPECT_EQ(sw->onButton()->fillColor(), getHighlightTextColor());
    clock.advance(2000);
    EXPECT_FALSE(sw->onButton()->fillColor());

    // Buttons keep their own colours on their own backgrounds.
    TorvixSwitchCell *buttons = row("SW001,twobutton=1,stop=1/1/3");
    ASSERT_EQ(buttons->look(), SwitchLook::DesignTwoButtons);
    tap(buttons);
    clock.advance(400);
    EXPECT_FALSE(buttons->onButton()->fillColor());
    EXPECT_FALSE(buttons->offButton()->fillColor());
}

// Follows a shutter row from its reads through the position picture to the popup and back. The
// popup takes its start values from the row, and a drag there goes out as a write and updates the
// row too.
TEST_F(SwitchCellTest, ShutterShowsItsPositionAndOpensThePopup)
{
    TorvixSwitchCell *sw = row("SW026,isJalz=1,posID=4711,tiltID=4712");
    sw->RefreshValues();
    // The number after # is the tag the answer comes back with: 0 for the state, 1 for the
    // position, 2 for the slat tilt. The delivered values below use the same tags.
    EXPECT_EQ(kanzo.readsAsText(), QStringList({"1/1/1#0", "4711#1", "4712#2"}));

    // The values stand at the edges of the picture steps: 86 still gives the first picture and 85
    // the second, while 15 is already in the last one.
    const std::pair<const char *, const char *> bands[] = {
        {"86", "blinds01-1"}, {"85", "blinds01-2"}, {"15", "blinds01-5"}, {"x", "blinds01-5"}};
    for (const auto &[value, picture] : bands) {
        SCOPED_TRACE(value);
        sw->deliverStatusValue("4711", value, 1);
        EXPECT_EQ(sw->positionImage()->picture(),
                  TLocalImages::imageNamedOfColor(picture, 0xFF000000));
    }
    // The "x" delivered last was taken as 0 and not skipped; otherwise the 15 before it would
    // still be stored.
    EXPECT_EQ(sw->pagecomponent->currentIValue2(), 0);

    sw->deliverStatusValue("4711", "40", 1);
    sw->deliverStatusValue("4712", "18", 2);
    tap(sw);
    ASSERT_EQ(overlays.size(), 1);
    auto *popup = TJalzPopupForm::existing();
    EXPECT_EQ(overlays[0], popup);
    EXPECT_EQ(popup->parentCell(), sw);
    EXPECT_EQ(popup->TrackBar1->value(), 40);
    EXPECT_EQ(popup->slatTilt(), 18);
    // Filling the popup with 40 and 18 moves its controls, which must not count as the user
    // setting them.
    EXPECT_TRUE(kanzo.writes.isEmpty());

    // Imitates a drag: press, move, release. One drag has to give one write, with the position at
    // which the slider was let go.
    popup->TrackBar1->setSliderDown(true);
    popup->TrackBar1->setSliderPosition(70);
    popup->TrackBar1->setSliderDown(false);
    ASSERT_EQ(kanzo.cidWrites.size(), 1);
    EXPECT_EQ(kanzo.cidWrites[0].value, "70");
    // The position goes out under the component number given as posID, not under a group address,
    // so it is found among the cid writes.
    EXPECT_EQ(kanzo.cidWrites[0].cid, 4711);
    EXPECT_EQ(sw->pos, 70);
    EXPECT_EQ(sw->positionImage()->picture(),
              TLocalImages::imageNamedOfColor("blinds01-2", 0xFF000000));

    // Values that arrive while the popup is open are shown there, not sent back.
    sw->deliverStatusValue("4711", "30", 1);
    sw->deliverStatusValue("4712", "-45", 2);
    EXPECT_EQ(popup->TrackBar1->value(), 30);
    EXPECT_EQ(popup->slatTilt(), -45);
    EXPECT_EQ(sw->pagecomponent->currentIValue3(), -45);
    // Still the single write of the drag; sending received values back would make the row and the
    // gateway answer each other.
    EXPECT_EQ(kanzo.cidWrites.size(), 1);

    // The popup outlives the row that opened it, so the row has to take itself out of the popup
    // when it is destroyed.
    delete sw;
    EXPECT_EQ(popup->parentCell(), nullptr);
}

// "onlypos" counts when there is a posID to go with it. Without one the row keeps both buttons, so
// it can still be used.
TEST_F(SwitchCellTest, OnlyPositionNeedsAPositionComponent)
{
    TorvixSwitchCell *sw = row("SW027,twobutton=1,onlypos=1,isJalz=1");
    EXPECT_FALSE(sw->onlypos);
    EXPECT_EQ(sw->look(), SwitchLook::ClassicTwoButtons);
    EXPECT_FALSE(sw->offButton()->isHidden());

    TorvixSwitchCell *pos = row("SW027,twobutton=1,onlypos=1,isJalz=1,posID=9");
    // Either way of having no off button is accepted: not made at all, or made and hidden.
    EXPECT_TRUE(!pos->offButton() || pos->offButton()->isHidden()) << "no off button shows";
    tap(pos);
    EXPECT_EQ(overlays.size(), 1);
}

TEST_F(SwitchCellTest, SceneRowSetsItsValueAndSendsNothing)
{
    // Declared before the row, so it is still there when the row, which writes into it, is
    // destroyed.
    QStringList set;
    // A scene row has no page component, so both the tap and the drawing have to manage with a
    // null one. Standing on the stack below the page is fine in Qt: the row leaves its parent's
    // child list when it is destroyed first.
    TorvixSwitchCell sw(nullptr, nullptr, &page);
    sw.setSceneValue(FakeSceneValue::into(set));
    tap(&sw);
    tap(&sw);
    EXPECT_EQ(set, (QStringList{"on 1", "on 0"}));
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(SwitchCellTest, LooksPlaceTheirControls)
{
    TorvixSwitchCell *classic = row("SW001,twobutton=1,stop=1/1/3");
    EXPECT_EQ(classic->height(), 75);
    EXPECT_TRUE(classic->leftLabel->isHidden());
    EXPECT_LT(classic->offButton()->geometry().right(), classic->onButton()->geometry().left());
    // Below the caption, 25 high, the buttons stand centred in the 50 left.
    EXPECT_EQ(classic->offButton()->geometry(), QRect(5, 30, 40, 40));
    // The margin of 5 at the left is kept at the right: 355 + 40 + 5 makes a row 400 wide.
    EXPECT_EQ(classic->onButton()->geometry(), QRect(355, 30, 40, 40));

    setDesign(1, 2, false, false);
    TorvixSwitchCell *design = row("SW001,twobutton=1,stop=1/1/3");
    ASSERT_EQ(design->look(), SwitchLook::DesignTwoButtons);
    // Uniting the two rectangles gives the row's own back exactly when the button lies inside the
    // row.
    EXPECT_EQ(design->rect().united(design->offButton()->geometry()), design->rect());
    // The order is the reverse of the classic look: here the on button stands to the left.
    EXPECT_LT(design->onButton()->geometry().right(), design->offButton()->geometry().left());
    // The button of the shown state is the selected one.
    EXPECT_EQ(design->offButton()->background(), getButtonBGSelColor());
    EXPECT_EQ(design->onButton()->background(), getButtonBGColor());
    design->processStatusString("1/1/1", "1", "1.001");
    EXPECT_EQ(design->onButton()->background(), getButtonBGSelColor());

    TorvixSwitchCell *toggle = row("");
    // The right box is the control docked at the row's right edge, and the caption has to end
    // before it.
    EXPECT_EQ(toggle->rightBox, toggle->switchControl());
    EXPECT_FALSE(toggle->switchControl()->isHidden());
    EXPECT_LT(toggle->leftLabel->geometry().right(), toggle->switchControl()->geometry().left());
}

// The children of row of that class.
template <class Child> qsizetype childrenOf(const QWidget *row)
{
    // Looks at direct children alone, so a picture nested deeper would not be counted; the cast
    // also accepts classes derived from the one asked for.
    const QObjectList &children = row->children();
    return std::count_if(children.cbegin(), children.cend(),
                         [](const QObject *child) { return dynamic_cast<const Child *>(child); });
}

// A row makes the controls its look shows and no others: a page of thousands of toggle rows
// makes none of the pictures.
TEST_F(SwitchCellTest, EachLookMakesOnlyTheControlsItShows)
{
    struct Case
    {
        int design;
        const char *options;
        qsizetype pictures;
        qsizetype labels; // the caption, the value and the caption above classic buttons
    };
    // The two-button options cost three pictures and three labels in the classic design, but two
    // of each in design one.
    const Case cases[] = {
        {0, "", 0, 2},
        {0, "SW001", 1, 2},
        {0, "SW001,twobutton=1,stop=1/1/3", 3, 3},
        {1, "", 0, 2},
        {1, "SW001,twobutton=1,stop=1/1/3", 2, 2},
    };
    for (const Case &c : cases) {
        setDesign(c.design, 2, false, false);
        TorvixSwitchCell *sw = row(c.options);
        const std::string when =
            std::string("design ") + std::to_string(c.design) + " \"" + c.options + '"';
        EXPECT_EQ(childrenOf<SwitchImage>(sw), c.pictures) << when;
        EXPECT_EQ(childrenOf<ToLabel>(sw), c.labels) << when;

        // Laid out again, the controls stay where they were placed.
        const auto placed = [sw] {
            // The places are compared in child order, so the comparison holds as long as a new
            // layout neither adds, removes nor reorders children.
            QList<QRect> places;
            for (const QObject *child : sw->children()) {
                if (dynamic_cast<const SwitchImage *>(child) || child == sw->switchControl())
                    places.append(static_cast<const QWidget *>(child)->geometry());
            }
            return places;
        };
        const QList<QRect> before = placed();
        // Both calls can come again for a finished row. A layout that worked from the current
        // places instead of from the row's size would shift the controls a little further each
        // time.
        sw->doLayout(nullptr);
        sw->updategrouping();
        EXPECT_EQ(placed(), before) << when;
    }
    // A new look docks its own controls.
    setDesign(0, 0, false, false);
    TorvixSwitchCell *changed = row("");
    changed->setExtra("SW001");
    ASSERT_EQ(changed->look(), SwitchLook::SingleIcon);
    EXPECT_TRUE(changed->switchControl()->isHidden());
    // A toggle row is built without an icon, so the button has to come from the second setExtra().
    ASSERT_NE(changed->onButton(), nullptr);
    EXPECT_FALSE(changed->onButton()->isHidden());
    EXPECT_EQ(changed->rightBox, changed->onButton());
    EXPECT_LT(changed->leftLabel->geometry().right(), changed->onButton()->geometry().left());
}

} // namespace
