/*
 * Drives a dimmer row through its sliders, buttons, value field, taps and status calls, and
 * compares what it sends, shows and lays out with exact expectations. Writes land in the fixture's
 * records (kanzo.writes for groups, kanzo.cidWrites for component ids), and the pacing reads the
 * time the test puts in now, so nothing waits for real time. A table replays timed steps on a
 * fresh row. The tests after it cover the row's own timer, status and refresh, scene rows, the
 * shared colour temperature popup and the layout. Records and clock are set before the action they
 * judge, as a row may send at once.
 */
#include "cells/TorvixDimmerCell.h"
#include "cells/ColorSwatch.h"
#include "cells/LightCellFixture.h"
#include "cells/SwitchImage.h"
#include "cells/TColorTempPopupForm.h"
#include "core/Contrast.h"
#include "support/TestClock.h"
#include "support/Tickers.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/CaptionFit.h"
#include "widgets/ToLabel.h"

#include <QLabel>
#include <QLineEdit>
#include <QSlider>

using namespace orvixtest;

namespace {

class DimmerCellTest : public LightCellTest
{
protected:
    // A dimmer row as the list cell factory makes it: caption, then options.
    TorvixDimmerCell *row(const QString &options)
    {
        // Status and send group differ on purpose: expected writes start with 1/2/1 while status
        // arrives on 1/2/2, so a row that mixed them up would fail.
        TorvixPageComponent *pc = node(QStringLiteral("dimmer"), options);
        pc->statusgroup = QStringLiteral("1/2/2");
        pc->sendgroup = QStringLiteral("1/2/1");
        auto *made = cell<TorvixDimmerCell>(pc);
        made->leftLabel->setText(pc->Name);
        made->setExtra(options);
        return made;
    }
};

// One thing the user or the gateway does to a row, at a time of the pacing clock.
struct Step
{
    // Drag and DragCT read value, while Status, StatusCT and Field read text. Tick, Tap, Plus and
    // Minus use neither.
    enum Kind { Drag, DragCT, Tick, Tap, Status, StatusCT, Plus, Minus, Field } kind;
    // Milliseconds, copied to now just before the action. Steps run in the order listed and are
    // not sorted by time.
    qint64 at;
    // A slider position, for DragCT too: there 50 stands for 4250 K, not for a kelvin value.
    int value = 0;
    const char *text = "";
};

// Each table row gets empty records, an empty status store and a new cell. The sent lists are
// compared whole, so an extra, missing or reordered write fails as well as a wrong one.
TEST_F(DimmerCellTest, UserActionsSendTheirWrites)
{
    using K = Step::Kind;
    struct Row
    {
        const char *name;
        const char *options;
        QList<Step> steps;
        // Each string is the group, the datapoint type and the value, in sending order.
        QStringList sent;   // group writes
        QStringList sentCT; // writes by component id
        // Rows that only touch the colour temperature expect 0 here, since their level never
        // moves.
        int brightness;     // shown at the end
    };
    // In the first row the drag at 1000 sends 10. The drags at 1100 and 1300 fall inside the 500
    // ms pause, so 80 replaces the waiting 40, which never goes out. A tick from 1500 on sends 80,
    // and the ticks left after that add nothing. With the bit group, the level 40 survives being
    // switched off: the first tap writes 0, the second writes 1, and 40 shows again without a
    // level write.
    const QList<Row> rows = {
        {"a drag sends at once, holds back within 500 ms, and the timer sends the final value",
         "",
         {{K::Drag, 1000, 10},
          {K::Drag, 1100, 40},
          {K::Tick, 1250},
          {K::Drag, 1300, 80},
          {K::Tick, 1500},
          {K::Tick, 1750},
          {K::Tick, 2000}},
         {"1/2/1 5.001 10", "1/2/1 5.001 80"},
         {},
         80},
        {"a final value already sent is not sent again",
         "",
         {{K::Drag, 1000, 30}, {K::Tick, 1600}, {K::Tick, 1850}},
         {"1/2/1 5.001 30"},
         {},
         30},
        {"a tap above 50 switches off",
         "",
         {{K::Status, 0, 0, "60"}, {K::Tap, 100}},
         {"1/2/1 5.001 0"},
         {},
         0},
        {"a tap at 50 switches on",
         "",
         {{K::Status, 0, 0, "50"}, {K::Tap, 100}},
         {"1/2/1 5.001 100"},
         {},
         100},
        {"only off",
         "onlyoff=1",
         {{K::Status, 0, 0, "10"}, {K::Tap, 100}},
         {"1/2/1 5.001 0"},
         {},
         0},
        {"the bit group switches off and brings the level back",
         "bitgroup=1/2/9",
         {{K::Status, 0, 0, "40"}, {K::Tap, 100}, {K::Tap, 600}, {K::Tick, 1200}},
         {"1/2/9 1.001 0", "1/2/9 1.001 1"},
         {},
         40},
        {"a tap with noonoff does not keep later drags from being sent",
         "noonoff=1",
         {{K::Tap, 100}, {K::Drag, 200, 35}},
         {"1/2/1 5.001 35"},
         {},
         35},
        {"a read-only row sends nothing", "RO", {{K::Tap, 100}, {K::Drag, 200, 35}}, {}, {}, 35},
        {"status within 1 s of a send is not shown, after it is",
         "",
         {{K::Drag, 1000, 30}, {K::Status, 1800, 0, "70"}, {K::Tick, 1900}},
         {"1/2/1 5.001 30"},
         {},
         30},
        {"status 1.2 s after a send is shown and never sent back",
         "",
         {{K::Drag, 1000, 30}, {K::Status, 2200, 0, "70"}, {K::Tick, 2300}, {K::Tick, 3000}},
         {"1/2/1 5.001 30"},
         {},
         70},
        {"status right after the row was built is shown",
         "",
         {{K::Status, 0, 0, "55"}},
         {},
         {},
         55},
        {"status is held within 0..100", "", {{K::Status, 0, 0, "250"}}, {}, {}, 100},
        {"a status value that is no number is ignored",
         "",
         {{K::Status, 0, 0, "40"}, {K::Status, 10, 0, "dim"}},
         {},
         {},
         40},
        {"plus and minus step by the option's step",
         "Extended,OE,Step:5",
         {{K::Status, 0, 0, "20"}, {K::Plus, 1000}, {K::Minus, 2000}, {K::Minus, 3000}},
         {"1/2/1 5.001 25", "1/2/1 5.001 20", "1/2/1 5.001 15"},
         {},
         15},
        {"the value field keeps its digits within 0..100",
         "Extended,OE",
         {{K::Field, 1000, 0, "1a5"}, {K::Field, 2000, 0, "250"}, {K::Field, 3000, 0, "x"}},
         {"1/2/1 5.001 15", "1/2/1 5.001 100"},
         {},
         100},
        {"the colour temperature slider sends kelvin by component id",
         "hasColorTemp=1,colorTempID=77,colortemp=2",
         {{K::DragCT, 1000, 50}, {K::DragCT, 1200, 0}, {K::Tick, 1600}},
         {},
         {"77 4250", "77 6500"},
         0},
        {"colour temperature status is held for 30 s after a send",
         "hasColorTemp=1,colorTempID=77,colortemp=2",
         {{K::DragCT, 1000, 50},
          {K::StatusCT, 20000, 0, "2000"},
          {K::StatusCT, 31500, 0, "6500"},
          {K::Tick, 32000}},
         {},
         {"77 4250"},
         0},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        kanzo.writes.clear();
        kanzo.cidWrites.clear();
        // All table rows use the same groups, so a status stored by one must be gone before the
        // next is built.
        statusStore() = StatusStore();
        // Set before the row is built, so that it starts at time 0. Otherwise it would be built at
        // the last step's time, 32000 for instance, and its own steps would then run backwards.
        now = 0;
        TorvixDimmerCell *dimmer = row(QString::fromLatin1(r.options));
        for (const Step &s : r.steps) {
            now = s.at;
            switch (s.kind) {
            case K::Drag:
                // A Qt slider reports only a changed value, so a drag has to go to a position
                // other than the current one to count as a move.
                dimmer->slider->setValue(s.value);
                break;
            case K::DragCT:
                dimmer->sliderCT->setValue(s.value);
                break;
            case K::Tick:
                // Called by hand, so the table alone decides when the timer fires. After 30 went
                // out at 1000, the ticks at 1600 and 1850 find that value already sent and stay
                // quiet.
                dimmer->onSliderTimer();
                break;
            case K::Tap:
                // Goes before every SelectCell call in these tests; keep the two together when
                // adding a tap.
                tapLater();
                dimmer->SelectCell(dimmer);
                break;
            case K::Status:
                // After the send at 1000, status at 1800 is 800 ms old business and 30 stays,
                // while status at 2200 comes 1200 ms later and 70 shows. A row that has sent
                // nothing yet takes status at once, even at time 0. 250 is held to 100, and "dim"
                // leaves the 40 before it.
                dimmer->processStatusString("1/2/2", QString::fromLatin1(s.text), "5.001");
                break;
            case K::StatusCT:
                // "77" is the row's colorTempID, and the last argument 1 is the tag its colour
                // temperature read carries. The status values come 19 s and 30.5 s after the send
                // at 1000, and the tick at 32000 would send either of them back if it counted as a
                // user's change.
                dimmer->setValue("77", QString(), QString::fromLatin1(s.text), 1);
                break;
            case K::Plus:
            case K::Minus:
                // With Step:5 the level goes 20, 25, 20, 15. The clicks are 1000 ms apart, past
                // the 500 ms pause, so each one sends at once.
                click(s.kind == K::Plus ? dimmer->plusButton : dimmer->minButton, {5, 5});
                break;
            case K::Field:
                // What the field holds after the user's edit.
                dimmer->valueedit->setText(QString::fromLatin1(s.text));
                // QLineEdit emits textEdited only for a user's edit and not for setText, so the
                // test emits it itself. "1a5" becomes 15 and "250" becomes 100, while "x" has no
                // digit and sends nothing, which leaves the level at 100.
                Q_EMIT dimmer->valueedit->textEdited(dimmer->valueedit->text());
                break;
            }
        }
        EXPECT_EQ(writes(), r.sent);
        EXPECT_EQ(cidWrites(), r.sentCT);
        EXPECT_EQ(dimmer->brightness(), r.brightness);
        // Freed after the checks have read it and before the next round clears the records, so
        // this row can't add writes to the next one's lists.
        delete dimmer;
    }
}

// The row's timer runs only while a dragged value waits to go out: the final level and colour
// temperature follow from it on the program's clock, then it stops.
TEST_F(DimmerCellTest, TheRowTicksOnlyWhileAChangeWaits)
{
    TestClock clock;
    setPacingClock(nullptr); // the pacing reads the program's clock
    TorvixDimmerCell *dimmer = row("hasColorTemp=1,colorTempID=77,colortemp=2");
    clock.advance(1000);
    // Asked before any drag and again at the end. In between the test never calls onSliderTimer,
    // so only a timer started by the row can send the held values.
    EXPECT_EQ(tickersFasterThan(*dimmer, 1000), QStringList()) << "left alone";
    // Level and colour temperature are paced apart: 30 and 6500 K both go out at the same moment.
    // 100 ms later, 60 and position 100 fall inside the pause and wait, so the records still hold
    // one write each.
    dimmer->slider->setValue(30);
    dimmer->sliderCT->setValue(0);
    clock.advance(100);
    dimmer->slider->setValue(60);
    dimmer->sliderCT->setValue(100);
    EXPECT_EQ(writes(), QStringList{"1/2/1 5.001 30"});
    EXPECT_EQ(cidWrites(), QStringList{"77 6500"});
    // Well past the 500 ms pause, so the row's timer has sent 60 and, for position 100, 2000 K.
    clock.advance(1000);
    EXPECT_EQ(writes(), (QStringList{"1/2/1 5.001 30", "1/2/1 5.001 60"}));
    EXPECT_EQ(cidWrites(), (QStringList{"77 6500", "77 2000"}));
    EXPECT_EQ(tickersFasterThan(*dimmer, 1000), QStringList()) << "nothing waits any more";
}

TEST_F(DimmerCellTest, ColourTemperatureStatusIsShown)
{
    TorvixDimmerCell *dimmer = row("hasColorTemp=1,colorTempID=77,colortemp=2");
    dimmer->setValue("77", QString(), "3125", 1);
    EXPECT_EQ(dimmer->colorTemperature(), 3125);
    // This row's slider runs from 6500 K at 0 to 2000 K at 100, or 45 K a step: (6500 - 3125) / 45
    // = 75.
    EXPECT_EQ(dimmer->sliderCT->value(), 75);
    EXPECT_EQ(dimmer->pagecomponent->currentIValue2(), 3125);
    // The status moved the slider, yet that move must not go out as if the user had made it.
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
}

// Pushed lines reach the row only for its level and its colour temperature.
TEST_F(DimmerCellTest, NamesTheKeysItActsOn)
{
    EXPECT_EQ(row("")->statusKeys().status, QStringList({"1/2/2"}));
    const CellStatusKeys keys = row("hasColorTemp=1,colorTempID=77")->statusKeys();
    // The component id becomes a key only through colorTempID; the row without it listens to its
    // status group alone.
    EXPECT_EQ(keys.status, QStringList({"1/2/2", "77"}));
    EXPECT_FALSE(keys.everyLine);
}

TEST_F(DimmerCellTest, RefreshAsksForBothValues)
{
    TorvixDimmerCell *dimmer = row("hasColorTemp=1,colorTempID=77");
    // Drops any reads made while the row was built, so that the count of two belongs to
    // RefreshValues.
    kanzo.reads.clear();
    dimmer->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 2);
    EXPECT_EQ(kanzo.reads[0].statusgroup, "1/2/2");
    EXPECT_EQ(kanzo.reads[1].statusgroup, "77");
    // The tag tells the two reads apart: it is the same 1 that setValue gets with a colour
    // temperature status.
    EXPECT_EQ(kanzo.reads[1].tag, 1);
}

