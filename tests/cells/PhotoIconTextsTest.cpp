// How the floor-plan icon of each text kind writes its text, through the kinds' table.
#include "cells/RowKindTable.h"
#include "model/TorvixPageComponent.h"
#include "support/LanguageScope.h"

#include <gtest/gtest.h>

namespace {

// Each test builds a bare node from a kind and an option string, asks the kind's table entry for
// its PhotoText and compares the fields. No icon is painted.
class PhotoIconTextsTest : public ::testing::Test
{
protected:
    // How the icon of a row of that kind and those options writes its text.
    static std::optional<PhotoText> textOf(const char *kind, const char *extra)
    {
        TorvixPageComponent node;
        node.cType = kind;
        node.extra = extra;
        // Both option fields get the same text, so the result does not depend on which of the two
        // a kind reads.
        node.extraraw = extra;
        // Kind "text" shows this name: the last test expects "Hall" as its baseText.
        node.Name = QStringLiteral("Hall");
        return RowKindOf(node.cType).textFor(node);
    }
    // Numbers are written with the program's number format settings: "." here.
    orvixtest::LocaleScope locale{QLocale::c()};
};

TEST_F(PhotoIconTextsTest, NumbersByKind)
{
    struct Case
    {
        const char *kind, *extra;
        // The raw number before formatting. Without options 21.456 becomes "21.5" for tempc, and
        // decimals=2 makes it "21.46", but humid keeps one decimal even with decimals=3. For
        // freecontrol the factor comes before the shift: 100 * 0.1 + 2 = 12, while shifting first
        // would give 10.
        double value;
        QString text; // empty: numbers leave the text as it is
    } cases[] = {
        {"tempc", "", 21.456, QStringLiteral("21.5 \u00B0C")},
        {"tempc", "decimals=2", 21.456, QStringLiteral("21.46 \u00B0C")},
        {"tempcontrol", "decimals=0", 21.456, QStringLiteral("21 \u00B0C")},
        {"humid", "decimals=3", 45, QStringLiteral("45.0 %")},
        {"press", "", 1013.4, QStringLiteral("1013 Pa")},
        {"inten", "", 250.6, QStringLiteral("251 lux")},
        {"wind", "", 3.24, QStringLiteral("3.2 m/s")},
        {"freevalue", "", 2.5, QStringLiteral("2.50")},
        {"freecontrol", "decimals=0,factor=0.1,shift=2,units= W,preunits=~", 100,
         QStringLiteral("~12 W")},
        {"time", "", 5, {}},
        {"flextext", "desc=Door", 5, {}},
        {"text", "", 5, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.kind, c.extra).toStdString());
        const std::optional<PhotoText> text = textOf(c.kind, c.extra);
        // Leaves the test when there is no text, because the next check dereferences the optional.
        ASSERT_TRUE(text);
        // The formatter may be unset, so it is tested before the call; an unset one counts as the
        // empty text of rows such as time.
        EXPECT_EQ(text->number ? text->number(c.value, text->numberStyle).value(0) : QString(),
                  c.text);
    }
}

TEST_F(PhotoIconTextsTest, ClocksFreeAndFixedTexts)
{
    // A missing text becomes a default PhotoText, so the checks below still have an object to
    // read.
    const PhotoText clock = textOf("time", "date=0,secs=0").value_or(PhotoText());
    EXPECT_TRUE(clock.clock);
    EXPECT_TRUE(clock.ticks);
    EXPECT_EQ(clock.timeFormat, "hh:nn");
    // A clock ticks unless its options say tick=0.
    EXPECT_FALSE(textOf("time", "tick=0").value_or(PhotoText()).ticks);

    const PhotoText free =
        textOf("flextext", "desc=Door [x],kind=knx,textalign=r").value_or(PhotoText());
    EXPECT_EQ(free.baseText, "Door [x]");
    EXPECT_TRUE(free.knxText);
    EXPECT_TRUE(free.wraps);
    EXPECT_TRUE(free.alignRight);
    EXPECT_FALSE(free.clock);

    const PhotoText fixed = textOf("text", "fontsize=150").value_or(PhotoText());
    EXPECT_EQ(fixed.baseText, "Hall");
    EXPECT_EQ(fixed.fontSize, "150");
    EXPECT_FALSE(fixed.wraps);

    // Picture icons write no text.
    for (const char *kind : {"switch", "dimmer", "rgb", "staticimage", "albumcover", "nonsense"})
        EXPECT_FALSE(textOf(kind, "")) << kind;
}

} // namespace
