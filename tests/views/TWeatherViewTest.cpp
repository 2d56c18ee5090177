#include "views/TWeatherView.h"
#include "views/WeatherPicture.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QFontInfo>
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

QString daysForecast(qint64 now, const QList<std::pair<double, double>> &ranges)
{
    QJsonArray days;
    for (int day = 1; day <= int(ranges.size()); ++day)
        days.append(QJsonObject{{"dt", now + day * 86400},
                                {"temp", QJsonObject{{"min", ranges[day - 1].first},
                                                     {"max", ranges[day - 1].second}}}});
    const QJsonObject current{{"dt", now}, {"temp", 290}};
    const QJsonObject data{{"current", current}, {"daily", days}};
    return QString::fromLatin1(
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toBase64());
}

// Where a column's line draws its text, in the view.
QRect drawnText(const QLabel *line, const TWeatherView &view)
{
    const int width = line->fontMetrics().horizontalAdvance(line->text());
    const QPoint origin = line->mapTo(&view, QPoint(0, 0));
    return QRect(origin.x() + (line->width() - width) / 2, origin.y(), width, line->height());
}

// Each day's range and weekday stand whole and apart from the next day's, in the longest form
// that every shown column holds, and in all four columns while the shortest forms fit them.
TEST_F(TWeatherViewTest, ForecastTextsStandWholeAndApart)
{
    const QString days =
        daysForecast(now, {{283.15, 293.15}, {282.15, 294.15}, {283.15, 295.15}, {282.15, 292.15}});
    struct Case
    {
        int design;
        int width;
        const char *options;
        int form; // the temperatures' form: full, without blanks, whole degrees
        int columns;
    } const cases[] = {
        {0, 1000, "type=2,ifc=2,Tdecimals=1", 0, 4},
        {1, 1000, "type=2,ifc=2,Tdecimals=1", 0, 4},
        {0, 400, "type=2,ifc=2,Tdecimals=1", 1, 4}, // the classic row at the default window
        {1, 400, "type=2,ifc=2,Tdecimals=1", 1, 4},
        {0, 300, "type=2,ifc=2,Tdecimals=1", 2, 4}, // the side panel beside a wide page
        {0, 400, "type=2,ifc=2,Tdecimals=0", 0, 4},
        {1, 300, "type=2,ifc=2,Tdecimals=0", 1, 4},
        {0, 150, "type=2,ifc=2,Tdecimals=1", 2, 2},
        {0, 90, "type=2,ifc=2,Tdecimals=1", 2, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "design " << c.design << " width " << c.width << " " << c.options);
        setDesign(c.design);
        view.setExtra(QString::fromLatin1(c.options));
        view.lastdata.clear();
        view.setValue(days);
        view.resize(c.width, 240);
        view.Layout();
        QList<QRect> texts;
        for (int n = 0; n < 4; ++n) {
            const TWeatherView::Column &column = view.columns[size_t(n)];
            ASSERT_EQ(column.panel->isHidden(), n >= c.columns);
            if (n >= c.columns)
                continue;
            EXPECT_EQ(column.value->text(), column.values[c.form]);
            for (QLabel *line : {column.value, column.when}) {
                EXPECT_GE(QFontInfo(line->font()).pixelSize(), smallestReadablePixels());
                EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->width())
                    << line->text().toStdString();
                texts.append(drawnText(line, view));
            }
        }
        // The texts of neighbouring columns lie half a letter apart at least.
        for (int n = 2; n < int(texts.size()); ++n) {
            const QRect &left = texts[n - 2];
            const QRect &right = texts[n];
            EXPECT_GE(right.left() - left.right(), smallestReadablePixels() / 2)
                << n / 2 << " " << view.columns[size_t(n / 2)].value->text().toStdString();
        }
    }
}