TEST_F(DimmerCellTest, TheCachedLevelShowsAtOnceAndSendsNothing)
{
    TorvixPageComponent *pc = node(QStringLiteral("dimmer"));
    pc->statusgroup = QStringLiteral("1/2/2");
    // The level has to be on the component before the cell is made, so this test builds its row by
    // hand instead of calling row().
    pc->setCurrentFValue(64);
    auto *dimmer = cell<TorvixDimmerCell>(pc);
    dimmer->setExtra(QString());
    // Far past any pause, so the tick would send 64 if the cached level counted as a waiting
    // change.
    now = 5000;
    dimmer->onSliderTimer();
    EXPECT_EQ(dimmer->brightness(), 64);
    EXPECT_EQ(dimmer->valueedit->text(), "64");
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// With Extended a tap swaps the slider for the plus/minus view instead of switching the light,
// hence no write.
TEST_F(DimmerCellTest, ExtendedTapSwitchesViews)
{
    TorvixDimmerCell *dimmer = row("Extended");
    EXPECT_FALSE(dimmer->plusMinusShown());
    EXPECT_FALSE(dimmer->slider->isHidden());
    tapLater();
    dimmer->SelectCell(dimmer);
    EXPECT_TRUE(dimmer->plusMinusShown());
    EXPECT_TRUE(dimmer->slider->isHidden());
    EXPECT_FALSE(dimmer->plusButton->isHidden());
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// The plus/minus view's field and buttons take their look (the field's font, the buttons'
// pictures) when they show: a row showing its slider leaves them unset, as loading them costs a
// start; shown, they look as in a row that shows them from the start.
TEST_F(DimmerCellTest, ThePlusMinusControlsTakeTheirLookWhenTheyShow)
{
    for (const int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 1, false, false);
        // The reference row: OE shows the plus/minus view from the start, so its controls already
        // have the look the other row must take on later.
        TorvixDimmerCell *onlyPlusMinus = row(QStringLiteral("OE"));
        EXPECT_FALSE(onlyPlusMinus->valueedit->isHidden());
        EXPECT_EQ(onlyPlusMinus->valueedit->font(), onlyPlusMinus->percentageLabel->font());
        EXPECT_FALSE(onlyPlusMinus->plusButton->picture().isNull());
        EXPECT_FALSE(onlyPlusMinus->minButton->picture().isNull());

        TorvixDimmerCell *dimmer = row(QStringLiteral("Extended"));
        EXPECT_TRUE(dimmer->valueedit->isHidden());
        // Qt sets WA_SetFont once a widget is given a font of its own. Comparing fonts would not
        // do here, as an inherited one could look the same.
        EXPECT_FALSE(dimmer->valueedit->testAttribute(Qt::WA_SetFont));
        EXPECT_TRUE(dimmer->plusButton->picture().isNull());
        tapLater();
        dimmer->SelectCell(dimmer);
        ASSERT_TRUE(dimmer->plusMinusShown());
        EXPECT_FALSE(dimmer->valueedit->isHidden());
        EXPECT_EQ(dimmer->valueedit->font(), onlyPlusMinus->valueedit->font());
        for (const auto &[made, shown] : {std::pair{dimmer->plusButton, onlyPlusMinus->plusButton},
                                          std::pair{dimmer->minButton, onlyPlusMinus->minButton}}) {
            EXPECT_FALSE(made->isHidden());
            EXPECT_EQ(made->picture(), shown->picture());
            EXPECT_EQ(made->background(), shown->background());
        }
    }
}

TEST_F(DimmerCellTest, SceneRowsSetTheirValueAndSendNothing)
{
    QStringList set;
    // A scene row has no page component; its moves go to the scene value set below instead of to a
    // group or component id.
    auto *dimmer = new TorvixDimmerCell(nullptr, nullptr, &page);
    dimmer->setSceneValue(FakeSceneValue::into(set));
    dimmer->setExtra("Extended");
    dimmer->slider->setValue(45);
    // Turns the colour temperature on at 3000 K without reporting it: the expected list holds only
    // the later move to position 0, as 6500 K.
    dimmer->setCTEnabled(3000);
    dimmer->sliderCT->setValue(0);
    EXPECT_EQ(set, (QStringList{"level 45", "kelvin 6500"}));
    // A late tick would show a move that was kept back for the gateway as well as given to the
    // scene value.
    now = 5000;
    dimmer->onSliderTimer();
    EXPECT_TRUE(kanzo.writes.isEmpty());
    EXPECT_TRUE(kanzo.cidWrites.isEmpty());
}

TEST_F(DimmerCellTest, PopupMovesAreTheRowsMoves)
{
    TorvixDimmerCell *dimmer = row("hasColorTemp=1,colorTempID=77,colortemp=1");
    dimmer->processStatusString("1/2/2", "30", "5.001");
    EXPECT_FALSE(dimmer->CTbol->isHidden());
    tapLater();
    dimmer->SelectCell(dimmer);
    TColorTempPopupForm *popup = TColorTempPopupForm::existing();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(shown, QList<QWidget *>{popup});
    EXPECT_EQ(popup->TitleLabel->text(), "Kitchen");
    EXPECT_EQ(popup->TrackBar1->value(), 30);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "showing the values sends nothing";

    // The user's move in the popup takes the row's normal path, so the row shows 70 and sends it
    // at once.
    now = 1000;
    popup->TrackBar1->setValue(70);
    EXPECT_EQ(dimmer->brightness(), 70);
    popup->TrackBar2->setValue(50);
    EXPECT_EQ(writes(), QStringList{"1/2/1 5.001 70"});
    // Position 50 is 4250 K in the row's range of 6500 to 2000, but would be 4300 K in the popup's
    // default range of 6500 to 2100.
    EXPECT_EQ(cidWrites(), QStringList{"77 4250"}) << "the row's own range converts";

    // Status for the row while the popup is its own moves the popup's slider quietly.
    now = 5000;
    dimmer->processStatusString("1/2/2", "20", "5.001");
    EXPECT_EQ(popup->TrackBar1->value(), 20);
    // Still the one write of 70: the slider moved to 20 by status does not report back.
    EXPECT_EQ(writes().size(), 1);
}

TEST_F(DimmerCellTest, APopupOutlivesTheRowsThatDoNotOwnIt)
{
    TorvixDimmerCell *first = row("hasColorTemp=1,colorTempID=77");
    TorvixDimmerCell *second = row("hasColorTemp=1,colorTempID=78");
    tapLater();
    first->SelectCell(first);
    TColorTempPopupForm *popup = TColorTempPopupForm::existing();
    // Both rows could open the one shared popup, but only first did, so the end of second must not
    // close it.
    delete second;
    EXPECT_TRUE(closed.isEmpty()) << "another row's end leaves the popup alone";
    EXPECT_EQ(popup->parentCell(), first);

    delete first;
    EXPECT_EQ(closed, QList<QWidget *>{popup});
    EXPECT_EQ(popup->parentCell(), nullptr);
    // Late enough that no pause can be the reason for a missing write.
    now = 9000;
    // Picks 5 or 6, whichever differs from the current position, because an unchanged slider would
    // report nothing and the check would prove nothing.
    popup->TrackBar1->setValue(popup->TrackBar1->value() == 5 ? 6 : 5);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "a freed row is never called";

    // An editor's binding is not closed by any row.
    int reported = -1;
    ColorTempPopupBinding editor;
    editor.title = QStringLiteral("Schedule");
    // Packs both arguments into one number: which 2 and 6500 K give 26500, so a wrong control or a
    // wrong value shows.
    editor.onCTChange = [&reported](int which, int value) { reported = which * 10000 + value; };
    TColorTempPopupForm::open(editor);
    // The list still holds the popup from the end of first and must be empty before the next row
    // is freed.
    closed.clear();
    delete row("hasColorTemp=1");
    EXPECT_TRUE(closed.isEmpty());
    popup->TrackBar2->setValue(0);
    EXPECT_EQ(reported, 20000 + 6500);
}

TEST_F(DimmerCellTest, PopupValuesAreShownQuietly)
{
    int reports = 0;
    ColorTempPopupBinding editor;
    editor.onCTChange = [&reports](int, int) { ++reports; };
    TColorTempPopupForm *popup = TColorTempPopupForm::open(editor);
    // Here 3 sets the colour temperature in kelvin and 1 the level in percent. In the default
    // range a step is 44 K, so (6500 - 4300) / 44 = 50.
    popup->setValue(3, 4300);
    EXPECT_EQ(popup->TrackBar2->value(), 50);
    popup->setValue(1, 42);
    EXPECT_EQ(popup->percentLabel->text(), "42 %");
    EXPECT_EQ(reports, 0);
    EXPECT_EQ(TColorTempPopupForm::kelvinForPosition(0), 6500);
    EXPECT_EQ(TColorTempPopupForm::kelvinForPosition(100), 2100);
    // Kelvin beyond the range is held at its end: 9000 lies above 6500 and gives position 0.
    EXPECT_EQ(TColorTempPopupForm::positionForKelvin(9000), 0);
}

// In the fixed 300 wide menu column a light's caption would have only a few letters beside
// its slider and colour dot, or beside its plus/minus buttons: it goes above them (the slider
// then spans the row). At 400 a caption that fits beside them stays there, in the row's usual
// height.
TEST_F(DimmerCellTest, ANarrowRowGivesTheCaptionAFairShare)
{
    const QString dot = QStringLiteral("hasColorTemp=1,colorTempID=77,IconID=0,Image=IM241");
    const QString plusMinus = QStringLiteral("OE,Extended,Image=IM072");
    expectCaptionsReadable([&] { return row(dot); }, {300},
                           {"Ceiling light", "Deckenleuchte", "Schrankbeleuchtung",
                            "Потолочный светильник", "Spots Bücherregal"});
    // The plus/minus view's buttons and field leave a caption beside them even less room (at
    // 300 none at all: the caption vanished).
    expectCaptionsReadable([&] { return row(plusMinus); }, {300},
                           {"Island", "Isla", "Kochinsel", "Kücheninsel", "Кухонный остров"});
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 1, false, false);
        struct Case
        {
            // A reference to dot or plusMinus, which are declared outside the loop and so outlive
            // the cases.
            const QString &options;
            int width;
            const char *caption;
            bool above;
        };
        const Case cases[] = {
            {dot, 300, "Ceiling light", true},   {dot, 300, "Deckenleuchte", true},
            {dot, 400, "Ceiling light", false},  {plusMinus, 300, "Island", true},
            {plusMinus, 300, "Kochinsel", true}, {plusMinus, 400, "Island", false}};
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.caption << " at " << c.width);
            TorvixDimmerCell *cell = row(c.options);
            // Read before the caption changes and the layout runs, as the layout may make the row
            // taller.
            const int usual = cell->height();
            cell->leftLabel->setText(QString::fromUtf8(c.caption));
            cell->resize(c.width, cell->height());
            cell->doLayout(nullptr);
            const QRect caption = cell->leftLabel->geometry();
            const bool sliderShown = !cell->plusMinusShown();
            // The control that shares the row with the caption: the slider, or the plus button in
            // the plus/minus view. The cast gives both branches one pointer type.
            const QRect control =
                (sliderShown ? static_cast<QWidget *>(cell->slider) : cell->plusButton)->geometry();
            // Compared with above in both directions, so a caption moved up without need at 400
            // fails just like one left beside its control at 300. The height check below works the
            // same way.
            EXPECT_EQ(control.top() >= caption.bottom(), c.above);
            EXPECT_EQ(cell->height() > usual, c.above);
            EXPECT_TRUE(cell->rect().contains(control));
            EXPECT_GE(caption.width(), 80);
            if (c.above && sliderShown) {
                // With the caption above it the slider gets the freed width, more than 150 px of a
                // 300 wide row.
                EXPECT_GT(control.width(), c.width / 2);
            }
            const ToLabel::TextFit fit = cell->leftLabel->textFit();
            EXPECT_TRUE(fit == ToLabel::TextFit::OneLine || fit == ToLabel::TextFit::Wrapped);
        }
    }
    // Puts design 0 back, so that the loop's last design does not carry over into what runs next.
    setDesign(0, 0, false, false);
}

