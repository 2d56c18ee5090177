#include "views/TWeatherView.h"
#include "views/WeatherPicture.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

constexpr qint64 start = 1797375600;

QString forecast(qint64 at, double kelvin)
{
    const QJsonObject current{{"dt", at},
                              {"temp", kelvin},
                              {"wind_speed", 10},
                              {"wind_deg", 90},
                              {"weather", QJsonArray{QJsonObject{{"icon", "01d"}}}}};
    const QJsonObject daily{{"dt", at + 3600},
                            {"temp", QJsonObject{{"min", 270}, {"max", 280}}},
                            {"rain", QJsonObject{{"1h", 1.2}}}};
    const QJsonObject data{{"current", current}, {"daily", QJsonArray{daily}}};
    return QString::fromLatin1(
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toBase64());
}

class TWeatherViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDesign(0);
        view.clock = [this] { return now; };
        view.resize(400, 160);
    }
    void TearDown() override { setDesign(0); }

    qint64 now = start;
    TWeatherView view;
};

TEST_F(TWeatherViewTest, AnUnchangedValueIsReadAgainOnlyAfterThreeMinutes)
{
    view.setExtra(QStringLiteral("type=2,ifc=1,wunits=2"));
    view.setValue(forecast(now, 283.15));
    EXPECT_EQ(view.lastcurrent, quint64(start));
    EXPECT_EQ(view.currentTemp->text(), QStringLiteral("10°"));
    EXPECT_EQ(view.currentTempMin->text(), QStringLiteral("-3°"));
    EXPECT_EQ(view.windSpeed->text(), QStringLiteral("5 Bft"));
    EXPECT_EQ(view.windBft->text(), QStringLiteral("5"));
    EXPECT_DOUBLE_EQ(view.windvaan->rotation(), 90);

    view.currentTemp->setText(QStringLiteral("untouched"));
    now += 179;
    view.setValue(forecast(start, 283.15));
    EXPECT_EQ(view.currentTemp->text(), QStringLiteral("untouched"));
    now = start - 10; // the clock was set back
    view.setValue(forecast(start, 283.15));
    EXPECT_EQ(view.currentTemp->text(), QStringLiteral("10°"));
}

TEST_F(TWeatherViewTest, OldPresentConditionsShowTheErrorState)
{
    view.setExtra(QStringLiteral("type=2,ifc=1"));
    view.setValue(forecast(now, 283.15));
    view.Layout();
    now += 3601;
    view.updateViewData();
    EXPECT_EQ(view.currentTemp->text(), QStringLiteral("- "));
    EXPECT_TRUE(view.windSpeed->isHidden());
    EXPECT_EQ(view.columns[0].when->text(), QStringLiteral("-"));
}

TEST_F(TWeatherViewTest, ATapSwitchesRowAndExtraAsTheOptionsAllow)
{
    view.setExtra(QStringLiteral("type=2,ifc=1"));
    view.setValue(forecast(now, 283.15));
    view.SelectClick();
    EXPECT_EQ(view.options.iwf, 2);
    EXPECT_EQ(view.options.showextra, 2);
    EXPECT_EQ(view.windDirection->text(), QStringLiteral("1 mm"));
    EXPECT_TRUE(view.windBft->isHidden());

    view.setExtra(QStringLiteral("type=2,ifc=0,tap2=0"));
    view.SelectClick();
    EXPECT_EQ(view.options.iwf, 0); // no row: a tap does not bring it back
    EXPECT_EQ(view.options.showextra, 1);
    view.Layout();
    EXPECT_TRUE(view.forecastPanel->isHidden());
}

// Right-aligned labels: where their text begins.
int textLeft(const QLabel *label)
{
    return label->geometry().right() + 1 - label->fontMetrics().horizontalAdvance(label->text());
}

// Where a label's one line of text lies (its labels centre their text vertically).
QRect textBox(const QLabel *label)
{
    const int line = label->fontMetrics().height();
    const QRect box = label->geometry();
    return QRect(box.x(), box.y() + (box.height() - line) / 2, box.width(), line);
}

// The large temperature, the day's range and the wind's texts never touch one another.
TEST_F(TWeatherViewTest, WithDecimalsTheTemperatureRangeAndWindStayClearOfEachOther)
{
    const QJsonObject current{{"dt", now},
                              {"temp", 293.15},
                              {"wind_speed", 3},
                              {"wind_deg", 0},
                              {"weather", QJsonArray{QJsonObject{{"icon", "01d"}}}}};
    const QJsonObject daily{{"dt", now + 3600},
                            {"temp", QJsonObject{{"min", 285.15}, {"max", 298.15}}}};
    const QJsonObject data{{"current", current}, {"daily", QJsonArray{daily}}};
    const QString value = QString::fromLatin1(
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toBase64());
    for (const int design : {0, 1}) {
        for (const int width : {400, 1900}) {
            SCOPED_TRACE(testing::Message() << "design " << design << " width " << width);
            setDesign(design);
            view.resize(width, 160);
            view.setExtra(QStringLiteral("type=2,ifc=1,Tdecimals=1"));
            view.lastdata.clear();
            view.setValue(value);
            view.Layout();
            ASSERT_EQ(view.currentTemp->text().left(4), QStringLiteral("20.0"));
            ASSERT_EQ(view.currentTempMax->text().left(4), QStringLiteral("25.0"));
            EXPECT_LT(view.currentTemp->geometry().right(), textLeft(view.currentTempMax));
            EXPECT_LT(view.currentTemp->geometry().right(), textLeft(view.currentTempMin));
            ASSERT_FALSE(view.windDirection->isHidden());
            EXPECT_LT(textBox(view.currentTempMin).bottom(), textBox(view.windDirection).top());
            EXPECT_LT(textBox(view.windDirection).bottom(), textBox(view.windSpeed).top());
        }
    }
}

