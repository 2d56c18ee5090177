/*
 * Drives a colour row and its colour wheel popup together and checks what is sent, what the row
 * shows and what the popup shows. A test builds a row from an option text, opens the popup by
 * selecting the row, then picks colours through the popup's preview call, a slider or a click on
 * the ring. The popup passes a pick on to the row, which paces it and writes one value per colour
 * group to the recorder in kanzo. Status takes the other way, from a group value into the row's
 * colour. Time is the fixture's `now`, set by hand before a pick or tick, except where TestClock
 * takes over.
 */
#include "cells/TorvixRGBCell.h"
#include "cells/ColorSwatch.h"
#include "cells/ColorWheelViews.h"
#include "cells/LightCellFixture.h"
#include "cells/TColorWheelPopupForm.h"
#include "core/Contrast.h"
#include "support/TestClock.h"
#include "support/Tickers.h"
#include "support/widgets/FakeSceneValue.h"
#include "widgets/TScrollBoxFix.h"

#include <QLabel>
#include <QSlider>

using namespace orvixtest;

namespace {

// Status groups are 5/1/x and send groups 5/0/x, so a value written to a status group would show
// up in the expected texts.
constexpr auto groups = "RSt=5/1/1,GSt=5/1/2,BSt=5/1/3,RSg=5/0/1,GSg=5/0/2,BSg=5/0/3";

class RGBCellTest : public LightCellTest
{
protected:
    TorvixRGBCell *row(const QString &options)
    {
        TorvixPageComponent *pc = node(QStringLiteral("rgb"), options);
        pc->statusgroup = QStringLiteral("0"); // the values are cached under "RSt"
        auto *made = cell<TorvixRGBCell>(pc);
        made->setExtra(options);
        return made;
    }
    // Selecting the row goes through its own tap handling, hence tapLater() first: several tests
    // open a popup repeatedly within one run. The result can be null if no popup came up, so the
    // pacing tests assert it before use.
    TColorWheelPopupForm *open(TorvixRGBCell *cell)
    {
        tapLater();
        cell->SelectCell(cell);
        return TColorWheelPopupForm::existing();
    }
    // The writes of each multi-send, "group=value" in the order sent. Every send of a row
    // writes the same groups.
    QStringList sends() const
    {
        // Batches are told apart only by count: 6 writes in 2 batches make 3 each, so batch 1
        // covers writes 3 to 5. The division holds only while the batches are of equal size, so a
        // test must not mix rows with different send groups without clearing kanzo between them.
        const qsizetype batches = kanzo.calls.count("doMultiSend");
        EXPECT_EQ(kanzo.calls.count("initMultiSend"), batches);
        QStringList sent;
        // Returns before the division by the batch count; an empty list is also what the row
        // without send groups expects.
        if (batches == 0)
            return sent;
        const qsizetype each = kanzo.writes.size() / batches;
        for (qsizetype b = 0; b < batches; ++b) {
            QStringList values;
            for (qsizetype i = b * each; i < (b + 1) * each; ++i)
                values << kanzo.writes[i].group + '=' + kanzo.writes[i].value;
            sent << values.join(' ');
        }
        return sent;
    }
};

// In the drag case 1 goes out at 1000 and 2 and 3 are held back. The tick at 1250 is still too
// early for 3, which 4 replaces at 1450, so 3 is never sent and 4 goes out once. In the single
// pick case the later ticks find nothing waiting. The pick at time 0 checks that a new row does
// not take the clock's zero for a recent send.
TEST_F(RGBCellTest, PicksAreSentPaced)
{
    struct Pick
    {
        qint64 at;
        // Zero is free to mean a tick because the picks here carry alpha FF, so even black would
        // be 0xFF000000.
        ArgbColor colour; // 0: a timer tick
    };
    struct Row
    {
        const char *name;
        const char *options;
        QList<Pick> picks;
        QStringList sent;
    };
    const QList<Row> rows = {
        {"a single pick sends once",
         groups,
         {{1000, 0xFF102030}, {1300, 0}, {1600, 0}},
         {"5/0/1=16 5/0/2=32 5/0/3=48"}},
        {"a drag sends at once, then the timer sends the final colour",
         groups,
         {{1000, 0xFF010101},
          {1050, 0xFF020202},
          {1100, 0xFF030303},
          {1250, 0},
          {1450, 0xFF040404},
          {1500, 0},
          {1750, 0}},
         {"5/0/1=1 5/0/2=1 5/0/3=1", "5/0/1=4 5/0/2=4 5/0/3=4"}},
        {"a pick right after the row was built goes out at once",
         groups,
         {{0, 0xFF0000FF}},
         {"5/0/1=0 5/0/2=0 5/0/3=255"}},
        {"groups left out are skipped",
         "RSg=5/0/1,BSg=5/0/3",
         {{1000, 0xFF102030}},
         {"5/0/1=16 5/0/3=48"}},
        {"no send group: nothing goes out", "RSt=5/1/1", {{1000, 0xFF102030}, {2000, 0}}, {}},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.name);
        // Both lists are cleared together: sends() divides the writes by the number of calls, so a
        // leftover in one of them would cut the batches wrongly.
        kanzo.writes.clear();
        kanzo.calls.clear();
        // Set back before the row is built, as the pick times count from 0 and the previous case
        // left the clock at its last pick.
        now = 0;
        TorvixRGBCell *light = row(QString::fromLatin1(r.options));
        TColorWheelPopupForm *popup = open(light);
        ASSERT_NE(popup, nullptr);
        for (const Pick &p : r.picks) {
            now = p.at;
            if (p.colour)
                popup->updateColorPreview(p.colour);
            else
                light->onColorTimer();
        }
        EXPECT_EQ(sends(), r.sent);
        // Deleting the row that opened the popup also closes the popup, so the next case starts
        // with one of its own.
        delete light;
    }
}