// The present picture ends before the large temperature begins, however wide the view, and
// keeps two thirds of its size at least (the temperature is set smaller where need be).
TEST_F(TWeatherViewTest, ThePresentPictureLeavesTheTemperatureFree)
{
    for (const int design : {0, 1}) {
        for (const int width : {300, 400, 1000}) {
            SCOPED_TRACE(testing::Message() << "design " << design << " width " << width);
            setDesign(design);
            view.setExtra(QStringLiteral("type=2,ifc=2,Tdecimals=1"));
            view.lastdata.clear();
            view.setValue(forecast(now, 288.15));
            view.resize(width, 240);
            view.Layout();
            EXPECT_LT(view.mainIcon->geometry().right(), textLeft(view.currentTemp));
            EXPECT_GE(view.mainIcon->width(), view.mainIcon->height() * 2 / 3 - 1);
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

// Where a shown label's letters stand in the view.
QRect lettersOf(const QLabel *label, const TWeatherView &view)
{
    const QFontMetrics metrics(label->font());
    const QRect line = metrics.boundingRect(label->rect(), int(label->alignment()), label->text());
    return metrics.tightBoundingRect(label->text())
        .translated(line.left(), line.top() + metrics.ascent())
        .translated(label->mapTo(&view, QPoint()));
}

// On a floor plan the view is laid out in the plan's scale with its texts at the readable
// size at least: where they would then be cut or run into each other it leaves out parts, the
// forecast row first, rather than overlap them; at a row's size it shows all of them.
TEST_F(TWeatherViewTest, OnASmallPlanPartsAreLeftOutRatherThanOverlapped)
{
    const QJsonObject current{{"dt", now},
                              {"temp", 295.15},
                              {"wind_speed", 3},
                              {"wind_deg", 180},
                              {"weather", QJsonArray{QJsonObject{{"icon", "01d"}}}}};
    QJsonArray hourly;
    for (int h = 3; h <= 12; h += 3)
        hourly.append(QJsonObject{{"dt", now + h * 3600}, {"temp", 290.15}});
    const QJsonObject daily{{"dt", now + 3600},
                            {"temp", QJsonObject{{"min", 285.15}, {"max", 295.15}}}};
    const QJsonObject data{{"current", current}, {"hourly", hourly}, {"daily", QJsonArray{daily}}};
    const QString value = QString::fromLatin1(
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact).toBase64());
    // The view's width on plans 400 and 520 pixels wide, in a row, and on a full-screen plan.
    for (const qreal ratio : {0.36, 0.48, 1.0, 1.4})
        for (const int design : {0, 1})
            for (const char *options : {"type=2,ifc=1", "type=1,ifc=1", "type=2,ifc=2,wind=2"}) {
                SCOPED_TRACE(testing::Message()
                             << "ratio " << ratio << " design " << design << " " << options);
                setDesign(design);
                const qreal unit = design == 1 ? 80 : 60;
                const int units = QByteArray(options).startsWith("type=2") ? 3 : 2;
                view.setExtra(QString::fromLatin1(options));
                view.shortTextLabel->setText(QStringLiteral("Weather"));
                view.setLayoutRatio(ratio);
                view.resize(qRound(350 * ratio), qRound(unit * units * ratio));
                view.lastdata.clear();
                view.setValue(value);
                view.Layout();
                QList<std::pair<const QWidget *, QRect>> drawn;
                for (const QLabel *label : view.findChildren<QLabel *>()) {
                    if (!label->isVisibleTo(&view) || label->text().isEmpty() ||
                        label == view.windBft)
                        continue;
                    EXPECT_GE(QFontInfo(label->font()).pixelSize(), smallestReadablePixels());
                    // A letter's edge may reach a pixel beyond the text's advance.
                    const QRect letters = lettersOf(label, view).adjusted(1, 1, -1, -1);
                    EXPECT_TRUE(view.rect().contains(letters)) << label->text().toStdString();
                    EXPECT_TRUE(
                        label->rect().contains(letters.translated(-label->mapTo(&view, QPoint()))))
                        << label->text().toStdString() << " letters " << letters.x() << ","
                        << letters.y() << " " << letters.width() << "x" << letters.height()
                        << " label " << label->geometry().x() << "," << label->geometry().y() << " "
                        << label->width() << "x" << label->height();
                    drawn.append({label, letters});
                }
                for (const WeatherPicture *picture : {view.mainIcon, view.windvaan}) {
                    if (picture->isVisibleTo(&view))
                        drawn.append({picture, picture->geometry()});
                }
                for (qsizetype a = 0; a < drawn.size(); ++a)
                    for (qsizetype b = a + 1; b < drawn.size(); ++b)
                        EXPECT_FALSE(drawn[a].second.intersects(drawn[b].second))
                            << drawn[a].first->objectName().toStdString() << " "
                            << drawn[b].second.x() << "," << drawn[b].second.y();
                if (ratio >= 1) {
                    EXPECT_TRUE(view.forecastPanel->isVisibleTo(&view));
                    if (units == 3)
                        EXPECT_TRUE(view.currentTempMin->isVisibleTo(&view));
                }
                EXPECT_TRUE(view.currentTemp->isVisibleTo(&view));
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
