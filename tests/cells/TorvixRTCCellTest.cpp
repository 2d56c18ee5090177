/*
 * Drives thermostat rows from status texts and taps, and checks the command groups they write, the
 * reads they ask for and what they show. A status arrives as Base64 through setValue, or as plain
 * text through setRTCstatus, and is merged into the row's state, from which labels, buttons and
 * layout follow. A tap turns into a group text recorded in kanzo and is followed by status reads
 * timed on the fixture's TestClock. The last test covers the compact row as well and counts
 * repaints.
 */
#include "cells/TorvixRTCCell.h"
#include "cells/ThermostatButton.h"
#include "cells/TorvixRTCSmallCell.h"
#include "core/TapDebounce.h"
#include "support/PaintCounter.h"
#include "support/TestClock.h"
#include "support/Tickers.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/ToLabel.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTest>
#include <functional>
#include <memory>
#include <utility>

using namespace orvixtest;

namespace {

// setValue expects the status in Base64, so tests write it in plain text and encode it here;
// setRTCstatus takes the plain text directly.
QString base64(const char *text)
{
    return QString::fromLatin1(QByteArray(text).toBase64());
}

class RTCCellTest : public CellTest
{
protected:
    void SetUp() override
    {
        // The expected texts hold a decimal point, as in "21.5 °C"; under a default locale with a
        // decimal comma they would not match.
        CellTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }
    void TearDown() override
    {
        QLocale::setDefault(QLocale::system());
        CellTest::TearDown();
    }

    // A thermostat row as the list cell factory makes it, with a status read.
    TorvixRTCCell *row(const QString &options, const char *status, const QString &value = "5")
    {
        // The value is the thermostat's number and ends up in the commands, so the default "5"
        // gives texts starting with "rtc5". A null status leaves the row as it is before its first
        // status.
        TorvixPageComponent *pc = node(QStringLiteral("rtc"), options);
        pc->value = value;
        auto *made = cell<TorvixRTCCell>(pc);
        made->setExtra(options);
        if (status)
            made->setValue(QString(), QString(), base64(status), 0);
        return made;
    }
    // The group texts written, each checked for the thermostat command's type and value.
    QStringList groups() const
    {
        QStringList sent;
        for (const auto &w : kanzo.writes) {
            EXPECT_EQ(w.eis, QString());
            EXPECT_EQ(w.value, QStringLiteral("x"));
            sent << w.group;
        }
        return sent;
    }
    static void tap(QWidget *w) { click(w, QPoint(w->width() / 2, w->height() / 2)); }

