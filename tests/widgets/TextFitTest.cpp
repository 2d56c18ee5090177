#include "widgets/TextFit.h"

#include <QFontMetrics>
#include <QRect>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

constexpr QChar softHyphen(0x00AD);

QFont font20()
{
    QFont font;
    font.setPixelSize(20);
    return font;
}

int oneLine(const QString &text, const QFont &font = font20())
{
    return QFontMetrics(font).horizontalAdvance(text);
}

// The text as it reads once drawn: the break points it was given taken out.
QString plain(QString text)
{
    return text.remove(softHyphen);
}

// How texts are set: the room is given as a share of the text's one-line width at full size
// and a number of lines; the result as how it fits and whether its font was made smaller.
TEST(TextFitTest, FromWholeToSmallerToBrokenToTrimmed)
{
    struct Case
    {
        const char *text;
        qreal widthShare; // of the one-line width at full size
        int lines;        // the room's height in lines
        TextFitRules rules;
        TextFit fit;
        bool smaller;
    };
    const Case cases[] = {
        {"Kitchen", 1.0, 1, {true, true}, TextFit::OneLine, false},
        {"Spots Bücherregal", 0.8, 2, {true, true}, TextFit::Wrapped, false},
        // One word a little too long: set smaller on its line.
        {"Schrankbeleuchtung", 0.85, 2, {true, true}, TextFit::OneLine, true},
        {"Электроснабжение", 0.85, 1, {false, true}, TextFit::OneLine, true},
        // Two words whose longer one is too wide for a line: smaller, on two lines.
        {"Beleuchtung Schrankwand", 0.45, 2, {true, true}, TextFit::Wrapped, true},
        // Too long even at the floor: broken between letters where lines are left, else cut.
        {"Schrankbeleuchtung", 0.5, 2, {true, true}, TextFit::Broken, true},
        {"Электроснабжение", 0.5, 2, {true, true}, TextFit::Broken, true},
        {"Schrankbeleuchtung", 0.5, 1, {true, true}, TextFit::Trimmed, true},
        {"Schrankbeleuchtung", 0.5, 2, {false, true}, TextFit::Trimmed, true},
        // Without shrinking: as a plain label, at its own size.
        {"Schrankbeleuchtung", 0.85, 1, {false, false}, TextFit::Trimmed, false},
        {"Schrankbeleuchtung", 0.6, 2, {true, false}, TextFit::Broken, false},
        {"", 0.0, 1, {false, false}, TextFit::OneLine, false},
    };
    const QFont font = font20();
    const int lineHeight = QFontMetrics(font).height();
    for (const Case &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        const QSize room(qRound(oneLine(text) * c.widthShare), lineHeight * c.lines);
        SCOPED_TRACE(testing::Message() << c.text << " in " << room.width() << "x" << c.lines);
        const FittedText fitted = fitText(font, text, room, c.rules);
        EXPECT_EQ(fitted.fit, c.fit);
        EXPECT_EQ(fitted.font.pixelSize() < 20, c.smaller) << fitted.font.pixelSize();
        EXPECT_GE(fitted.font.pixelSize(), 14); // never below 70 %
        const QFontMetrics metrics(fitted.font);
        if (c.fit == TextFit::Trimmed)
            EXPECT_TRUE(fitted.text.endsWith(QChar(0x2026))) << fitted.text.toStdString();
        else
            EXPECT_EQ(plain(fitted.text), text);
        if (fitted.flags & Qt::TextWordWrap) {
            const QRect drawn =
                metrics.boundingRect(QRect(QPoint(), room), fitted.flags, fitted.text);
            EXPECT_LE(drawn.width(), room.width());
            EXPECT_LE(drawn.height(), room.height());
        } else {
            EXPECT_LE(metrics.horizontalAdvance(fitted.text), room.width());
        }
    }
}

// A word is broken between letters only where it is too long for a line, and never so that
// a single letter stands alone at either end.
TEST(TextFitTest, BreakPointsLeaveTwoLettersAtEachEnd)
{
    const QFont font = font20();
    const QString text = QStringLiteral("Bad Schrankbeleuchtung");
    const QSize room(oneLine(QStringLiteral("Schrankbel")), QFontMetrics(font).height() * 4);
    const FittedText fitted = fitText(font, text, room, {true, true});
    ASSERT_EQ(fitted.fit, TextFit::Broken);
    const QStringList words = fitted.text.split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 2);
    EXPECT_EQ(words[0], QStringLiteral("Bad"));
    const QStringList parts = words[1].split(softHyphen);
    EXPECT_EQ(parts.size(), QStringLiteral("Schrankbeleuchtung").size() - 2);
    EXPECT_EQ(parts.first(), QStringLiteral("Sc"));
    EXPECT_EQ(parts.last(), QStringLiteral("ng"));
}

// A caption followed by a value (a time, a number): wherever the text is broken or cut, it is
// in the caption; the value stays whole, and on one line.
TEST(TextFitTest, AValueAtTheEndIsNeverTheCutPart)
{
    const QFont font = font20();
    const int lineHeight = QFontMetrics(font).height();
    const QString caption = QString::fromUtf8("Запланировано на  ");
    const QString value = QStringLiteral("07:00");
    const QString text = caption + value;
    struct Case
    {
        qreal widthShare; // of the one-line width at full size
        int lines;
        bool wordWrap;
    };
    const Case cases[] = {
        {0.5, 1, false}, {0.5, 1, true}, {0.4, 2, true}, {0.3, 3, true}, {0.2, 1, false}};
    for (const Case &c : cases) {
        const QSize room(qRound(oneLine(text) * c.widthShare), lineHeight * c.lines);
        SCOPED_TRACE(testing::Message() << room.width() << "x" << c.lines << " " << c.wordWrap);
        const FittedText fitted = fitText(font, text, room, {c.wordWrap, true, value.size()});
        EXPECT_TRUE(fitted.text.endsWith(QLatin1Char(' ') + value)) << fitted.text.toStdString();
        const QFontMetrics metrics(fitted.font);
        // Cut, the caption leaves an ellipsis where it has room for one; a room narrower than
        // the value itself shows the value alone.
        const bool roomForEllipsis =
            metrics.horizontalAdvance(QStringLiteral("\u2026  ") + value) <= room.width();
        if (fitted.fit == TextFit::Trimmed && roomForEllipsis) {
            EXPECT_TRUE(fitted.text.contains(QChar(0x2026))) << "the caption is cut";
            EXPECT_LE(metrics.horizontalAdvance(fitted.text), room.width());
        }
    }
    // Without a value the end is cut like any other part.
    const QSize narrow(qRound(oneLine(text) * 0.5), lineHeight);
    EXPECT_FALSE(fitText(font, text, narrow, {false, true}).text.endsWith(value));
}

} // namespace
