/*
 * Checks how status text is split: ForEachStatusLine cuts it into lines, and sharedStatusLines
 * turns those with enough fields into records of kind, key, type and value.
 */
#include "widgets/StatusLines.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

QStringList linesOf(const QString &text)
{
    QStringList lines;
    ForEachStatusLine(text, [&lines](QStringView line) { lines << line.toString(); });
    return lines;
}

TEST(StatusLinesTest, LineEnds)
{
    EXPECT_EQ(linesOf("a\r\nb\rc\nd"), QStringList({"a", "b", "c", "d"}));
    EXPECT_EQ(linesOf("a\n\nb\n"), QStringList({"a", "", "b"}));
    EXPECT_EQ(linesOf(""), QStringList());
}

TEST(StatusLinesTest, OnlyLinesOfFourFieldsOrMore)
{
    // The G line has three fields and is dropped, so the S line after it moves up to index 1.
    const QList<StatusLine> lines =
        sharedStatusLines("S 1/2/3 1.001 1\r\nG 1/2/4 5.001\nS k t \"a b\" extra\nA 7 0 x");
    ASSERT_EQ(lines.size(), 2 + 1);
    EXPECT_EQ(lines.at(0).kind, "S");
    EXPECT_EQ(lines.at(0).key, "1/2/3");
    EXPECT_EQ(lines.at(0).type, "1.001");
    EXPECT_EQ(lines.at(0).value, "1");
    EXPECT_EQ(lines.at(1).value, "a b") << "quoted values keep their spaces";
    EXPECT_EQ(lines.at(2).kind, "A");
}

TEST(StatusLinesTest, ANewTextIsSplitAgain)
{
    EXPECT_EQ(sharedStatusLines("S a t 1").at(0).value, "1");
    // This result is held across the next call, so splitting another text must not write into
    // records already handed out.
    const QList<StatusLine> kept = sharedStatusLines("S a t 1");
    EXPECT_EQ(sharedStatusLines("S a t 2").at(0).value, "2");
    EXPECT_EQ(kept.at(0).value, "1") << "an earlier result stays as it was";
}

} // namespace
