#include "cells/TorvixFlexTextCell.h"
#include "model/TorvixPageComponent.h"
#include "support/TestClock.h"
#include "widgets/CellFixture.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/ToLabel.h"

using namespace orvixtest;

namespace {

TEST(FlexTextTest, RowTexts)
{
    struct Row
    {
        const char *description;
        bool knx;
        const char *value;
        const char *text;
    };
    const Row rows[] = {
        {"Outside [x] and [x]", true, "3", "Outside 3 and 3"},
        {"Power: ", false, "12 W", "Power: 12 W"},
        {"Power: ", false, "0", "No information available"},
        {"Level [x]", true, "0", "Level 0"},
        {"", false, "", "No information available"},
        {"", true, "", "No information available"},
        {"Open 8*comma*9 a*eqsign*b", false, "", "Open 8,9 a=b"},
        {"[x]", false, "", "[x]"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.description);
        EXPECT_EQ(flexRowText(QLatin1String(r.description), r.knx, QLatin1String(r.value)),
                  QLatin1String(r.text));
    }
}

TEST(FlexTextTest, EntitiesAreDecodedOnce)
{
    EXPECT_EQ(decodeTextEntities("&lt;b&gt;"), "<b>");
    EXPECT_EQ(decodeTextEntities("&amp;lt;"), "&lt;");
    EXPECT_EQ(decodeTextEntities("&quot;Tom&apos;s&quot; &amp; &amp;amp;"), "\"Tom's\" & &amp;");
    EXPECT_EQ(decodeTextEntities("a & b &unknown; &lt"), "a & b &unknown; &lt");
}

class FlexTextCellTest : public CellTest
{
protected:
    TorvixFlexTextCell *row(const QString &options, const QString &statusgroup = "1/1/1")
    {
        TorvixPageComponent *pc = node(QStringLiteral("flextext"), options);
        pc->statusgroup = statusgroup;
        auto *made = cell<TorvixFlexTextCell>(pc);
        made->setExtra(options);
        return made;
    }
};

TEST_F(FlexTextCellTest, ValuesOfTheStatusGroupBuildTheText)
{
    // Until the gateway reports a value the row says its description with the unknown value's
    // dash (it stayed empty: a row of nothing on the page).
    TorvixFlexTextCell *text = row("desc=Weather: ");
    EXPECT_EQ(text->FLabel->text(), "Weather: " + unknownValueText());
    EXPECT_EQ(row("kind=knx,desc=Now [x] W")->FLabel->text(), "Now " + unknownValueText() + " W");
    text->processStatusString("1/1/9", "sunny", "x");
    EXPECT_EQ(text->FLabel->text(), "Weather: " + unknownValueText());
    text->processStatusString("1/1/1", "sunny", "x");
    EXPECT_EQ(text->FLabel->text(), "Weather: sunny");
    text->deliverStatusValue("1/1/1", "&lt;rain&gt;", 0);
    EXPECT_EQ(text->FLabel->text(), "Weather: <rain>");
    EXPECT_FALSE(text->leftLabel->isVisibleTo(text));

    // A row without a status group says its description.
    EXPECT_EQ(row("desc=Welcome home!", "")->FLabel->text(), "Welcome home!");
}

// A start from cached pages shows the value kept from the last run at once; the gateway's
// value replaces it, and options applied again (a colour change) keep the newer one.
TEST_F(FlexTextCellTest, TheKeptValueShowsUntilTheGatewaysComes)
{
    TorvixPageComponent *pc = node(QStringLiteral("flextext"), QStringLiteral("desc=Outside: "));
    pc->statusgroup = QStringLiteral("2/0/6");
    pc->setCurrentSValue(QStringLiteral("7.5"));
    auto *text = cell<TorvixFlexTextCell>(pc);
    text->setExtra(pc->extra);
    EXPECT_EQ(text->FLabel->text(), "Outside: 7.5");
    text->processStatusString("2/0/6", "8", "x");
    EXPECT_EQ(text->FLabel->text(), "Outside: 8");
    text->setExtra(pc->extra);
    EXPECT_EQ(text->FLabel->text(), "Outside: 8");
    pc->setCurrentSValue(QString()); // the store outlives the test
}

TEST_F(FlexTextCellTest, TooWideTextsSwingAndFittingOnesStandStill)
{
    TestClock clock;
    page.show();
    TorvixFlexTextCell *text = row("desc=Hi", "");
    EXPECT_FALSE(text->FLabel->swinging());
    EXPECT_EQ(text->FLabel->label()->x(), 0);
    text->setText(QString(200, 'W'));
    EXPECT_TRUE(text->FLabel->swinging());
    EXPECT_GT(text->FLabel->label()->width(), text->FLabel->width());
    clock.advance(1000);
    EXPECT_LT(text->FLabel->label()->x(), 0);
    text->resize(40000, text->height());
    text->doLayout(nullptr);
    EXPECT_FALSE(text->FLabel->swinging());
    EXPECT_EQ(text->FLabel->label()->x(), 0);

    // Design one measures a text a little wider.
    ToFlexLabel label;
    label.setText("Wide");
    const qreal plain = label.textWidth();
    label.setDesignOne(true);
    label.setText("Wider");
    label.setText("Wide");
    EXPECT_DOUBLE_EQ(label.textWidth(), plain * 1.08 + 10);
}

} // namespace