    // As a member it exists before SetUp and before a row is built, so the delayed reads and the
    // closing of the fan panel run on it and tests can step through them without waiting.
    TestClock clock;
};

// Button1 to Button6 must stay consecutive and in this order, because control() turns them into
// array indices by subtraction.
enum class Control { Minus, Plus, Caption, Button1, Button2, Button3, Button4, Button5, Button6 };

QWidget *control(TorvixRTCCell *r, Control c)
{
    switch (c) {
    case Control::Minus:
        return r->minButton;
    case Control::Plus:
        return r->plusButton;
    case Control::Caption:
        return r->topLabel;
    default:
        // Button3 has the value 5 and Button1 the value 3, so Button3 gives index 2.
        return r->buttons[size_t(int(c) - int(Control::Button1))];
    }
}

// A command text holds the thermostat's number, a command number, its argument and a fixed 0.0:
// plus sends command 4 with 1, minus the same with -1. The taps of a case go to one row in order,
// since a caption tap can change what plus and minus mean afterwards.
TEST_F(RTCCellTest, TapsSendTheirCommandGroups)
{
    using C = Control;
    struct Row
    {
        const char *options;
        const char *status;
        std::vector<Control> taps;
        QStringList sent;
    };
    const char *regulating = "setPoint=21,currentTemp=20,iconState=0,heatCoolState=1";
    const char *cooling = "setPoint=21,iconState=0,heatCoolState=-1";
    const char *fan = "FANbutton=1,heatfan=1";
    // Button 3 depends on state: with iconState 2 it sends command 3, and with
    // canManualHeatCoolChange it asks for the opposite of the current mode, so heatCoolState -1
    // sends 1 and 1 sends -1. With neither it sends nothing. Under hvaccontrol the six buttons
    // share command 99 and differ in the argument, which does not follow the button number.
    const Row rows[] = {
        {"", regulating, {C::Plus, C::Minus}, {"rtc5,4,1,0.0", "rtc5,4,-1,0.0"}},
        {"", regulating, {C::Button3}, {}},
        {"", "iconState=2", {C::Button3}, {"rtc5,3,0,0.0"}},
        {"canManualHeatCoolChange=1", cooling, {C::Button3}, {"rtc5,6,1,0.0"}},
        {"canManualHeatCoolChange=1", regulating, {C::Button3}, {"rtc5,6,-1,0.0"}},
        {"OFFbutton=1,ECObutton=1,Awaybutton=1,BPbutton=1",
         regulating,
         {C::Button1, C::Button2, C::Button4, C::Button5},
         {"rtc5,1,0,0.0", "rtc5,2,0,0.0", "rtc5,11,0,0.0", "rtc5,12,0,0.0"}},
        {"hvaccontrol=1,HVAC1button=1,HVAC2button=1,HVAC3button=1,HVAC4button=1,"
         "HVAC5button=1,HVAC6button=1",
         regulating,
         {C::Button1, C::Button2, C::Button3, C::Button4, C::Button5, C::Button6},
         {"rtc5,99,6,0.0", "rtc5,99,0,0.0", "rtc5,99,1,0.0", "rtc5,99,3,0.0", "rtc5,99,14,0.0",
          "rtc5,99,9,0.0"}},
        // The caption opens the fan panel; then minus and plus step the fan.
        {fan, regulating, {C::Caption, C::Plus, C::Minus}, {"rtc5,7,1,0.0", "rtc5,7,-1,0.0"}},
        {fan, cooling, {C::Caption, C::Plus}, {"rtc5,4,1,0.0"}}, // no fan while cooling
        {"", regulating, {C::Caption, C::Plus}, {"rtc5,4,1,0.0"}},
        {"", "canOperate=0,iconState=0", {C::Plus, C::Button3}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(testing::Message() << r.options << " / " << r.status);
        kanzo.writes.clear();
        TorvixRTCCell *cell = row(QString::fromLatin1(r.options), r.status);
        for (Control c : r.taps)
            tap(control(cell, c));
        EXPECT_EQ(groups(), r.sent);
        delete cell;
    }
}

// The value "07" shows two uses of one field: the read keeps the text as it stands, rtc07, while
// the command carries it as a number, rtc7.
TEST_F(RTCCellTest, ACommandIsFollowedByTwoReadsAndTheValueGoesWithTheComponent)
{
    TorvixRTCCell *r = row(QString(), "setPoint=21,iconState=0", QStringLiteral("07"));
    kanzo.reads.clear();
    r->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads[0].statusgroup, QStringLiteral("rtc07"));
    EXPECT_EQ(kanzo.reads[0].target, r);
    tap(r->plusButton);
    EXPECT_EQ(groups(), QStringList{"rtc7,4,1,0.0"});
    // One read follows within 200 ms and a second by 700 ms; the further second shows that there
    // is no third.
    clock.advance(200);
    EXPECT_EQ(kanzo.reads.size(), 2);
    clock.advance(500);
    EXPECT_EQ(kanzo.reads.size(), 3);
    clock.advance(1000);
    EXPECT_EQ(kanzo.reads.size(), 3);
    // The component keeps the decoded status text, not the Base64, which lets a row made later
    // start from it.
    EXPECT_EQ(r->pagecomponent->FSValue1, QStringLiteral("setPoint=21,iconState=0"));
}

// An empty value would turn into 0 if it were simply converted to a number, so both the read and
// the command must stop before that.
TEST_F(RTCCellTest, AComponentWithoutValueIsNeitherReadNorCommanded)
{
    TorvixRTCCell *r = row(QString(), "setPoint=21,iconState=0", QString());
    kanzo.reads.clear();
    r->RefreshValues();
    tap(r->plusButton);
    EXPECT_TRUE(kanzo.reads.isEmpty());
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "never thermostat 0";
}

// Tries text that is not Base64, an empty text, and a valid status while the page is not shown. In
// each case the first status must survive, in the state as well as in the label.
TEST_F(RTCCellTest, StatusesThatCannotBeShownAreDropped)
{
    TorvixRTCCell *r = row(QString(), "setPoint=21.5,currentTemp=20,iconState=0");
    r->setValue(QString(), QString(), QStringLiteral("%%%"), 0);
    r->setValue(QString(), QString(), QString(), 0);
    // This status is well formed and would set 18, so only the hidden page can be the reason for
    // dropping it.
    page.shown = false;
    r->setValue(QString(), QString(), base64("setPoint=18"), 0);
    EXPECT_DOUBLE_EQ(r->status().setPoint, 21.5);
    EXPECT_EQ(r->valLabel->text(), QString::fromUtf8("21.5 °C"));
}

// While closed, the value line shows the temperatures and the second line the fan speeds, where a
// set speed of -1 reads AUTO. Opening moves the set speed to the value line and the temperatures
// to the second line; closing swaps them back.
TEST_F(RTCCellTest, TheFanPanelSwapsTheLinesAndClosesTenSecondsAfterTheLastTap)
{
    TorvixRTCCell *r = row(QStringLiteral("FANbutton=1,heatfan=1,showCurrentTemp=1"),
                           "setPoint=21,currentTemp=20,iconState=0,heatCoolState=1,"
                           "currentFanSpeed=2,setFanSpeed=-1");
    EXPECT_EQ(r->valLabel->text(), QString::fromUtf8("20.0 °C / 21.0 °C"));
    EXPECT_EQ(r->valLabel2->text().trimmed(), QStringLiteral("2             AUTO"));
    EXPECT_FALSE(r->fanImage2->isHidden());
    EXPECT_EQ(tickersFasterThan(*r, 1000), QStringList()) << "a closed panel needs no tick";
    tap(r->valLabel2);
    ASSERT_TRUE(r->fanPanelOpen());
    EXPECT_EQ(r->valLabel->text().trimmed(), QStringLiteral("AUTO"));
    EXPECT_EQ(r->valLabel2->text(), QString::fromUtf8("20.0 °C / 21.0 °C"));
    EXPECT_FALSE(r->fanImage1->isHidden());

    // Still open at 9 s and closed by 10.5 s after the tap, which brackets the ten seconds without
    // depending on the exact tick.
    clock.advance(9000);
    EXPECT_TRUE(r->fanPanelOpen());
    clock.advance(1500);
    EXPECT_FALSE(r->fanPanelOpen());
    EXPECT_EQ(r->valLabel->text(), QString::fromUtf8("20.0 °C / 21.0 °C"));
    EXPECT_EQ(tickersFasterThan(*r, 1000), QStringList()) << "closed again";
}

// Checks three option sets, closed and open, at three widths, with a status that carries no
// temperature, so the lines must fit even without one.
TEST_F(RTCCellTest, TheLinesNeitherOverlapNorLeaveTheRow)
{
    const char *fanStatus =
        "iconState=0,heatCoolState=1,currentFanSpeed=2,setFanSpeed=-1"; // no temperature yet
    for (const char *options :
         {"FANbutton=1,heatfan=1,showCurrentTemp=1", "FANbutton=1,heatfan=1,noMode=1", ""}) {
        for (const bool open : {false, true}) {
            for (const int width : {300, 400, 540}) {
                SCOPED_TRACE(testing::Message()
                             << options << (open ? " open " : " closed ") << width);
                TorvixRTCCell *r = row(QString::fromLatin1(options), fanStatus);
                r->resize(width, r->height());
                // Where the options leave the fan line hidden there is nothing to tap, and the
                // open pass checks the closed layout again.
                if (open && !r->valLabel2->isHidden())
                    tap(r->valLabel2);
                // Run after the resize and the tap, so the geometry read below belongs to the
                // final width and panel state.
                r->doLayout(nullptr);
                struct Part
                {
                    const char *name;
                    QWidget *widget;
                };
                const Part parts[] = {{"caption", r->topLabel},   {"fan line", r->valLabel2},
                                      {"fan", r->fanImage2},      {"value", r->valLabel},
                                      {"open fan", r->fanImage1}, {"modes", r->buttonsPanel}};
                // Each visible part must lie inside the row. Comparing addresses within the array
                // takes each pair once and skips a part against itself: six parts make 15 pairs,
                // of which the two fan exceptions are left out.
                for (const Part &a : parts) {
                    if (a.widget->isHidden())
                        continue;
                    EXPECT_TRUE(r->rect().contains(a.widget->geometry())) << a.name;
                    for (const Part &b : parts) {
                        // The open panel's fan stands on the value line, beside the speed.
                        const auto pair = [&](QWidget *x, QWidget *y) {
                            return (a.widget == x && b.widget == y) ||
                                   (a.widget == y && b.widget == x);
                        };
                        // The fan stands in its line; the open panel's fan on the value line,
                        // beside the speed.
                        if (&b <= &a || b.widget->isHidden() || pair(r->valLabel2, r->fanImage2) ||
                            pair(r->valLabel, r->fanImage1))
                            continue;
                        EXPECT_FALSE(a.widget->geometry().intersects(b.widget->geometry()))
                            << a.name << " and " << b.name;
                    }
                }
                delete r;
            }
        }
    }
}

// A status is merged into the state: items it does not name keep their last value. That is why
// setPoint=22 alone does not bring the buttons back and canOperate=1 is needed.
TEST_F(RTCCellTest, AThermostatThatCannotBeOperatedHidesItsButtonsUntilItCanAgain)
{
    TorvixRTCCell *r = row(QStringLiteral("OFFbutton=1"), "setPoint=21,iconState=0");
    EXPECT_FALSE(r->plusButton->isHidden());
    // Kept to compare with later, as the greying must undo itself fully once the thermostat can be
    // operated again.
    const QImage normal = r->buttons[0]->picture();
    r->setRTCstatus(QStringLiteral("canOperate=0"));
    EXPECT_TRUE(r->plusButton->isHidden());
    EXPECT_TRUE(r->minButton->isHidden());
    EXPECT_NE(r->buttons[0]->picture(), normal) << "greyed";
    r->setRTCstatus(QStringLiteral("setPoint=22"));
    EXPECT_FALSE(r->status().canOperate) << "a status without the item keeps it";
    r->setRTCstatus(QStringLiteral("canOperate=1"));
    EXPECT_FALSE(r->plusButton->isHidden());
    EXPECT_EQ(r->buttons[0]->picture(), normal);
}

TEST_F(RTCCellTest, PictureStatesAndTheRowLayout)
{
    // iconState 4 puts the main picture in place of the plus button; showTempSA keeps the set
    // point readable beside it.
    TorvixRTCCell *r = row(QStringLiteral("showTempSA=1"), "setPoint=21,iconState=4");
    EXPECT_FALSE(r->mainImage->isHidden());
    EXPECT_TRUE(r->plusButton->isHidden());
    EXPECT_EQ(r->valLabel->text(), QString::fromUtf8("21.0 °C"));
    EXPECT_EQ(r->height(), 130);

    // A set point of 250 is not shown as a temperature but as a dash. The current temperature of
    // 20 does not step in for it, as the options do not ask for it.
    TorvixRTCCell *unknown = row(QString(), "setPoint=250,currentTemp=20,iconState=0");
    EXPECT_EQ(unknown->valLabel->text(), QString::fromUtf8("- °C"));

    // Without HVAC control and without options the row holds button 3 alone.
    for (size_t n = 0; n < 6; ++n)
        EXPECT_EQ(unknown->buttons[n]->isHidden(), n != 2) << n + 1;
    // Visible buttons share the row's width, so a single one takes all of it, whichever place it
    // has; the HVAC row below shows the same for button 5.
    EXPECT_EQ(unknown->buttons[2]->width(), unknown->width());

    TorvixRTCCell *hvac = row(QStringLiteral("hvaccontrol=1,HVAC5button=1"), "iconState=0");
    EXPECT_FALSE(hvac->buttons[4]->isHidden());
    EXPECT_EQ(hvac->buttons[4]->width(), hvac->width());
    EXPECT_EQ(hvac->height(), 130);

    // The item hides the mode buttons even with the value 0, and the row keeps its height of 130
    // without them.
    TorvixRTCCell *noMode = row(QStringLiteral("noMode=0"), "iconState=0");
    EXPECT_TRUE(noMode->buttonsPanel->isHidden());
    EXPECT_EQ(noMode->height(), 130);
}

// The sample profile's thermostat is enabled by another component's value. Before that value
// comes (a start from cached pages) its caption reads as normal text, and no tap sends; the
// answer 0 then dims it.
TEST_F(RTCCellTest, TheCaptionReadsAsNormalTextWhileItsEnableStateIsAwaited)
{
    TorvixRTCCell *r = row(QStringLiteral("en=2,encid=77"), "setPoint=21,iconState=0");
    r->setFGColor(0xFF000000);
    EXPECT_EQ(r->topLabel->textColor(), 0xFF000000u);
    tap(r->plusButton);
    EXPECT_TRUE(kanzo.writes.isEmpty());
    // Delivers the awaited enable value to the component, not to the row; the caption is checked
    // after the RefreshValues that follows. The dimmed colour is the same black with its alpha
    // lowered from FF to 7F.
    r->pagecomponent->setValue(QStringLiteral("0"), QString(), EnableBindingTag);
    r->RefreshValues();
    EXPECT_EQ(r->topLabel->textColor(), 0x7F000000u);
}

TEST_F(RTCCellTest, ARowMadeLaterShowsTheLastStatusAtOnce)
{
    TorvixRTCCell *first = row(QString(), "setPoint=19.5,iconState=0");
    // Shares the first row's component and gets no status of its own, so 19.5 can only come from
    // what the component kept.
    auto *second = new TorvixRTCCell(&page, first->pagecomponent, &page);
    second->setExtra(QString());
    EXPECT_DOUBLE_EQ(second->status().setPoint, 19.5);
    EXPECT_EQ(second->valLabel->text(), QString::fromUtf8("19.5 °C"));
}

} // namespace