// A row made taller by its colour temperature slider keeps its icon and caption in the
// column of the rows around it (the classic icon took the taller row's height as its width
// and pushed both 30 px to the right).
TEST_F(DimmerCellTest, ATallerRowKeepsItsIconInTheColumn)
{
    for (int design : {0, 1}) {
        SCOPED_TRACE(design);
        setDesign(design, 1, false, false);
        TorvixDimmerCell *plain = row(QStringLiteral("Image=IM054"));
        TorvixDimmerCell *tall =
            row(QStringLiteral("Image=IM054,hasColorTemp=1,colorTempID=77,colortemp=2"));
        // The list gives a row its options again (its page's look changed): it is tall by then.
        for (TorvixDimmerCell *cell : {plain, tall}) {
            cell->setExtra(cell->extra());
            cell->resize(400, cell->height());
            cell->doLayout(nullptr);
        }
        // The column check means something only if the colour temperature slider really made this
        // row taller.
        ASSERT_GT(tall->height(), plain->height());
        ASSERT_NE(plain->leftBox, nullptr);
        ASSERT_NE(tall->leftBox, nullptr);
        EXPECT_EQ(tall->leftBox->geometry().left(), plain->leftBox->geometry().left());
        EXPECT_EQ(tall->leftBox->width(), plain->leftBox->width());
        EXPECT_EQ(tall->leftLabel->geometry().left(), plain->leftLabel->geometry().left());
    }
    setDesign(0, 0, false, false);
}

