/*
 * Checks how a text line becomes an alert, when a repeated alert is held back, how placeholders in
 * a message are filled, and which sound and box a message leads to. The line cases form a table
 * that one parameterised test runs through. The functions take all input as arguments, the time
 * included, so no window or clock has to be set up.
 */
#include "model/TorvixAlerts.h"
#include "pages/AlertLines.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct LineCase
{
    const char *line;
    ParsedAlertLine::Kind kind;
    int alertId = 0;
    const char *text = "";
    int snapshotId = -1;
    int device = 0;
};

// GoogleTest finds this by the argument's namespace and prints the line in its messages, so it
// must stay beside LineCase.
void PrintTo(const LineCase &c, std::ostream *os)
{
    *os << '"' << c.line << '"';
}

class ParseAlertLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ParseAlertLineTest, Fields)
{
    const LineCase &c = GetParam();
    const ParsedAlertLine parsed = ParseAlertLine(QString::fromUtf8(c.line));
    ASSERT_EQ(parsed.kind, c.kind) << c.line;
    // The other kinds carry no fields worth comparing, so their table rows leave the defaults.
    if (c.kind != ParsedAlertLine::Alert)
        return;
    EXPECT_EQ(parsed.alert.alertId, c.alertId);
    EXPECT_EQ(parsed.alert.text, QString::fromUtf8(c.text));
    EXPECT_EQ(parsed.alert.snapshotId, c.snapshotId);
    EXPECT_EQ(parsed.alert.device, c.device);
}

// After A1 the third value is the snapshot id; a line starting with A has none and gives -1. One
// further word is the text, even if it is a number. With two, the first is the device and the
// second the text; a device that is no number, such as cam, becomes 0. Without quotes only one
// word of the text is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, ParseAlertLineTest,
    ::testing::Values(LineCase{"A1 7 0 12", ParsedAlertLine::Alert, 7, "", 12, 0},
                      LineCase{"A1 7 0 12 3", ParsedAlertLine::Alert, 7, "3", 12, 0},
                      LineCase{"A1 7 0 12 3 word", ParsedAlertLine::Alert, 7, "word", 12, 3},
                      LineCase{"A1 7 0 12 cam word", ParsedAlertLine::Alert, 7, "word", 12, 0},
                      LineCase{"A1x 7 0 12", ParsedAlertLine::Alert, 7, "", 12, 0},
                      LineCase{"A1 7 0", ParsedAlertLine::TooShort},
                      LineCase{"A 7 0", ParsedAlertLine::Alert, 7, "", -1, 0},
                      LineCase{"A 7 0 two words", ParsedAlertLine::Alert, 7, "two", -1, 0},
                      LineCase{"A 7 0 \"two words\"", ParsedAlertLine::Alert, 7, "two words", -1,
                               0},
                      LineCase{"A 7", ParsedAlertLine::TooShort},
                      LineCase{"A x 0 text", ParsedAlertLine::Malformed},
                      LineCase{"A 7 zero text", ParsedAlertLine::Malformed},
                      LineCase{"A1 7 0 snap", ParsedAlertLine::Malformed},
                      LineCase{"S 7 0 1", ParsedAlertLine::NotAlert},
                      LineCase{"A", ParsedAlertLine::NotAlert},
                      LineCase{"a 7 0", ParsedAlertLine::NotAlert}));

TEST(AlertLinesTest, RepeatLimitHoldsBackWithinItsTime)
{
    TorvixAlert alert;
    const QDateTime now = QDateTime::currentDateTime();
    // Code 1 means 60 seconds: after 59 the alert is held back, after exactly 60 it may show
    // again.
    alert.maxEvery = 1;
    EXPECT_FALSE(AlertHeldBack(alert, now)) << "never shown";
    alert.lastDone = now.addSecs(-59);
    EXPECT_TRUE(AlertHeldBack(alert, now));
    alert.lastDone = now.addSecs(-60);
    EXPECT_FALSE(AlertHeldBack(alert, now));
    alert.maxEvery = 0;
    alert.lastDone = now;
    EXPECT_FALSE(AlertHeldBack(alert, now)) << "no limit";
    alert.maxEvery = 9;
    // One second short of the 86400 in a day.
    alert.lastDone = now.addSecs(-86399);
    EXPECT_TRUE(AlertHeldBack(alert, now)) << "an unknown code means a day";
}

TEST(AlertLinesTest, MessagePlaceholders)
{
    // Single-digit day, month, hour and seconds show that each is padded to two digits.
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 2));
    EXPECT_EQ(ExpandAlertMessage("Door [x] at [t] on [d]", "front", now),
              "Door front at 09:05 on 07-03");
    EXPECT_EQ(ExpandAlertMessage("[D] [T] [x][x]", "ab", now), "07-03-2024 09:05:02 abab");
    // Unknown and unclosed placeholders stay in the text as written.
    EXPECT_EQ(ExpandAlertMessage("[X] [q] [x", "ab", now), "[X] [q] [x") << "case-sensitive";
    EXPECT_EQ(ExpandAlertMessage("-", "ab", now), "-");
}

TEST(AlertLinesTest, SubstitutedTextIsNotExpandedAgain)
{
    const QDateTime now(QDate(2024, 3, 7), QTime(9, 5, 2));
    // The inserted name itself holds placeholders. Replacing one placeholder after another over
    // the whole text would expand them too, so the message must be filled in a single pass.
    EXPECT_EQ(ExpandAlertMessage("Said: [x]", "[d] [T] [x]", now), "Said: [d] [T] [x]");
}

TEST(AlertLinesTest, Presentation)
{
    using Box = AlertShowing::Box;
    struct Case
    {
        const char *message;
        bool withSnapshot;
        bool sound;
        Box box;
    };
    // "-" means no sound and "." means sound without a box. A snapshot brings up the picture box
    // even for "-", which still stays silent.
    for (const Case &c :
         {Case{"Hello", false, true, Box::Message}, Case{"-", false, false, Box::None},
          Case{".", false, true, Box::None}, Case{"Hello", true, true, Box::MessageWithPicture},
          Case{"-", true, false, Box::MessageWithPicture}}) {
        const AlertShowing showing = PlanAlertShowing(c.message, c.withSnapshot);
        EXPECT_EQ(showing.playSound, c.sound) << c.message;
        EXPECT_EQ(showing.box, c.box) << c.message;
        EXPECT_EQ(showing.message, c.message);
    }
}

} // namespace
