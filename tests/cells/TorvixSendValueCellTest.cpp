/*
 * Drives send-value rows with taps, presses and long presses and compares the telegrams, menu
 * changes, scene calls and opened links that come out. Time is moved by hand through a test clock,
 * so delays and pulse lengths are checked to the millisecond without waiting; only the toolkit's
 * own hold gesture is awaited. Writes and calls gather in the fake kanzo, while links and
 * questions go to lists in the fixture. Those records build up during a test, so steps that
 * compare a whole list clear it first.
 */
#include "cells/TorvixSendValueCell.h"
#include "core/OutsidePrograms.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/CellFixture.h"

#include <QTapAndHoldGesture>

using namespace orvixtest;

namespace {

// Replaces the two ways out of the program, the link opener and the confirmation dialog, with
// recorders, so no browser starts and no dialog blocks a test.
class SendValueCellTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        savedOpener = desktopOpener();
        desktopOpener() = [this](const QString &target) { opened << target; };
        // The question is answered within the same call, so whatever depends on the answer has
        // already run when the tap or timer returns.
        dialogHooks().askOkCancel = [this](const QString &, const QString &text,
                                           DialogHooks::Answered answered) {
            questions << text;
            answered(answer);
        };
        // A number to recognise again: the stopdemo case expects "GotoAccount 2".
        kanzo.accountNr = 2;
    }
    void TearDown() override
    {
        // The replacement captures this fixture, so it must be gone before the fixture is.
        desktopOpener() = savedOpener;
        CellTest::TearDown();
    }

    // A button row as the list cell factory makes it: value 7 to group 1/1/2.
    TorvixSendValueCell *row(const QString &options)
    {
        TorvixPageComponent *pc = node(QStringLiteral("sendvalue"), options);
        pc->sendgroup = QStringLiteral("1/1/2");
        pc->value = QStringLiteral("7");
        auto *made = cell<TorvixSendValueCell>(pc);
        // The options are given to the node and again to the cell, whose setExtra() takes them for
        // itself.
        made->setExtra(options);
        return made;
    }
    // A tap; the action follows 250 ms later.
    static void tap(TorvixSendValueCell *r)
    {
        tapLater();
        r->SelectCell(r);
    }
    QStringList sent() const { return kanzo.sentLines(); }

    std::function<void(const QString &)> savedOpener;
    QStringList opened;
    QStringList questions;
    // Read when a question comes up, not when the dialog hook is set, so a test can change it
    // between two taps.
    bool answer = true;
    TestClock clock;
};