namespace {

// A thermostat row's set point: as its status holds it and as its text shows it.
template <typename Row> std::pair<double, QString> setPointOf(const TorvixBaseCell *cell)
{
    // The cast is unchecked, so each case must pair this function with a make that builds the same
    // row type.
    const auto *row = static_cast<const Row *>(cell);
    return {row->status().setPoint, row->valLabel->text()};
}

// Each value refresh brings the thermostat's status again: a thermostat row, the classic
// design's and design one's compact row alike, is drawn anew only when it changed.
TEST_F(RTCCellTest, TheSameStatusAgainDrawsNothing)
{
    // The two row types are handled through their common base; make and setPoint carry what
    // differs between them.
    struct Case
    {
        const char *what;
        int design;
        std::function<TorvixBaseCell *(TorvixPageComponent *)> make;
        std::pair<double, QString> (*setPoint)(const TorvixBaseCell *);
    };
    const Case cases[] = {
        {"row", 0, [this](TorvixPageComponent *pc) { return cell<TorvixRTCCell>(pc); },
         &setPointOf<TorvixRTCCell>},
        {"compact row", 1, [this](TorvixPageComponent *pc) { return cell<TorvixRTCSmallCell>(pc); },
         &setPointOf<TorvixRTCSmallCell>},
    };
    const char *status = "setPoint=21,iconState=0";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set before the row is made, so that it is built in the design its case names.
        setDesign(c.design, 0, false, false);
        TorvixPageComponent *pc = node(QStringLiteral("rtc"));
        pc->value = QStringLiteral("5");
        const std::unique_ptr<TorvixBaseCell> r(c.make(pc));
        r->show();
        r->setExtra(QString());
        r->setValue(QString(), QString(), base64(status), 0);
        page.resize(400, 200);
        page.show();
        // The window has to be exposed and its first paints worked off before the counter is
        // attached; otherwise those paints would be counted as caused by the repeated status.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
        QCoreApplication::processEvents();
        PaintCounter counter(r.get());
        // Events are processed after each repeat, because a requested repaint happens only then
        // and would otherwise go unseen.
        for (int refresh = 0; refresh < 3; ++refresh) {
            r->setValue(QString(), QString(), base64(status), 0);
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(counter.painted, 0);
        // The counterpart to the zero above: a changed set point must paint, which proves that the
        // counter sees this row's paints at all.
        r->setValue(QString(), QString(), base64("setPoint=22,iconState=0"), 0);
        QCoreApplication::processEvents();
        EXPECT_GT(counter.painted, 0);
        EXPECT_EQ(c.setPoint(r.get()), std::pair(22.0, QString::fromUtf8("22.0 °C")));
    }
}

} // namespace
