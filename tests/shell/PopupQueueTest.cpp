/*
 * Checks the order and ids of waiting popups, then the calculations that place a popup's parts and
 * edit a typed code. The queue keeps state between calls, so its test is one continuous sequence.
 * The layout and key functions depend only on their arguments and are checked with tables of
 * inputs and results, without a window.
 */
#include "shell/PopupQueue.h"

#include <gtest/gtest.h>

namespace {

TPopupRec message(const QString &text)
{
    TPopupRec record;
    record.l2 = text;
    return record;
}

TEST(PopupQueueTest, GivesEachPopupTheNextIdAndPutsFrontPopupsFirst)
{
    PopupQueue queue;
    EXPECT_EQ(queue.head(), nullptr);
    EXPECT_EQ(queue.add(message("a"), false), 1);
    EXPECT_EQ(queue.add(message("b"), false), 2);
    EXPECT_EQ(queue.add(message("front"), true), 3);
    EXPECT_EQ(queue.head()->id, 3);
    EXPECT_TRUE(queue.remove(3));
    // A second removal of the same id reports false and leaves the remaining popups in place.
    EXPECT_FALSE(queue.remove(3));
    EXPECT_EQ(queue.head()->id, 1);
    EXPECT_TRUE(queue.remove(1));
    EXPECT_TRUE(queue.remove(2));
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.add(message("c"), false), 4) << "ids are never reused";
}

TEST(PopupQueueTest, PanelGrowsWithTheMessage)
{
    // The lengths sit on both sides of each step. At 71 and again at 140 characters both heights
    // grow by 17, so the panel stays 90 higher than its message.
    const struct
    {
        int length;
        int panel;
        int message;
    } cases[] = {{0, 130, 40}, {70, 130, 40}, {71, 147, 57}, {139, 147, 57}, {140, 164, 74}};
    for (const auto &c : cases) {
        const TPopupRec record = message(QString(c.length, QLatin1Char('x')));
        EXPECT_EQ(PopupLayout::panelHeight(record), c.panel) << c.length;
        EXPECT_EQ(PopupLayout::messageHeight(record), c.message) << c.length;
    }
}

TEST(PopupQueueTest, APromptsPiecesFollowOneAnotherBelowItsMessage)
{
    using PopupLayout::PromptPlaces;
    // A message 17 higher moves all four places down by 17, for example 65 to 82; the distances
    // between them stay the same.
    const struct
    {
        int message;
        PromptPlaces places;
    } cases[] = {{17, {65, 115, 364, 416}}, {34, {82, 132, 381, 433}}};
    for (const auto &c : cases)
        EXPECT_EQ(PopupLayout::promptPlaces(c.message, 237), c.places) << c.message;
}

TEST(PopupQueueTest, PanelIsCentredAndCutToTheArea)
{
    // (800 - 300) / 2 = 250 and (600 - 120) / 2 = 240. A panel larger than the area takes the
    // area's size at 0, 0 instead of a negative position.
    EXPECT_EQ(PopupLayout::centredPanel({300, 120}, {800, 600}), QRect(250, 240, 300, 120));
    EXPECT_EQ(PopupLayout::centredPanel({300, 378}, {250, 200}), QRect(0, 0, 250, 200));
}

TEST(PopupQueueTest, ButtonsSitAroundTheMiddleOrAlone)
{
    using PopupLayout::buttonLefts;
    // Two buttons of 100 leave a gap of 20 in the middle and 40 at each side; a single one is
    // centred at 100. -1 stands for a button that is not there.
    EXPECT_EQ(buttonLefts(300, 100, true, true), std::make_pair(40, 160));
    EXPECT_EQ(buttonLefts(300, 100, true, false), std::make_pair(100, -1));
    EXPECT_EQ(buttonLefts(300, 100, false, true), std::make_pair(-1, 100));
}

TEST(PopupQueueTest, KeyPadEditsAtTheCaret)
{
    const QChar erase(0x232B);
    // A caret beyond the text counts as its end: position 7 in "12" appends the 3 and ends at 3.
    // Erasing at position 0 changes nothing.
    const struct
    {
        PinEntry before;
        QChar key;
        PinEntry after;
    } cases[] = {
        {{"", 0}, '1', {"1", 1}},       {{"12", 1}, '9', {"192", 2}},
        {{"12", 2}, '0', {"120", 3}},   {{"12", 0}, erase, {"12", 0}},
        {{"123", 3}, erase, {"12", 2}}, {{"123", 2}, erase, {"13", 1}},
        {{"12", 7}, '3', {"123", 3}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(pressPinKey(c.before, c.key), c.after) << c.before.text.toStdString();
}

TEST(PopupQueueTest, EnteredCodeKeepsOnlyDigits)
{
    EXPECT_EQ(enteredCode("123456"), 123456);
    EXPECT_EQ(enteredCode("12-34 56"), 123456);
    EXPECT_EQ(enteredCode("0042"), 42);
    EXPECT_EQ(enteredCode(""), -1);
    EXPECT_EQ(enteredCode("abc"), -1);
    // Thirty nines do not fit the number, so the result is -1, the same as for a text without
    // digits.
    EXPECT_EQ(enteredCode(QString(30, QLatin1Char('9'))), -1);
}

} // namespace