// The row's timer runs only while a picked colour waits to go out: the final colour follows
// from it on the program's clock, then it stops.
TEST_F(RGBCellTest, TheRowTicksOnlyWhileAColourWaits)
{
    TestClock clock;
    setPacingClock(nullptr); // the pacing reads the program's clock
    TorvixRGBCell *light = row(groups);
    EXPECT_EQ(tickersFasterThan(*light, 1000), QStringList()) << "left alone";
    TColorWheelPopupForm *popup = open(light);
    ASSERT_NE(popup, nullptr);
    popup->updateColorPreview(0xFF010101);
    // 100 ms after the first send the second colour is still too early, so it has to wait for the
    // row's timer.
    clock.advance(100);
    popup->updateColorPreview(0xFF040404);
    EXPECT_EQ(sends(), QStringList{"5/0/1=1 5/0/2=1 5/0/3=1"});
    clock.advance(1000);
    EXPECT_EQ(sends(), (QStringList{"5/0/1=1 5/0/2=1 5/0/3=1", "5/0/1=4 5/0/2=4 5/0/3=4"}));
    EXPECT_EQ(tickersFasterThan(*light, 1000), QStringList()) << "nothing waits any more";
}

// Covers both directions of the hold: status sets the colour freely before a send, is ignored for
// a second after it, and counts again later.
TEST_F(RGBCellTest, StatusShowsTheColourOutsideTheHold)
{
    TorvixRGBCell *light = row(groups);
    TorvixPageComponent *pc = light->pagecomponent;
    light->processStatusString("5/1/1", "300", "5.010");
    EXPECT_EQ(light->color(), 0xFFFF0000u) << "a byte from status is held within 0..255";
    EXPECT_EQ(pc->currentIValue(), 255);
    // The last argument selects the channel, 1 for green and 2 for blue. 128 becomes 0x80, while
    // "blue" is no number and leaves that channel at 0, which gives FF8000.
    light->setValue("5/1/2", QString(), "128", 1);
    light->setValue("5/1/3", QString(), "blue", 2);
    EXPECT_EQ(light->color(), 0xFFFF8000u);
    EXPECT_EQ(light->swatch()->color(), light->color());

    TColorWheelPopupForm *popup = open(light);
    // The pick is sent at 1000, so the hold ends at 2000: the status at 1900 is dropped and the
    // one at 2100 is taken. 99 is 0x63 and replaces red alone, leaving 02 and 03 from the pick.
    now = 1000;
    popup->updateColorPreview(0xFF010203);
    now = 1900;
    light->processStatusString("5/1/1", "99", "5.010");
    EXPECT_EQ(light->color(), 0xFF010203u) << "held for 1 s after the send";
    now = 2100;
    light->processStatusString("5/1/1", "99", "5.010");
    EXPECT_EQ(light->color(), 0xFF630203u);
    now = 3000;
    kanzo.writes.clear();
    light->onColorTimer();
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "a colour from status is never sent back";
}

