/*
 * Checks the decisions behind a dimmer cell and the geometry of its row. Option strings are parsed
 * into DimmerOptions, which dimmerTap combines with the present state to choose what a tap does,
 * so the tap table relies on the parser as well. Further tests cover the conversion between slider
 * position and kelvin and the reading of levels from typed and status text. The layout test tries
 * every combination of its inputs and checks relations between rectangles instead of fixed
 * coordinates.
 */
#include "cells/DimmerCellPolicy.h"
#include "cells/DimmerRowLayout.h"

#include <QList>
#include <gtest/gtest.h>

namespace {

TEST(DimmerCellPolicy, OptionsAreRead)
{
    struct Row
    {
        const char *options;
        bool onlyOff, noOnOff, readOnly, extended, onlyExt;
        int step;
        const char *bitGroup;
        bool hasCT;
        qint64 ctId;
        int variant, minK, maxK;
    };
    // The first row holds the defaults that the others depart from: step 10 and a range of 2000 to
    // 6500 kelvin. Items come in two forms, key=value and bare words such as RO, OE and Extended.
    // In the last row unreadable values fall back one by one: the flag stays off, the id is 0 and
    // the minimum 2000, but the variant becomes 1, where a missing colortemp gives 0.
    const Row rows[] = {
        {"", false, false, false, false, false, 10, "", false, 0, 0, 2000, 6500},
        {"onlyoff=1,noonoff=0,RO", true, true, true, false, false, 10, "", false, 0, 0, 2000, 6500},
        // A flag without "=" is no key=value item.
        {"onlyoff", false, false, false, false, false, 10, "", false, 0, 0, 2000, 6500},
        {"Extended,Step:5", false, false, false, true, false, 5, "", false, 0, 0, 2000, 6500},
        // The step's digits end at the next item.
        {"Extended,Step:5,OE", false, false, false, true, true, 5, "", false, 0, 0, 2000, 6500},
        {"OE,Extended,Step:250", false, false, false, true, true, 250, "", false, 0, 0, 2000, 6500},
        // Without "Step:", or with no digit after it, the step is 10.
        {"Extended,abcdefg", false, false, false, true, false, 10, "", false, 0, 0, 2000, 6500},
        {"Extended,Step:x", false, false, false, true, false, 10, "", false, 0, 0, 2000, 6500},
        // "Step:" counts only with "Extended".
        {"Step:5", false, false, false, false, false, 10, "", false, 0, 0, 2000, 6500},
        {"bitgroup=1/2/3", false, false, false, false, false, 10, "1/2/3", false, 0, 0, 2000, 6500},
        {"hasColorTemp=1,colorTempID=77,colortemp=2,colortempmin=2700,colortempmax=5000", false,
         false, false, false, false, 10, "", true, 77, 2, 2700, 5000},
        {"hasColorTemp=yes,colorTempID=x,colortemp=x,colortempmin=x", false, false, false, false,
         false, 10, "", false, 0, 1, 2000, 6500},
    };
    for (const Row &r : rows) {
        // Names the option string in a failure, as all rows share the same expectations.
        SCOPED_TRACE(r.options);
        const DimmerOptions o = parseDimmerOptions(QString::fromLatin1(r.options));
        EXPECT_EQ(o.onlyOff, r.onlyOff);
        EXPECT_EQ(o.noOnOff, r.noOnOff);
        EXPECT_EQ(o.readOnly, r.readOnly);
        EXPECT_EQ(o.extended, r.extended);
        EXPECT_EQ(o.onlyExt, r.onlyExt);
        EXPECT_EQ(o.buttonStep, r.step);
        EXPECT_EQ(o.bitGroup, QString::fromLatin1(r.bitGroup));
        EXPECT_EQ(o.hasColorTemp, r.hasCT);
        EXPECT_EQ(o.colorTempId, r.ctId);
        EXPECT_EQ(o.colorTempVariant, r.variant);
        EXPECT_EQ(o.ctMinK, r.minK);
        EXPECT_EQ(o.ctMaxK, r.maxK);
    }
}

TEST(DimmerCellPolicy, ColourTemperaturePositions)
{
    // The position runs against the kelvin value: 0 is the highest temperature and 100 the lowest.
    // Half way, 6500 - 4500 * 50 / 100 gives 4250, and the way back returns 50.
    EXPECT_EQ(kelvinForPosition(0, 2000, 6500), 6500);
    EXPECT_EQ(kelvinForPosition(100, 2000, 6500), 2000);
    EXPECT_EQ(kelvinForPosition(50, 2000, 6500), 4250);
    EXPECT_EQ(positionForKelvin(4250, 2000, 6500), 50);
    EXPECT_EQ(positionForKelvin(9000, 2000, 6500), 0) << "beyond the range: its end";
    EXPECT_EQ(positionForKelvin(1000, 2000, 6500), 100);
    // With equal ends the span is 0 and cannot be divided by, so the position is fixed at 0 and
    // any position gives the one temperature there is.
    EXPECT_EQ(positionForKelvin(3000, 3000, 3000), 0) << "a range without width";
    EXPECT_EQ(kelvinForPosition(40, 3000, 3000), 3000);
}

TEST(DimmerCellPolicy, TapsDecide)
{
    using Kind = DimmerTap::Kind;
    struct Row
    {
        const char *options;
        bool enabled;
        int brightness, previous;
        Kind kind;
        int level;
        bool bitOn;
        int remember; // -1: none
    };
    // A plain tap at 60 switches off but at 50 goes to 100, so 50 still counts as the lower half;
    // with onlyoff even 10 goes to 0. The two bitgroup rows belong together: switching off at 40
    // hands back 40 to remember, and switching on with that as the previous level restores 40.
    const Row rows[] = {
        {"", true, 60, 0, Kind::SetLevel, 0, false, -1},
        {"", true, 50, 0, Kind::SetLevel, 100, false, -1},
        {"onlyoff=1", true, 10, 0, Kind::SetLevel, 0, false, -1},
        {"", false, 60, 0, Kind::Nothing, 0, false, -1},
        {"noonoff=1", true, 60, 0, Kind::Nothing, 0, false, -1},
        {"bitgroup=1/1/9", true, 40, 0, Kind::SetBit, 0, false, 40},
        {"bitgroup=1/1/9", true, 0, 40, Kind::SetBit, 40, true, -1},
        {"bitgroup=1/1/9,onlyoff=1", true, 0, 40, Kind::Nothing, 0, false, -1},
        {"Extended", true, 60, 0, Kind::SwitchView, 0, false, -1},
        {"Extended,OE", true, 60, 0, Kind::SetLevel, 0, false, -1},
        {"hasColorTemp=1,colortemp=1", true, 60, 0, Kind::ShowPopup, 0, false, -1},
        {"hasColorTemp=1,colortemp=2", true, 60, 0, Kind::SetLevel, 0, false, -1},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        // The braces fill the tap's state in the order enabled, brightness, previous level.
        const DimmerTap tap = dimmerTap(parseDimmerOptions(QString::fromLatin1(r.options)),
                                        {r.enabled, r.brightness, r.previous});
        EXPECT_EQ(tap.kind, r.kind);
        EXPECT_EQ(tap.level, r.level);
        EXPECT_EQ(tap.bitOn, r.bitOn);
        // -1 can stand for an empty optional because levels run from 0 to 100.
        EXPECT_EQ(tap.remember.value_or(-1), r.remember);
    }
}

TEST(DimmerCellPolicy, FieldAndStatusLevels)
{
    // Characters that are not digits are skipped, so "1a5" reads as 15, and the result is capped
    // at 100. The long number exceeds 64 bits and must end at the cap instead of wrapping round.
    // Text without a digit gives no level, which is not the same as level 0.
    EXPECT_EQ(levelFromField("1a5"), 15);
    EXPECT_EQ(levelFromField("250"), 100);
    EXPECT_EQ(levelFromField("007"), 7);
    EXPECT_EQ(levelFromField("99999999999999999999"), 100);
    EXPECT_EQ(levelFromField("abc"), std::nullopt);
    EXPECT_EQ(levelFromField(""), std::nullopt);
    // Status text may use a comma as its decimal mark and keeps its fraction. Numbers outside 0 to
    // 100 go to the nearer end, and a word gives no level.
    EXPECT_EQ(levelFromStatus("42,5"), 42.5);
    EXPECT_EQ(levelFromStatus("180"), 100.0);
    EXPECT_EQ(levelFromStatus("-3"), 0.0);
    EXPECT_EQ(levelFromStatus("on"), std::nullopt);
}

// Every control stands inside the row, none on another, and the caption ends before them.
TEST(DimmerRowLayout, ControlsStayApart)
{
    // The loops make 2 * 2 * 4 * 3 * 2 * 2 = 192 layouts. A text of 0 sets no caption flag and 1
    // to 3 set one each; a ct of 0 means no colour temperature control, 1 the second slider and 2
    // the dot. So flags that exclude each other are never set together.
    for (bool designOne : {false, true})
        for (bool plusMinus : {false, true})
            for (int text = 0; text < 4; ++text)
                for (int ct = 0; ct < 3; ++ct)
                    for (qreal scale : {1.0, 1.5})
                        for (bool number : {false, true}) {
                            DimmerLayoutInput in;
                            // The width grows with the scale, 400 or 600 pixels, so both scales
                            // have the same room in proportion.
                            in.width = qRound(400 * scale);
                            in.scale = scale;
                            in.designOne = designOne;
                            in.plusMinus = plusMinus;
                            in.textTop = text == 1;
                            in.textBottom = text == 2;
                            in.captionAbove = text == 3;
                            in.ctSlider = ct == 1;
                            in.ctDot = ct == 2;
                            in.numberBeside = number;
                            SCOPED_TRACE(testing::Message() << designOne << plusMinus << text << ct
                                                            << scale << number);
                            const DimmerRowLayout l = dimmerRowLayout(in);
                            // The width goes in and the height comes out of the layout, so the row
                            // to stay inside is built from both, with its origin at 0, 0 like the
                            // rectangles returned.
                            const QRect row(0, 0, in.width, l.innerHeight);
                            // Controls absent from this variant have empty rectangles and are left
                            // out, since an empty one would fail the containment check. The index
                            // in a failure message therefore counts the controls shown, not the
                            // places in the list below.
                            const QList<QRect> shown = [&] {
                                QList<QRect> all;
                                for (const QRect &r : {l.slider, l.sliderCT, l.percentage, l.dot,
                                                       l.minus, l.field, l.plus})
                                    if (!r.isEmpty())
                                        all << r;
                                return all;
                            }();
                            // The slider and the plus button exclude each other: exactly one of
                            // the two views is laid out.
                            EXPECT_EQ(!l.slider.isEmpty(), !plusMinus);
                            EXPECT_EQ(!l.plus.isEmpty(), plusMinus);
                            EXPECT_EQ(!l.dot.isEmpty(), ct == 2);
                            if (number && !plusMinus) {
                                EXPECT_GE(l.percentage.left(), l.slider.right()) << "beside it";
                            }
                            for (int i = 0; i < shown.size(); ++i) {
                                EXPECT_TRUE(row.contains(shown[i])) << i;
                                // Starting at i + 1 compares each pair once and no control with
                                // itself.
                                for (int j = i + 1; j < shown.size(); ++j)
                                    EXPECT_FALSE(shown[i].intersects(shown[j])) << i << " " << j;
                                // Only a control that shares some height with the caption limits
                                // its width; one wholly above or below may lie over the same
                                // columns.
                                const bool besideCaption = shown[i].top() < l.captionBottom &&
                                                           shown[i].bottom() > l.captionTop;
                                if (besideCaption)
                                    EXPECT_LE(l.captionRight, shown[i].left()) << i;
                            }
                            // Keeps the layout from passing the overlap checks by squeezing the
                            // caption away: at a width of 400 it must reach beyond 133.
                            EXPECT_GT(l.captionRight, in.width / 3);
                            // (The plus/minus view takes no caption above or below but where
                            // the row is too narrow for it beside the buttons.)
                            if (text == 0 || (plusMinus && text != 3))
                                continue;
                            // The controls lie nearer their own caption than the row's edge
                            // they face, so they do not read as the neighbouring row's.
                            const QRect controls =
                                plusMinus
                                    ? l.minus.united(l.plus)
                                    : l.slider.united(l.sliderCT.isEmpty() ? l.slider : l.sliderCT);
                            // Decides which side the caption is on. The plus/minus view gets this
                            // far only with the caption above, so only the slider view can have it
                            // below.
                            const bool below = text == 2 && !plusMinus;
                            const int toCaption = below ? l.captionTop - controls.bottom()
                                                        : controls.top() - l.captionBottom;
                            // Measured on the side away from the caption: the row's top edge when
                            // the caption is below, its bottom edge otherwise.
                            const int toEdge =
                                below ? controls.top() : l.innerHeight - controls.bottom();
                            EXPECT_GE(toCaption, 0);
                            // Strictly less, so controls half way between caption and edge fail
                            // too.
                            EXPECT_LT(toCaption, toEdge);
                        }
}

} // namespace
