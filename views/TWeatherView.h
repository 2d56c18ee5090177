#pragma once

#include "core/ColorRoutines.h"
#include "views/WeatherData.h"
#include "widgets/Backdrop.h"

#include <QWidget>
#include <array>
#include <functional>

class QLabel;
class WeatherPicture;

// A weather forecast delivered as the value of one status key: the present conditions (a
// picture, the temperature and, in the full type, today's minimum and maximum with the wind
// or the precipitation) and four forecast columns (3 to 12 hours, or four days). A tap
// switches between hours and days and between wind and precipitation. The weather cell and
// the floor plan's weather icon host it: they pass the options (setExtra), every value
// (setValue), the size (then Layout), the caption (shortTextLabel) and the text colour
// (fgColor, then updateViewData), and read lastcurrent to decide when to ask for a value.
// Main thread only.
class TWeatherView : public QWidget, public BackdropFollower
{
    Q_OBJECT
public:
    explicit TWeatherView(QWidget *owner = nullptr);

    void setExtra(const QString &text);
    // Parses a changed value, or an unchanged one 180 s after the last present conditions.
    void setValue(const QString &text);
    void updateViewData();
    void updateViewColors();
    void Layout();
    // Lays the view out at this fraction of its size in a row, fonts and all: a floor plan
    // draws it in the plan's scale. 1 by default.
    void setLayoutRatio(qreal ratio);
    // How much taller than its units the view needs to be so that the forecast row's texts
    // fit below a picture of half its height; 0 without a forecast row.
    qreal forecastGrowth() const;
    // The present conditions are old enough that the host asks for the value again.
    bool valueDue() const;
    // The tap: the next forecast row and the next extra, as the options allow.
    void SelectClick();

    WeatherOptions options;
    WeatherSlots records;
    QString lastdata;
    quint64 lastcurrent = 0; // Unix time of the last parse that found present conditions
    ArgbColor fgColor = 0;
    // The present time in Unix seconds; tests put their own clock.
    std::function<qint64()> clock;

    QLabel *shortTextLabel = nullptr;
    QLabel *currentTemp = nullptr;
    QLabel *currentTempMin = nullptr;
    QLabel *currentTempMax = nullptr;
    QLabel *windBft = nullptr;
    QLabel *windDirection = nullptr;
    QLabel *windSpeed = nullptr;
    WeatherPicture *mainIcon = nullptr;
    WeatherPicture *windvaan = nullptr;
    WeatherPicture *forecastSeperator = nullptr;
    QWidget *minmaxSeperator = nullptr;
    QWidget *forecastPanel = nullptr;
    struct Column
    {
        QWidget *panel = nullptr;
        WeatherPicture *icon = nullptr;
        QLabel *value = nullptr; // temperature
        QLabel *when = nullptr;  // time or weekday
        // Their texts, from the full form to the shortest, for columns too narrow for the
        // longer ones ("10.0° - 20.0°", "10.0°-20.0°", "10°-20°"; "Saturday", "Sat").
        QStringList values, whens;
    };
    std::array<Column, 4> columns;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void backdropChanged() override;

private:
    bool designOne() const;
    // A length or a font of the row's layout in this view's ratio.
    qreal px(qreal length) const { return length * m_ratio; }
    QFont scaled(QFont font) const;
    // The fonts of the wind texts and forecast temperatures, and of the forecast times.
    QFont smallFont() const;
    QFont tinyFont() const;
    std::array<QWidget *, 4> windControls() const;
    ArgbColor textColour() const;
    QImage slotPicture(const TWeatherRec *rec) const;
    void showColumn(int n, const TWeatherRec *rec, bool hours);
    void showExtra();
    void layoutCompact(qreal h, qreal f, qreal v, qreal scale);
    void layoutFull(qreal h, qreal v);
    void layoutForecast(qreal h, qreal v);
    // The forecast row's texts in the longest forms every shown column holds, in as many
    // columns as show one form whole; then their colours and fonts.
    void fitForecastRow(ArgbColor colour);
    // Places the first count columns across the row and hides the others.
    void placeColumns(int count);
    // What lies between the texts of two columns.
    qreal columnGap() const;
    void keepTemperatureClear(ArgbColor colour);
    // The forecast row's heights: the panel, its temperature and time lines, and how far the
    // panel exceeds the one unit it has in a row.
    struct ForecastLines
    {
        qreal panel = 0;
        qreal value = 0;
        qreal when = 0;
        qreal growth = 0;
    };
    ForecastLines forecastLines() const;
    // Leaves out the parts that would be cut or run into each other at the view's size and
    // fonts: the forecast row first, then the wind or precipitation, the day's range and the
    // caption; the present picture and temperature stay.
    void dropCrowdedParts(ArgbColor colour);
    // Where the forecast row was left out, the parts shown grow alike in place and letters
    // to fill the view (its height was left half empty), each text whole in its label.
    void spreadShownParts(const QList<QWidget *> &shown, ArgbColor colour);
    // Shows the parts left out again and puts the spread ones back, before the view is laid
    // out, coloured or filled anew: a larger size or a shorter text brings them back.
    void showDroppedParts();

    QList<QWidget *> m_dropped;                  // what dropCrowdedParts hid
    QList<std::pair<QWidget *, QRect>> m_spread; // what spreadShownParts moved, from where

    qreal m_ratio = 1;
    ArgbColor m_colouredOn = 0; // what lay under the view when its colours were chosen
    int m_tempWidth = 0;
    int m_tempRight = 0;    // where the large temperature ends, unless the day's range needs room
    int m_pictureRight = 0; // where the present picture's room ends, unless the temperature's
                            // text needs it
};