// The tag is the channel's fixed index, not a running number: with green left out, blue still asks
// with tag 2. An answer carries the tag back as the channel to set, so renumbering would colour
// the wrong one.
TEST_F(RGBCellTest, RefreshAsksForTheStatusGroups)
{
    TorvixRGBCell *light = row("RSt=5/1/1,BSt=5/1/3");
    kanzo.reads.clear();
    light->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 2);
    EXPECT_EQ(kanzo.reads[0].statusgroup, "5/1/1");
    EXPECT_EQ(kanzo.reads[0].tag, 0);
    EXPECT_EQ(kanzo.reads[1].statusgroup, "5/1/3");
    EXPECT_EQ(kanzo.reads[1].tag, 2);
}

// Only rgbtype 3 and 4 lead to modes 2 and 3; a missing item, 2 and the unknown 9 all fall back to
// mode 1.
TEST_F(RGBCellTest, TheRowOpensThePopupInItsMode)
{
    struct Row
    {
        const char *options;
        int mode;
    };
    for (const Row &r : {Row{"", 1}, Row{"rgbtype=2", 1}, Row{"rgbtype=3", 2}, Row{"rgbtype=4", 3},
                         Row{"rgbtype=9", 1}}) {
        SCOPED_TRACE(r.options);
        // Emptied so that the comparison below sees the popup of this case alone.
        shown.clear();
        TorvixRGBCell *light = row(QString::fromLatin1(r.options));
        light->setToColor(0xFF336699);
        TColorWheelPopupForm *popup = open(light);
        EXPECT_EQ(popup->selectType(), r.mode);
        EXPECT_EQ(popup->currentColor(), 0xFF336699u);
        EXPECT_EQ(shown, QList<QWidget *>{popup->scrollBox()});
        EXPECT_TRUE(kanzo.writes.isEmpty()) << "opening shows the colour and sends nothing";
        delete light;
    }
}

