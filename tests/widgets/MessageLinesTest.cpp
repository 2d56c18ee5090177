/*
 * Checks how messageLines wraps a message, given a function that measures a piece of text and the
 * room on a line. A table of texts runs through setIn20, whose measure counts characters, so the
 * expected breaks can be counted by hand and depend on no font.
 */
#include "widgets/MessageLines.h"

#include <gtest/gtest.h>

namespace {

// Each letter one unit wide, lines of 20.
QString setIn20(const QString &text)
{
    return messageLines(
        text, [](const QString &piece) { return qreal(piece.size()); }, 20);
}

TEST(MessageLinesTest, WordsFillTheLinesAndALongPathBreaksOnlyWhereItMust)
{
    const struct
    {
        const char *what;
        QString text, lines;
    } cases[] = {
        {"fits", "Saved to /tmp/a.", "Saved to /tmp/a."},
        {"words wrap", "The settings could not be saved", "The settings could\nnot be saved"},
        {"a path that fits a line of its own starts one", "saved in /home/anna/data.ocf now",
         "saved in\n/home/anna/data.ocf\nnow"},
        {"a longer path breaks after its last slash that fits",
         "to /home/anna/.local/share/orvix/settings.ocf. Changes",
         "to\n/home/anna/.local/\nshare/orvix/\nsettings.ocf.\nChanges"},
        {"a name longer than a line breaks between letters", "to /a/averyveryverylongfoldername/x",
         "to\n/a/\naveryveryverylongfol\ndername/x"},
        {"line breaks stay", "first\nsecond line", "first\nsecond line"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(setIn20(c.text), c.lines) << c.what;
        // Spaces and newlines are removed on both sides because a break may replace a space or be
        // added inside a path; the other characters must all survive in order.
        EXPECT_EQ(setIn20(c.text).remove(u'\n').remove(u' '),
                  QString(c.text).remove(u' ').remove(u'\n'))
            << c.what << ": nothing is cut";
    }
}

} // namespace