// A forecast column's picture, temperature and time lie one under another inside the row, the
// picture half the Part's panel and each text line as tall as its text needs, in both designs
// and both row types.
TEST_F(TWeatherViewTest, ForecastLinesHoldTheirTextsWithoutOverlapping)
{
    for (const int design : {0, 1}) {
        for (const char *options : {"type=1,ifc=1", "type=2,ifc=2"}) {
            SCOPED_TRACE(testing::Message() << "design " << design << " " << options);
            setDesign(design);
            const qreal unit = design == 1 ? 80 : 60;
            view.setExtra(QString::fromLatin1(options));
            // As the weather row sizes it: its units, 10 for its top margin, and the growth.
            const int units = QByteArray(options).startsWith("type=2") ? 3 : 2;
            view.resize(400, qRound(unit * units - 10 + view.forecastGrowth()));
            view.setValue(forecast(now, 290));
            view.Layout();
            for (const TWeatherView::Column &column : view.columns) {
                const QRect panel = column.panel->rect();
                for (QLabel *line : {column.value, column.when}) {
                    EXPECT_GE(line->height(), line->fontMetrics().height());
                    EXPECT_TRUE(panel.contains(line->geometry()));
                }
                EXPECT_GE(column.icon->height(), (unit - 10) / 2 - 1) << "half the panel";
                EXPECT_LE(column.icon->geometry().bottom(), column.value->y());
                EXPECT_LE(column.value->geometry().bottom(), column.when->y());
                EXPECT_GE(QFontInfo(column.when->font()).pixelSize(), smallestReadablePixels());
            }
        }
    }
}

TEST_F(TWeatherViewTest, ColumnsTooNarrowForTheirTextsShowTheShortForms)
{
    QJsonArray days;
    for (int day = 1; day <= 4; ++day)
        days.append(QJsonObject{{"dt", now + day * 86400},
                                {"temp", QJsonObject{{"min", 268.15}, {"max", 298.15}}}});
    const QJsonObject current{{"dt", now}, {"temp", 290}};
    const QJsonObject data{{"current", current}, {"daily", days}};
    const QString value = QString::fromLatin1(
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toBase64());
    setDesign(1);
    view.setExtra(QStringLiteral("type=2,ifc=2"));
    view.setValue(value);
    for (const int width : {1000, 300}) {
        SCOPED_TRACE(width);
        view.resize(width, 240);
        view.Layout();
        for (const TWeatherView::Column &column : view.columns) {
            for (QLabel *line : {column.value, column.when}) {
                ASSERT_FALSE(line->text().isEmpty());
                EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width())
                    << line->text().toStdString();
            }
            // All columns in the same form.
            const bool full = width == 1000;
            EXPECT_EQ(column.value->text(), full ? column.valueText : column.valueCompact);
            EXPECT_EQ(column.when->text(), full ? column.whenText : column.whenCompact);
        }
    }
}

// The wind force is written in the middle of the vane, which the vane leaves empty.
TEST_F(TWeatherViewTest, TheVaneLeavesItsMiddleToTheWindForce)
{
    const QImage vane = TLocalImages::getResourceImage(QStringLiteral("WI_wind"), QSize(100, 100));
    ASSERT_FALSE(vane.isNull());
    const QRect middle(28, 32, 44, 38);
    for (int y = middle.top(); y <= middle.bottom(); ++y) {
        for (int x = middle.left(); x <= middle.right(); ++x)
            ASSERT_EQ(qAlpha(vane.pixel(x, y)), 0) << x << "," << y;
    }
}

// A compact view on a small floor plan has no room for its caption: it shows the picture and
// the whole temperature rather than a caption cut to a few letters and a cut temperature.
TEST_F(TWeatherViewTest, ASmallCompactViewLeavesOutItsCaption)
{
    struct Case
    {
        const char *what;
        qreal ratio;
        bool captioned;
    } cases[] = {{"in a row", 1, true}, {"on a small plan", 0.32, false}};
    for (const int design : {0, 1}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", design " << design);
            setDesign(design);
            view.setExtra(QStringLiteral("type=1"));
            view.shortTextLabel->setText(QStringLiteral("Weather forecast"));
            view.setLayoutRatio(c.ratio);
            view.resize(qRound(350 * c.ratio), qRound(60 * c.ratio));
            view.lastdata.clear();
            view.setValue(forecast(now, 291.15));
            view.Layout();
            EXPECT_EQ(!view.shortTextLabel->isHidden(), c.captioned);
            ASSERT_EQ(view.currentTemp->text().left(2), QStringLiteral("18"));
            EXPECT_LE(view.currentTemp->fontMetrics().horizontalAdvance(view.currentTemp->text()),
                      view.currentTemp->width());
            EXPECT_LE(view.currentTemp->geometry().right(), view.mainIcon->geometry().left());
        }
    }
}

TEST_F(TWeatherViewTest, CaptionsAreShownAsPlainText)
{
    view.shortTextLabel->setText(QStringLiteral("<b>Garden</b>"));
    EXPECT_EQ(view.shortTextLabel->textFormat(), Qt::PlainText);
    for (const TWeatherView::Column &column : view.columns)
        EXPECT_EQ(column.when->textFormat(), Qt::PlainText);
}

} // namespace