TEST_F(SendValueCellTest, EveryActionOfATap)
{
    struct Row
    {
        const char *options;
        QStringList sent;
        QStringList opened;
    };
    const Row rows[] = {
        {"1.001", {"1/1/2 1.001 7"}, {}},
        {"A.001IM438", {"1/1/2 10001 7"}, {}}, // the code "A" stands for 10
        {"5.010,sceneID=12", {"0/0/0 5.010 12"}, {}},
        {"1.001,stopdemo=1", {"GotoAccount 2"}, {}},
        {"1.001,gotoAccount=3", {"GotoAccount 3"}, {}},
        {"1.001,gotoMenu=4,gotoAccount=3", {"1/1/2 1.001 7", "GotoMenu 4"}, {}},
        {"1.001,gotoMenu=2,sceneID=5", {"0/0/0 5.010 5", "GotoMenu 2"}, {}},
        // "http://example.org", "example.org/a b" and "file:///etc/passwd" in hex digits.
        {"1.001,url=687474703A2F2F6578616D706C652E6F7267", {}, {"http://example.org"}},
        {"1.001,url=6578616D706C652E6F72672F612062", {}, {"http://example.org/a b"}},
        {"1.001,url=66696C653A2F2F2F6574632F706173737764", {}, {}},
        {"1.001,puls=1", {"1/1/2 1.001 7"}, {}}, // the press sends; the tap nothing more
        {"1.001,gotoMenu=x", {"1/1/2 1.001 7"}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        kanzo.writes.clear();
        kanzo.calls.clear();
        opened.clear();
        TorvixSendValueCell *button = row(QString::fromLatin1(r.options));
        // Real mouse events are used here instead of tap(), so the press is tested too, which is
        // where a pulse row sends.
        sendMouse(button, QEvent::MouseButtonPress, {5, 5});
        tapLater();
        sendMouse(button, QEvent::MouseButtonRelease, {5, 5});
        // Other rows must still be silent after the release, since their action waits for the
        // delay; pulse rows have already sent at the press.
        EXPECT_TRUE(kanzo.writes.isEmpty() || button->options().puls) << "nothing before 250 ms";
        clock.advance(400);
        EXPECT_EQ(sent(), r.sent);
        EXPECT_EQ(opened, r.opened);
        delete button;
    }
}

TEST_F(SendValueCellTest, ConfirmationAndDisabledRows)
{
    answer = false;
    TorvixSendValueCell *button = row("1.001,confirm=1");
    // Refusing leaves the row usable: the question is recorded, nothing is written, and the next
    // tap asks again.
    tap(button);
    clock.advance(400);
    EXPECT_EQ(questions, QStringList{"Are you sure?"});
    EXPECT_TRUE(kanzo.writes.isEmpty());
    answer = true;
    tap(button);
    clock.advance(400);
    EXPECT_EQ(sent(), QStringList{"1/1/2 1.001 7"});

    kanzo.writes.clear();
    button->setEnabledChanged(false);
    // The tap, the direct action and the long click are separate ways in, and each has to respect
    // the disabled state.
    tap(button);
    button->DoAction();
    button->longClickAction();
    clock.advance(400);
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(SendValueCellTest, ALongPressLearnsTheScene)
{
    TorvixSendValueCell *button = row("5.010,sceneID=12,scenelearn=1");
    for (const bool agree : {true, false}) {
        kanzo.calls.clear();
        answer = agree;
        button->CellMouseDown();
        // 1100 ms passes the row's 1000 ms, so the question comes while the button is still held.
        clock.advance(1100);
        button->CellMouseUp();
        // The flag outlives the release because the tap of the same gesture comes after it. That
        // tap must be swallowed, or learning a scene, or refusing to, would also recall it.
        EXPECT_TRUE(button->longpush);
        tap(button);
        clock.advance(400);
        EXPECT_EQ(sent(), agree ? QStringList{"learnScene 12"} : QStringList{});
    }
    EXPECT_EQ(questions.last(), "Please confirm learn scenario.");
    kanzo.calls.clear();
    button->CellMouseDown();
    // Released after 100 ms, this is a plain tap again: the earlier long press must not swallow
    // it, and the scene is recalled.
    clock.advance(100);
    button->CellMouseUp();
    tap(button);
    clock.advance(400);
    EXPECT_EQ(sent(), QStringList{"0/0/0 5.010 12"});

    // A floor plan's long click learns at once.
    answer = true;
    kanzo.writes.clear();
    kanzo.calls.clear();
    button->longClickAction();
    EXPECT_EQ(sent(), QStringList{"learnScene 12"});
}

// A row learns after its own 1000 ms only: the toolkit's tap-and-hold, which comes earlier,
// asks nothing (the floor plan's long press reaches the row through doLongTap).
TEST_F(SendValueCellTest, TheToolkitsHoldDoesNotLearn)
{
    // The timeout applies to the whole program. It is shortened so that the toolkit's hold comes
    // well before the row's own 1000 ms, and set back at the end.
    QTapAndHoldGesture::setTimeout(100);
    page.show();
    TorvixSendValueCell *button = row("5.010,sceneID=12,scenelearn=1");
    button->show();
    ToolkitHoldWatch toolkit(&page);
    sendMouse(button, QEvent::MouseButtonPress, {5, 5});
    // Without a recognised hold the checks below would prove nothing, so the test stops here if
    // none comes.
    ASSERT_TRUE(toolkit.waitForHold());
    EXPECT_TRUE(questions.isEmpty());
    sendMouse(button, QEvent::MouseButtonRelease, {5, 5});
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_TRUE(button->doLongTap(0, 0));
    EXPECT_EQ(questions, QStringList{"Please confirm learn scenario."});
    QTapAndHoldGesture::setTimeout(700);
}

// A pulse sends its press value at once and its release value once per press: when let go,
// but not before pulsMin; at pulsMax when still held; when left, hidden or freed.
TEST_F(SendValueCellTest, PulsesAlwaysEndWithTheReleaseValue)
{
    const QString up = "1/1/2 1.001 7";
    const QString down = "1/1/9 1.001 0";
    // The release goes to another group with another value, so the two telegrams of a pulse cannot
    // be confused. The argument adds the time limits.
    const auto pulse = [this](const char *times) {
        return row(QStringLiteral("1.001,puls=1,upValue=0,upGroup=1/1/9,upEIS=1.001") +
                   QLatin1String(times));
    };

    // The page must be visible, because hiding a row later only has an effect on one that was
    // shown.
    page.show();
    TorvixSendValueCell *plain = pulse("");
    plain->CellMouseDown();
    EXPECT_EQ(sent(), QStringList{up});
    plain->CellMouseUp();
    EXPECT_EQ(sent(), (QStringList{up, down})) << "released: the release value at once";

    kanzo.writes.clear();
    TorvixSendValueCell *atLeast = pulse(",pulsMin=0.3");
    atLeast->CellMouseDown();
    clock.advance(50);
    atLeast->CellMouseUp();
    EXPECT_EQ(sent(), QStringList{up}) << "not before pulsMin";
    // 50 + 249 is 299 ms since the press, one short of the 0.3 s; the next millisecond completes
    // it.
    clock.advance(249);
    EXPECT_EQ(sent(), QStringList{up});
    clock.advance(1);
    EXPECT_EQ(sent(), (QStringList{up, down}));
    clock.advance(400);
    EXPECT_EQ(kanzo.writes.size(), 2);

    kanzo.writes.clear();
    TorvixSendValueCell *atMost = pulse(",pulsMax=0.2");
    atMost->CellMouseDown();
    clock.advance(200);
    EXPECT_EQ(sent(), (QStringList{up, down})) << "held until pulsMax";
    // pulsMax has already sent the release value, so letting go afterwards must not send it again.
    atMost->CellMouseUp();
    clock.advance(300);
    EXPECT_EQ(sent(), (QStringList{up, down})) << "held past pulsMax: once";

    // A second press restarts the timers; the first press's release went out before it.
    kanzo.writes.clear();
    atLeast->CellMouseDown();
    clock.advance(200);
    atLeast->CellMouseUp();
    // The first release is still waiting at 200 of 300 ms. The new press sends it first, so the
    // receiver sees up, down, up and not two presses in a row.
    atLeast->CellMouseDown();
    EXPECT_EQ(sent(), (QStringList{up, down, up}));
    // 400 ms after the first press but 200 after the second: a timer left over from the first
    // would have fired by now.
    clock.advance(200);
    EXPECT_EQ(kanzo.writes.size(), 3) << "the new press has its own pulsMin";
    // Leaving counts as letting go, so pulsMin still applies; the 100 ms that follow complete the
    // 300 of the second press.
    atLeast->CellMouseLeave();
    clock.advance(100);
    EXPECT_EQ(kanzo.writes.size(), 4);

    kanzo.writes.clear();
    plain->show();
    plain->CellMouseDown();
    plain->hide();
    EXPECT_EQ(sent(), (QStringList{up, down})) << "hidden while held";

    kanzo.writes.clear();
    plain->show();
    plain->CellMouseDown();
    // The release value has to go out during destruction, since no later event can reach the row.
    delete plain;
    EXPECT_EQ(sent(), (QStringList{up, down})) << "freed while held";

    kanzo.writes.clear();
    TorvixSendValueCell *noRelease = row("1.001,puls=1");
    noRelease->CellMouseDown();
    noRelease->CellMouseUp();
    EXPECT_EQ(sent(), QStringList{up}) << "no release value configured";
}

TEST_F(SendValueCellTest, InTheSceneEditorATapOpensTheValue)
{
    QStringList set;
    // This row has no node and so no group or value of its own. With a scene value set, the tap
    // opens that value for editing and sends no telegram.
    TorvixSendValueCell button(nullptr, nullptr, &page);
    button.setExtra("1.001");
    button.setSceneValue(FakeSceneValue::into(set));
    tap(&button);
    clock.advance(400);
    EXPECT_EQ(set, QStringList{"open"});
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

} // namespace
