// The energy flow overview: options, energy values, arrows, battery and texts, and its hosts.
#include "views/TorvixSEMOverview.h"
#include "cells/TorvixSEMOverviewCell.h"
#include "views/SEMOverviewData.h"
#include "views/SEMOverviewTexts.h"
#include "widgets/CellFixture.h"
#include "widgets/oDesign.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

using namespace orvixtest;

namespace {

// Energy values travel as a compact JSON object in base64, so the tests wrap their documents the
// same way before handing them over.
QString energyValue(const QJsonObject &doc)
{
    return QString::fromLatin1(QJsonDocument(doc).toJson(QJsonDocument::Compact).toBase64());
}

// A flag is on for a number other than 0: "2" switches it on, while "yes" or an item without "="
// counts as off. With hasbattery=1,hasbattery=0 the later 0 holds. In hasprod=1=2 the second "="
// does not spoil the 1. Without an entry iconnr is 1.
TEST(SEMOverviewDataTest, OptionsReadAsNumbersAndLaterItemsWin)
{
    struct Case
    {
        const char *text;
        bool bat, prod, wind;
        int iconnr;
    };
    const Case cases[] = {
        {"", false, false, false, 1},
        {"hasbattery=1,hasprod=2,wind=1,iconnr=3", true, true, true, 3},
        {"hasbattery=yes,hasprod=0", false, false, false, 1},
        {"hasbattery=1,hasbattery=0,hasprod", false, false, false, 1},
        {"a=b=c,hasprod=1=2", false, true, false, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const SEMOverviewOptions o = readSEMOverviewOptions(QString::fromUtf8(c.text));
        EXPECT_EQ(o.hasBat, c.bat);
        EXPECT_EQ(o.hasProd, c.prod);
        EXPECT_EQ(o.hasWind, c.wind);
        EXPECT_EQ(o.iconnr, c.iconnr);
    }
}

TEST(SEMOverviewDataTest, ArrowsBatteryAndTexts)
{
    // The C locale fixes the decimal point, so "0.5 kW" does not depend on the machine's settings.
    QLocale::setDefault(QLocale::c());
    struct Arrow
    {
        bool one;
        int scheme;
        ArgbColor fg;
        SEMArrowStyle style;
    };
    // With the first flag set the scheme chooses: 6 plum, 5 green, 4 dark, and light for the
    // others tried. Without it the scheme is ignored and the text colour decides: scheme 6 with
    // white text gives a light arrow, black text a dark one.
    const Arrow arrows[] = {
        {true, 6, 0, SEMArrowStyle::Plum},           {true, 5, 0, SEMArrowStyle::Green},
        {true, 4, 0, SEMArrowStyle::Dark},           {true, 0, 0, SEMArrowStyle::Light},
        {true, 3, 0, SEMArrowStyle::Light},          {false, 6, 0xFFFFFFFF, SEMArrowStyle::Light},
        {false, 0, 0xFF000000, SEMArrowStyle::Dark},
    };
    for (const Arrow &a : arrows)
        EXPECT_EQ(semArrowStyle(a.one, a.scheme, a.fg), a.style) << a.scheme;
    // Only the sign counts, with no dead zone: 0.01 already gives a direction although its text
    // rounds to "0.0 kW". Exactly 0 gives no direction and no text.
    EXPECT_EQ(semGridDirection(-0.46f), -1);
    EXPECT_EQ(semGridDirection(0.01f), 1);
    EXPECT_EQ(semGridDirection(0), 0);
    EXPECT_EQ(semProductionDirection(2.5f), -1) << "from the production on the right";
    // The sign is left to the arrow, so -0.46 is written as its rounded amount, 0.5.
    EXPECT_EQ(semPowerText(-0.46f), "0.5 kW");
    EXPECT_EQ(semPowerText(0.01f), "0.0 kW");
    EXPECT_EQ(semPowerText(0), QString());

    struct Battery
    {
        float d, e;
        float level;
        const char *still;
        int bars;
    };
    // The level is d / e in percent: 10 of 40 is 25. With e at 0 nothing is divided and d = 3
    // gives 50. The levels 15 and 14 lie on either side of a picture change, sem_bat_s1 to
    // sem_bat_s0, while both keep one bar.
    const Battery batteries[] = {
        {3, 0, 50, "sem_bat_s2", 3},    {10, 40, 25, "sem_bat_s1", 2},
        {15, 100, 15, "sem_bat_s1", 1}, {14, 100, 14, "sem_bat_s0", 1},
        {85, 100, 85, "sem_bat_s4", 4},
    };
    for (const Battery &b : batteries) {
        SCOPED_TRACE(b.level);
        EXPECT_FLOAT_EQ(semBatteryLevel(b.d, b.e), b.level);
        EXPECT_EQ(semBatteryPicture(b.level), b.still);
        EXPECT_EQ(semBatteryBars(b.level), b.bars);
    }
    EXPECT_EQ(semLevelText(25), "25%");
}

TEST(SEMOverviewDataTest, ValuesKeepWhatIsMissingAndBadValuesChangeNothing)
{
    SEMEnergyValues before;
    before.F = 3;
    // The reader takes the former values as its base and returns a new set, so F survives a
    // document that names only A and B.
    const auto read = readSEMEnergyValues(energyValue({{"A", -0.46}, {"B", "2"}}), before);
    // The result must be present before it is dereferenced below, so a failure stops the test
    // here.
    ASSERT_TRUE(read);
    EXPECT_FLOAT_EQ(read->A, -0.46f);
    EXPECT_FLOAT_EQ(read->B, 0) << "a text is no number";
    EXPECT_FLOAT_EQ(read->F, 3) << "missing keeps";
    // These fail at different stages: no content, no base64, and valid JSON that is not an object.
    // Each gives an empty result, so the caller can keep what it has.
    for (const char *bad : {"", "%%%", "WzFd", "bnVsbA=="}) // "[1]", "null"
        EXPECT_FALSE(readSEMEnergyValues(QString::fromLatin1(bad), before)) << bad;
}

class TorvixSEMOverviewTest : public CellTest
{
};

TEST_F(TorvixSEMOverviewTest, TheOverviewDrawsItsValuesAndMovesOnlyWhileSomethingFlows)
{
    QLocale::setDefault(QLocale::c());
    QWidget host;
    host.resize(400, 240);
    auto *view = new TorvixSEMOverview(nullptr, &host);
    view->setGeometry(10, 10, 380, 220);
    view->setExtra(QStringLiteral("hasbattery=1,hasprod=1"));
    host.show();
    // Visible but without values, the view has nothing to move.
    EXPECT_FALSE(view->animates());
    view->setValue(energyValue({{"A", -0.46}, {"B", 2.5}, {"C", 1}, {"D", 10}, {"E", 40}}));
    EXPECT_TRUE(view->animates());
    EXPECT_EQ(view->gridDirection(), -1);
    EXPECT_EQ(view->productionDirection(), -1);
    // F is missing, so the consumption reads 0.0 kW, yet it is shown where another power of 0
    // would have no text. The level comes from D and E, 10 of 40. The signs of A and B appear only
    // in the directions above.
    EXPECT_EQ(view->texts(),
              (QStringList{"Consumption 0.0 kW", "0.5 kW", "2.5 kW", "25%", "1.0 kW"}));
    // D and E are not named here, so E is still 40 after this document and after the unreadable
    // one that follows.
    view->setValue(energyValue({{"A", 0}, {"B", 0}, {"C", 0}}));
    EXPECT_FALSE(view->animates());
    view->setValue(QStringLiteral("no json"));
    EXPECT_FLOAT_EQ(view->values().E, 40);
    host.hide();
    // A = 2 would set the arrows moving if the view were visible. The value is still taken, and
    // grab() can paint the hidden view.
    view->setValue(energyValue({{"A", 2}}));
    EXPECT_FALSE(view->animates()) << "hidden";
    const QImage picture = view->grab().toImage();
    EXPECT_FALSE(picture.isNull());
}

// On a plan the overview is painted in the plan's scale. Its texts never become smaller than
// readable (or than their own size, where that is smaller): a text that has no room at that
// size is left out, the consumption first losing its caption. What is painted lies inside the
// overview, clear of the pictures and of the other texts; at its own size and larger nothing
// changes.
TEST_F(TorvixSEMOverviewTest, TextsStayReadableAndClearOfEachOtherAtAnyScale)
{
    QLocale::setDefault(QLocale::c());
    const QSizeF design(360, 220);
    QWidget host;
    host.resize(800, 500);
    auto *view = new TorvixSEMOverview(nullptr, &host);
    view->setExtra(QStringLiteral("hasbattery=1,hasprod=1"));
    view->setValue(
        energyValue({{"A", -0.46}, {"B", 12.5}, {"C", 1.2}, {"D", 10}, {"E", 40}, {"F", 2.1}}));
    // The drawn size is the coordinate space of the layout. The widget's geometry may then differ
    // from it, and the painting is scaled to fit.
    view->setDrawnSize(design);
    host.show();
    view->setGeometry(0, 0, 360, 220);
    // These texts at scale 1 are the reference for the larger scales and give each text's own size
    // for the readable limit.
    const SEMPaintedTexts natural = view->paintedTexts();
    for (const SEMPaintedText &text : natural)
        ASSERT_FALSE(text.text.isEmpty()) << "all five at the design size";
    EXPECT_EQ(natural[SEMUsage].text, "Consumption 2.1 kW");

    const SEMOverviewGeometry geo =
        semOverviewGeometry(design.width(), design.height(), true, getUiScale());
    // The picture squares are in design coordinates like the text boxes, so the two can be
    // compared at any scale without conversion.
    const QList<QRectF> pictures{semPictureSquare(geo.usageIcon), semPictureSquare(geo.gridIcon),
                                 semPictureSquare(geo.homeIcon), semPictureSquare(geo.prodIcon),
                                 semPictureSquare(geo.batteryIcon)};
    for (const qreal scale : {0.3, 0.45, 0.6, 0.8, 1.0, 1.5}) {
        SCOPED_TRACE(scale);
        view->setGeometry(0, 0, qRound(design.width() * scale), qRound(design.height() * scale));
        // The smaller of the two ratios is the one at which the whole design fits. At 0.3 the view
        // is 108 by 66 and both ratios are 0.3.
        const qreal drawn = qMin(view->width() / design.width(), view->height() / design.height());
        const SEMPaintedTexts texts = view->paintedTexts();
        QList<QRectF> shown;
        for (size_t n = 0; n < texts.size(); ++n) {
            const SEMPaintedText &text = texts[n];
            // Text, box and pixels are in design units, so at 1.5 they must equal those at 1; only
            // the painting grows.
            if (scale >= 1) {
                EXPECT_EQ(text.text, natural[n].text);
                EXPECT_EQ(text.box, natural[n].box);
                EXPECT_EQ(text.pixels, natural[n].pixels);
            }
            if (text.text.isEmpty())
                continue;
            // Design pixels times the scale give pixels on screen: 20 at 0.3 would be 6. A text
            // naturally smaller than the readable limit is held to its own size instead, and 0.01
            // absorbs rounding.
            EXPECT_GE(text.pixels * drawn + 0.01,
                      qMin<qreal>(smallestReadablePixels(), natural[n].pixels))
                << text.text.toStdString();
            if (scale >= 1)
                continue; // as the layout has it
            EXPECT_TRUE(QRectF(QPointF(), design).contains(text.box)) << text.text.toStdString();
            // The list holds the texts accepted so far, so each pair of shown texts is compared
            // once, besides each text with the pictures.
            for (const QRectF &other : pictures + shown)
                EXPECT_FALSE(other.intersects(text.box)) << text.text.toStdString();
            shown << text.box;
        }
        EXPECT_FALSE(texts[SEMUsage].text.isEmpty()) << "the consumption always shows";
    }
}

TEST_F(TorvixSEMOverviewTest, TheRowTakesTheEnergyKeyAndAsksOnlyWhileAnswered)
{
    TorvixPageComponent *pc = node(QStringLiteral("semelement"), QStringLiteral("hasprod=1"));
    // The node's own group is "0", yet the row takes the energy key below: that key does not come
    // from the node.
    pc->statusgroup = QStringLiteral("0");
    auto *row = cell<TorvixSEMOverviewCell>(pc);
    EXPECT_EQ(row->height(), 240);
    row->processStatusString(QStringLiteral("844424930131972"), energyValue({{"A", 1.5}}),
                             QString());
    EXPECT_FLOAT_EQ(row->overview()->values().A, 1.5f);
    // This key is the right one with a digit added. It must not match by prefix, so A stays at
    // 1.5.
    row->processStatusString(QStringLiteral("cid8444249301319720"), energyValue({{"A", 9}}),
                             QString());
    EXPECT_FLOAT_EQ(row->overview()->values().A, 1.5f);
    row->RefreshValues();
    EXPECT_TRUE(kanzo.reads.isEmpty());
    // The same call that read nothing before now makes one read, and it asks with the "cid" form
    // of the key.
    kanzo.demo = 1;
    row->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads.first().statusgroup, "cid844424930131972");
}

} // namespace