// Uses one row through all three modes, so each step starts from the colour and slider positions
// the step before left. `now` moves on by a second before the first two picks, so pacing does not
// hold back the writes being counted.
TEST_F(RGBCellTest, PopupModes)
{
    TorvixRGBCell *light = row("rgbtype=3," + QString::fromLatin1(groups));
    light->setToColor(0xFFC86432);
    TColorWheelPopupForm *popup = open(light);

    // Mode 2: the sliders show the colour; a slider moved reports the new colour.
    EXPECT_EQ(popup->redSlider->value(), 200);
    EXPECT_EQ(popup->blueSlider->value(), 50);
    now = 1000;
    popup->greenSlider->setValue(0);
    EXPECT_EQ(light->color(), 0xFFC80032u);
    // A pick on the ring moves the sliders quietly and reports the picked colour once.
    const int before = kanzo.writes.size();
    now = 2000;
    // The ring's centre is (200, 200) and hue runs clockwise from red at the top: this point is
    // straight above, (386, 200) to the right is about 90 degrees, and (200, 386) below is cyan.
    popup->ColorWheelImageMouseUp(QPointF(200, 14));
    EXPECT_EQ(light->color(), 0xFFFF0000u);
    EXPECT_EQ(popup->redSlider->value(), 255);
    // Three writes are one send of three groups; a slider that also reported while being moved by
    // the pick would add more.
    EXPECT_EQ(kanzo.writes.size(), before + 3) << "one send of the picked colour";
    // The ring's clear centre and points outside it change nothing.
    popup->ColorWheelImageMouseUp(QPointF(200, 200));
    popup->ColorWheelImageMouseUp(QPointF(-3, 500));
    EXPECT_EQ(light->color(), 0xFFFF0000u);

    // Mode 3: the sliders give the colour back, brightness scales it.
    light->setToColor(0xFFC86432);
    popup = open(light);
    popup->setSelectionType(3);
    EXPECT_EQ(popup->greenSlider->value(), 150);
    EXPECT_EQ(popup->alphaSlider->value(), 200);
    EXPECT_EQ(popup->currentColor(), 0xFFC86432u);
    // Brightness falls from 200 to 100, so each channel halves: 200, 100, 50 become 100, 50, 25,
    // which is 643219.
    popup->alphaSlider->setValue(100);
    EXPECT_EQ(light->color(), 0xFF643219u);
    popup->greenSlider->setValue(0);
    EXPECT_EQ(light->color(), 0xFF646464u) << "without saturation: grey";
    // A hue picked on the ring keeps the two sliders.
    popup->ColorWheelImageMouseUp(QPointF(200, 386));
    EXPECT_EQ(light->color(), 0xFF646464u);
    // The grey above hid the new hue; raising the saturation brings it out and shows that the ring
    // pick was kept.
    popup->greenSlider->setValue(100);
    EXPECT_EQ(light->color(), 0xFF3C6464u) << "cyan, at saturation 100 and brightness 100";

    // Mode 1: a pick moves the square to the hue; the square's pick reports.
    popup->setSelectionType(1);
    popup->ColorWheelImageMouseUp(QPointF(386, 200));
    EXPECT_NEAR(QColor::fromRgba(light->color()).hslHue(), 90, 2);
}

