/*
 * Checks how a length is shared out among frame children: code x takes a fixed size, p a
 * percentage and r a share of the rest. The tests turn short child lists into slots with slotsOf,
 * let SizeFrameSlots change them in place, and compare which are shown and how long they are.
 */
#include "pages/FrameSizing.h"

#include <gtest/gtest.h>

namespace {

struct Child
{
    const char *pt;
    int pv, pm;
};
struct Result
{
    bool shown;
    int extent;
};

// Slots begin as shown with the given extent, so a test can tell an extent that was written from
// one left alone.
QList<FrameSlot> slotsOf(std::initializer_list<Child> children, int startExtent = 0)
{
    QList<FrameSlot> slots;
    for (const Child &c : children)
        slots.append({c.pt, c.pv, c.pm, true, startExtent});
    return slots;
}

TEST(FrameSizingTest, ExtentsForLayoutCodes)
{
    struct Case
    {
        const char *name;
        int total;
        std::initializer_list<Child> children;
        std::initializer_list<Result> expected;
    };
    // Fixed sizes go first wherever they stand: 600 less 100 leaves 500, or 250 for each of two
    // rests. A percentage is of the total but is cut to what remains, so 30 percent of 1000 gives
    // 200 after a fixed 800. Rests divide what is left by the children still to come: 100 gives
    // 33, then half of 67 rounded to 34, then 33. A rest of 300 that is not above its minimum of
    // 300 hides, and the next one gets all 600.
    const Case cases[] = {
        {"fixed then two rests",
         600,
         {{"x", 100, 0}, {"r", 0, 0}, {"r", 0, 0}},
         {{true, 100}, {true, 250}, {true, 250}}},
        {"two rests", 600, {{"r", 0, 0}, {"r", 0, 0}}, {{true, 300}, {true, 300}}},
        {"three rests after fixed",
         600,
         {{"x", 150, 0}, {"r", 0, 0}, {"r", 0, 0}, {"r", 0, 0}},
         {{true, 150}, {true, 150}, {true, 150}, {true, 150}}},
        {"fixed pass runs first", 600, {{"r", 0, 0}, {"x", 100, 0}}, {{true, 500}, {true, 100}}},
        {"percent", 1000, {{"p", 30, 0}, {"r", 0, 0}}, {{true, 300}, {true, 700}}},
        {"percent takes what remains",
         1000,
         {{"x", 800, 0}, {"p", 30, 0}},
         {{true, 800}, {true, 200}}},
        {"fixed below its minimum hides",
         250,
         {{"x", 100, 0}, {"x", 300, 200}},
         {{true, 100}, {false, 0}}},
        {"fixed above its minimum shows",
         400,
         {{"x", 100, 0}, {"x", 300, 200}},
         {{true, 100}, {true, 300}}},
        {"rest share not above minimum hides",
         600,
         {{"r", 0, 300}, {"r", 0, 300}},
         {{false, 0}, {true, 600}}},
        {"rests share whole pixels",
         100,
         {{"r", 0, 0}, {"r", 0, 0}, {"r", 0, 0}},
         {{true, 33}, {true, 34}, {true, 33}}},
        {"other codes count but are not sized",
         600,
         {{"r", 0, 0}, {"q", 5, 0}},
         {{true, 300}, {true, 0}}},
        {"nothing left", 0, {{"x", 50, 0}, {"r", 0, -1}}, {{false, 0}, {true, 0}}},
        {"a negative fixed size takes nothing",
         600,
         {{"x", -50, 0}, {"r", 0, 0}, {"r", 0, 0}},
         {{true, 0}, {true, 300}, {true, 300}}},
        {"a negative percent takes nothing",
         600,
         {{"p", -10, 0}, {"r", 0, 0}},
         {{true, 0}, {true, 600}}},
    };
    for (const Case &c : cases) {
        QList<FrameSlot> slots = slotsOf(c.children);
        SizeFrameSlots(c.total, slots);
        ASSERT_EQ(slots.size(), qsizetype(c.expected.size())) << c.name;
        int i = 0;
        for (const Result &r : c.expected) {
            EXPECT_EQ(slots.at(i).shown, r.shown) << c.name << " child " << i;
            EXPECT_EQ(slots.at(i).extent, r.extent) << c.name << " child " << i;
            ++i;
        }
    }
}

TEST(FrameSizingTest, HiddenChildKeepsItsExtentAndLeavesTheRoom)
{
    // No sizing here yields 77, so finding it afterwards shows that the hidden slot was not
    // written. The fixed 100 leaves 150, below the second child's minimum of 200; that child hides
    // and the rest takes the 150.
    QList<FrameSlot> slots = slotsOf({{"x", 100, 0}, {"x", 300, 200}, {"r", 0, 0}}, 77);
    SizeFrameSlots(250, slots);
    EXPECT_FALSE(slots.at(1).shown);
    EXPECT_EQ(slots.at(1).extent, 77);
    EXPECT_EQ(slots.at(2).extent, 150);
}

} // namespace