// The classic track stands out from the ground under it: its light grey stood 1.6:1 from the
// light fabric of demo 1's kitchen and hardly showed where the level was low.
TEST_F(DimmerCellTest, TheClassicTrackStandsOutFromTheGroundUnderIt)
{
    for (QRgb ground : {0xFFE0DCD0u, 0xFF2A2A2Au}) {
        SCOPED_TRACE(testing::Message() << std::hex << ground);
        page.setAutoFillBackground(true);
        QPalette palette = page.palette();
        palette.setColor(QPalette::Window, QColor::fromRgba(ground));
        page.setPalette(palette);
        page.resize(400, 100);
        page.show();
        TorvixDimmerCell *dimmer = row(QString());
        // Called once the page has its colour and the row exists, so that the row can take up the
        // ground it now stands on.
        dimmer->backdropChanged();
        QImage shown(dimmer->size(), QImage::Format_ARGB32);
        shown.fill(QColor::fromRgba(ground));
        // DrawChildren alone leaves out the row's own background, so pixels no child paints keep
        // the ground colour. A track that was not drawn would then give a contrast of 1 and fail.
        dimmer->render(&shown, {}, {}, QWidget::DrawChildren);
        const QRect groove = dimmer->slider->geometry();
        // Right of the knob, which stands at the level 0 at the left.
        const QRgb track = shown.pixel(groove.right() - 5, groove.center().y());
        EXPECT_GE(ContrastRatio(track, ground), largeContrast) << std::hex << track;
        delete dimmer;
    }
}

} // namespace