// Every slider says what it sets, whatever the colour on the disc under it: in the sliders
// mode a swatch whose channel is 0 (no fill) still shows its channel's ring inside an outline
// that stands out from the disc; in the brightness mode each slider has its label above it.
TEST_F(RGBCellTest, EverySliderSaysWhatItSetsWhateverTheColour)
{
    TorvixRGBCell *light = row("rgbtype=3," + QString::fromLatin1(groups));
    // Compares channel by channel with a tolerance of less than 40, so blended edge pixels close
    // to the channel's colour still match.
    const auto on = [](QRgb pixel, QRgb channel) {
        const auto near = [](int a, int b) { return std::abs(a - b) < 40; };
        return near(qRed(pixel), qRed(channel)) && near(qGreen(pixel), qGreen(channel)) &&
               near(qBlue(pixel), qBlue(channel));
    };
    const QRgb channels[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    for (const ArgbColor colour : {0xFFFF0066u, 0xFF00FF00u, 0xFF000000u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(QString::number(colour, 16).toStdString());
        light->setToColor(colour);
        TColorWheelPopupForm *popup = open(light);
        popup->setSelectionType(2);
        const ArgbColor disc = popup->Circle1->color();
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(popup->swatches[i]->isVisibleTo(popup->Panel1));
            const QImage mark = popup->swatches[i]->grab().toImage();
            bool ring = false;
            // 1 is the contrast of two equal colours, the lowest possible ratio, so the maximum
            // starts there.
            double outline = 1;
            for (int y = 0; y < mark.height(); ++y) {
                for (int x = 0; x < mark.width(); ++x) {
                    const QRgb seen = CompositeColor(mark.pixel(x, y), disc);
                    // Only opaque pixels count as ring. A transparent one takes the disc's colour
                    // when composited, and a green disc would otherwise pass for the green ring.
                    ring = ring || (qAlpha(mark.pixel(x, y)) == 255 && on(seen, channels[i]));
                    outline = std::max(outline, ContrastRatio(seen, disc));
                }
            }
            EXPECT_TRUE(ring) << "swatch " << i << ": its channel's ring";
            EXPECT_GE(outline, largeContrast) << "swatch " << i << ": it stands out";
        }
        popup->setSelectionType(3);
        const std::pair<QLabel *, QSlider *> levels[2] = {
            {popup->levelLabels[0], popup->greenSlider},
            {popup->levelLabels[1], popup->alphaSlider}};
        const char *texts[2] = {"Saturation", "Brightness"};
        for (int i = 0; i < 2; ++i) {
            const auto [label, slider] = levels[i];
            ASSERT_TRUE(label->isVisibleTo(popup->Panel1)) << texts[i];
            EXPECT_EQ(label->text(), texts[i]);
            EXPECT_LE(label->geometry().bottom(), slider->geometry().top()) << "above it";
            // Together with the check before it, the label's bottom edge must lie between 0 and 4
            // pixels above the slider's top.
            EXPECT_GE(label->geometry().bottom(), slider->geometry().top() - 4) << "next to it";
            const QRgb ink = label->palette().color(QPalette::WindowText).rgba();
            EXPECT_GE(ContrastRatio(ink, popup->Circle1->color()), textContrast) << texts[i];
        }
        popup->setSelectionType(2);
        EXPECT_FALSE(popup->levelLabels[0]->isVisibleTo(popup->Panel1));
    }
}

// SetColor changes the popup alone, unlike updateColorPreview, which reports to the row. The row
// therefore keeps the black it was built with.
TEST_F(RGBCellTest, SetColorReportsNothing)
{
    TorvixRGBCell *light = row(groups);
    TColorWheelPopupForm *popup = open(light);
    popup->SetColor(0xFF445566);
    EXPECT_EQ(popup->currentColor(), 0xFF445566u);
    EXPECT_EQ(light->color(), 0xFF000000u);
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

// The popup belongs to the row that opened it, and only that row's end closes it. The popup object
// itself stays usable afterwards, so it must have dropped its link to the freed row.
TEST_F(RGBCellTest, APopupOutlivesTheRowsThatDoNotOwnIt)
{
    TorvixRGBCell *first = row(groups);
    TorvixRGBCell *second = row(groups);
    TColorWheelPopupForm *popup = open(first);
    delete second;
    EXPECT_TRUE(closed.isEmpty()) << "another row's end leaves the popup alone";
    delete first;
    EXPECT_EQ(closed, QList<QWidget *>{popup->scrollBox()});
    // Far past earlier times, so that pacing cannot be the reason why nothing is written.
    now = 5000;
    popup->updateColorPreview(0xFF010101);
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "a freed row is never called";
}

TEST_F(RGBCellTest, SceneRowsSetTheirValueAndSendNothing)
{
    QStringList set;
    // A scene row has no component; its picks go to the scene value instead of the send groups,
    // although the options name them.
    auto *light = new TorvixRGBCell(nullptr, nullptr, &page);
    light->setSceneValue(FakeSceneValue::into(set));
    light->setExtra(QString::fromLatin1(groups));
    TColorWheelPopupForm *popup = open(light);
    popup->updateColorPreview(0xFF0A141E);
    EXPECT_EQ(set, QStringList{"colour ff0a141e"});
    // A tick long after the pick shows that no colour was left waiting for a later send.
    now = 5000;
    light->onColorTimer();
    EXPECT_TRUE(kanzo.writes.isEmpty());
}

TEST_F(RGBCellTest, TheSwatchFollowsTheDesign)
{
    TorvixRGBCell *classic = row(groups);
    EXPECT_EQ(classic->swatch()->size(), QSize(30, 30));
    EXPECT_FALSE(classic->swatch()->isHidden());
    // The design is read when a row is built, so the switch comes between the two rows.
    setDesign(1, 1);
    TorvixRGBCell *designOne = row(groups);
    EXPECT_EQ(designOne->swatch()->size(), QSize(50, 50));
    EXPECT_LE(designOne->swatch()->geometry().bottom(), qRound(designOne->innerHeight));
    TColorWheelPopupForm *popup = open(designOne);
    EXPECT_EQ(popup->scrollBox()->preferedHeight, 635);
}

} // namespace
