#include "pages/oDesign.h"
#include "views/TWeatherView.h"
#include "views/WeatherPicture.h"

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

TEST_F(TWeatherViewTest, CaptionsAreShownAsPlainText)
{
    view.shortTextLabel->setText(QStringLiteral("<b>Garden</b>"));
    EXPECT_EQ(view.shortTextLabel->textFormat(), Qt::PlainText);
    for (const TWeatherView::Column &column : view.columns)
        EXPECT_EQ(column.when->textFormat(), Qt::PlainText);
}

} // namespace
