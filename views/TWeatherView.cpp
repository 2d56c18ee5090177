#include "views/TWeatherView.h"

#include "core/Localisation.h"
#include "core/ProgramClock.h"
#include "views/ForecastRowFit.h"
#include "views/WeatherPartsFit.h"
#include "views/WeatherPicture.h"
#include "widgets/Backdrop.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr quint64 reparseSeconds = 180;
constexpr qint64 staleSeconds = 3600;
constexpr float unknownBelow = -360;

QLabel *makeLabel(QWidget *parent, Qt::Alignment alignment)
{
    auto *label = new QLabel(parent);
    // Texts come from the gateway and the profile: never read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(false);
    label->setAlignment(alignment | Qt::AlignVCenter);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->hide();
    return label;
}

void place(QWidget *w, qreal x, qreal y, qreal width, qreal height)
{
    w->setGeometry(qRound(x), qRound(y), qMax(0, qRound(width)), qMax(0, qRound(height)));
}

void showAll(const std::array<QWidget *, 4> &widgets, bool visible)
{
    for (QWidget *w : widgets)
        w->setVisible(visible);
}

// The label in the colour (or one that stands out from what lies under it) and font, the
// font made smaller where the text would be cut, down to the smallest readable size.
void colourLabel(QLabel *label, ArgbColor colour, QFont font)
{
    font = atLeastReadableSize(font);
    int pixels = QFontInfo(font).pixelSize();
    while (label->width() > 0 && pixels > smallestReadablePixels() &&
           QFontMetrics(font).horizontalAdvance(label->text()) > label->width()) {
        font.setPixelSize(--pixels);
    }
    label->setFont(font);
    // What lies under the text itself, not under the whole label.
    const QRect text =
        QFontMetrics(font).boundingRect(label->rect(), int(label->alignment()), label->text()) &
        label->rect();
    QPalette palette = label->palette();
    palette.setColor(
        QPalette::WindowText,
        QColor::fromRgba(readableTextOn(*label, colour, text.isEmpty() ? label->rect() : text)));
    label->setPalette(palette);
}

// The text fits the label in font made as small as colourLabel makes it at most (a label not
// laid out yet takes any).
bool fitsReadably(const QLabel *label, const QString &text, QFont font)
{
    font.setPixelSize(smallestReadablePixels());
    return label->width() <= 0 || QFontMetrics(font).horizontalAdvance(text) <= label->width();
}

// Where a label draws the letters of its text, in its parent.
QRect lettersOf(const QLabel *label)
{
    const QFontMetrics metrics(label->font());
    const QRect line =
        metrics.boundingRect(label->geometry(), int(label->alignment()), label->text());
    return metrics.tightBoundingRect(label->text())
        .translated(line.left(), line.top() + metrics.ascent());
}

// Where a shown label draws the letters of its text in view, and whether its text is cut
// (wider than the label, or its letters beyond the label or what holds it).
void addTextRoom(const QLabel *label, const QWidget *view, WeatherPartRooms &part)
{
    if (!label->isVisibleTo(view) || label->text().isEmpty())
        return;
    const QFontMetrics metrics(label->font());
    const QRect letters = lettersOf(label);
    // A letter's edge may reach a pixel beyond the text's advance.
    const QRect inside = letters.adjusted(1, 1, -1, -1);
    if (metrics.horizontalAdvance(label->text()) > label->width() ||
        !label->geometry().contains(inside) || !label->parentWidget()->rect().contains(inside))
        part.cut = true;
    part.rooms << QRectF(letters.translated(label->parentWidget()->mapTo(view, QPoint())));
}

// The room a shown picture or line takes in view.
void addRoom(const QWidget *widget, const QWidget *view, WeatherPartRooms &part)
{
    if (widget->isVisibleTo(view) && !widget->size().isEmpty())
        part.rooms << QRectF(QRect(widget->mapTo(view, QPoint()), widget->size()));
}

bool pictureExists(const QString &name)
{
    return !TLocalImages::getResourceImage(name).isNull();
}

} // namespace

TWeatherView::TWeatherView(QWidget *owner)
    : QWidget(owner)
    , clock([] { return programClock().now().toSecsSinceEpoch(); })
{
    mainIcon = new WeatherPicture(this);
    windvaan = new WeatherPicture(this);
    forecastSeperator = new WeatherPicture(this);
    forecastSeperator->hide();
    shortTextLabel = makeLabel(this, Qt::AlignLeft);
    currentTemp = makeLabel(this, Qt::AlignRight);
    currentTempMin = makeLabel(this, Qt::AlignRight);
    currentTempMax = makeLabel(this, Qt::AlignRight);
    minmaxSeperator = new QWidget(this);
    minmaxSeperator->setAutoFillBackground(true);
    minmaxSeperator->setAttribute(Qt::WA_TransparentForMouseEvents);
    minmaxSeperator->hide();
    windBft = makeLabel(this, Qt::AlignHCenter);
    windDirection = makeLabel(this, Qt::AlignLeft);
    windSpeed = makeLabel(this, Qt::AlignLeft);
    forecastPanel = new QWidget(this);
    forecastPanel->setAttribute(Qt::WA_TransparentForMouseEvents);
    forecastPanel->hide();
    for (Column &column : columns) {
        column.panel = new QWidget(forecastPanel);
        column.icon = new WeatherPicture(column.panel);
        column.value = makeLabel(column.panel, Qt::AlignHCenter);
        column.when = makeLabel(column.panel, Qt::AlignHCenter);
        column.value->show();
        column.when->show();
    }
}

std::array<QWidget *, 4> TWeatherView::windControls() const
{
    return {windvaan, windBft, windDirection, windSpeed};
}

bool TWeatherView::designOne() const
{
    return getDesign() == 1;
}

ArgbColor TWeatherView::textColour() const
{
    const ArgbColor wanted = designOne() ? getValueTextColor() : fgColor ? fgColor : 0xff000000;
    return contrastingOnBackdrop(wanted, backdropBelow(*this, rect()), textContrast);
}

void TWeatherView::showEvent(QShowEvent *)
{
    // What lies under the view is known once it shows.
    updateViewColors();
}

void TWeatherView::setExtra(const QString &text)
{
    options = readWeatherOptions(text);
    updateViewData();
}

void TWeatherView::setValue(const QString &text)
{
    const qint64 now = clock();
    if (text != lastdata)
        lastcurrent = 0;
    // Unsigned: a clock set back before the last parse counts as long ago.
    if (quint64(now) - lastcurrent < reparseSeconds)
        return;
    lastdata = text;
    WeatherSlots slots;
    bool foundCurrent = false;
    if (readWeatherValue(text, now, slots, foundCurrent)) {
        records = slots;
        if (foundCurrent)
            lastcurrent = quint64(now);
    }
    updateViewData();
}

QImage TWeatherView::slotPicture(const TWeatherRec *rec) const
{
    QString name = QStringLiteral("WI_nodata");
    if (rec && pictureExists(QStringLiteral("WI_") + rec->iconcode) && !rec->iconcode.isEmpty())
        name = QStringLiteral("WI_") + rec->iconcode;
    if (isColoredScheme() && pictureExists(name + QStringLiteral("_dark")))
        name += QStringLiteral("_dark");
    return TLocalImages::getResourceImage(name);
}

void TWeatherView::showColumn(int n, const TWeatherRec *rec, bool hours)
{
    Column &column = columns[size_t(n)];
    column.icon->setImage(slotPicture(rec));
    column.values = QStringList{QString()};
    column.whens = QStringList{QStringLiteral("-")};
    if (rec && rec->ts > 9999) {
        const QLocale locale;
        const QDateTime when = QDateTime::fromSecsSinceEpoch(qint64(rec->ts));
        const auto temperature = [&](float kelvin, int decimals) {
            return formatTemperature(kelvin, options.Tunits, decimals, locale);
        };
        if (hours) {
            column.values = {temperature(rec->curtemp, options.Tdecimals),
                             temperature(rec->curtemp, 0)};
            // Hours and minutes: some locales' short format carries seconds.
            QString format = locale.timeFormat(QLocale::ShortFormat);
            format.remove(QLatin1String(":ss"));
            column.whens = {locale.toString(when.time(), format)};
        } else {
            const auto range = [&](int decimals, const QString &dash) -> QString {
                return temperature(rec->mintemp, decimals).trimmed() + dash +
                       temperature(rec->maxtemp, decimals).trimmed();
            };
            column.values = {range(options.Tdecimals, QStringLiteral(" - ")),
                             range(options.Tdecimals, QStringLiteral("-")),
                             range(0, QStringLiteral("-"))};
            const int day = when.date().dayOfWeek();
            column.whens = {locale.dayName(day, QLocale::LongFormat),
                            locale.dayName(day, QLocale::ShortFormat)};
        }
        column.values.removeDuplicates();
        column.whens.removeDuplicates();
    }
    column.value->setText(column.values.first());
    column.when->setText(column.whens.first());
}

void TWeatherView::showExtra()
{
    const QLocale locale;
    const TWeatherRec &now = records.current;
    if (options.showextra == 1 && now.winddegree > unknownBelow) {
        windvaan->setRotation(now.winddegree);
        windBft->setText(QString::number(beaufortNumber(now.windspeed)));
        const QString key = windDirectionKey(now.winddegree);
        windDirection->setText(key.isEmpty() ? QStringLiteral("- ") : Translate(key));
        windSpeed->setText(
            formatWindSpeed(now.windspeed, options.Wunits, options.Wdecimals, locale));
        showAll(windControls(), true);
    } else if (options.showextra == 2 && now.rainmm > unknownBelow) {
        windvaan->setRotation(0);
        windvaan->show();
        windBft->hide();
        windDirection->setText(formatRain(now.rainmm, locale));
        windSpeed->setText(formatPercent(now.rainchance, locale));
        windDirection->show();
        windSpeed->show();
    } else {
        showAll(windControls(), false);
    }
}

void TWeatherView::updateViewData()
{
    showDroppedParts();
    const qint64 now = clock();
    const QLocale locale;
    const auto temperature = [&](float kelvin) {
        return formatTemperature(kelvin, options.Tunits, options.Tdecimals, locale);
    };
    if (lastcurrent != 0 && std::llabs(now - qint64(lastcurrent)) > staleSeconds) {
        mainIcon->setImage(
            TLocalImages::imageNamedOfColor(QStringLiteral("WI_error"), textColour()));
        for (QLabel *label : {currentTemp, currentTempMin, currentTempMax})
            label->setText(QStringLiteral("- "));
        showAll(windControls(), false);
        for (int n = 0; n < 4; ++n)
            showColumn(n, nullptr, true);
        updateViewColors();
        return;
    }
    mainIcon->setImage(slotPicture(&records.current));
    if (options.wtype == 1) {
        currentTemp->setText(temperature(records.current.curtemp));
        showAll(windControls(), false);
    } else if (options.wtype == 2) {
        currentTemp->setText(temperature(records.current.curtemp));
        currentTempMin->setText(temperature(records.current.mintemp));
        currentTempMax->setText(temperature(records.current.maxtemp));
        showExtra();
    }
    const bool hours = options.iwf == 1;
    for (int n = 0; n < 4; ++n)
        showColumn(n, hours ? &records.hours[size_t(n)] : &records.days[size_t(n)], hours);
    updateViewColors();
}

QFont TWeatherView::scaled(QFont font) const
{
    if (m_ratio != 1)
        font.setPixelSize(qMax(1, qRound(QFontInfo(font).pixelSize() * m_ratio)));
    return font;
}

QFont TWeatherView::smallFont() const
{
    return scaled(designOne() ? getSmallFont() : getSmallTextFont());
}

QFont TWeatherView::tinyFont() const
{
    return scaled(getTinyFont());
}

void TWeatherView::setLayoutRatio(qreal ratio)
{
    m_ratio = ratio > 0 ? ratio : 1;
}

bool TWeatherView::valueDue() const
{
    return clock() - qint64(lastcurrent) >= qint64(reparseSeconds);
}

void TWeatherView::backdropChanged()
{
    if (backdropBelow(*this, rect()) != m_colouredOn)
        updateViewColors();
}

void TWeatherView::updateViewColors()
{
    showDroppedParts();
    m_colouredOn = backdropBelow(*this, rect());
    const ArgbColor c = textColour();
    // The vane and the separator are drawn white: they take the text colour in both designs,
    // so that they stay visible on a light classic page.
    windvaan->setImage(TLocalImages::imageNamedOfColor(
        options.showextra == 2 ? QStringLiteral("WI_rain") : QStringLiteral("WI_wind"), c));
    forecastSeperator->setImage(TLocalImages::imageNamedOfColor(QStringLiteral("WI_lijn"), c));
    QPalette fill = minmaxSeperator->palette();
    fill.setColor(QPalette::Window, QColor::fromRgba(c));
    minmaxSeperator->setPalette(fill);
    const bool compact = options.wtype == 1;
    const QFont small = smallFont();
    colourLabel(shortTextLabel, c, scaled(getDefaultFont()));
    colourLabel(currentTemp, c, scaled(compact ? getMediumRegularFont() : getHugeFont()));
    colourLabel(currentTempMin, c, scaled(getMediumFont()));
    colourLabel(currentTempMax, c, scaled(getMediumFont()));
    colourLabel(windBft, c, scaled(getFont12()));
    colourLabel(windDirection, c, small);
    colourLabel(windSpeed, c, small);
    fitForecastRow(c);
    if (!compact)
        keepTemperatureClear(c);
    dropCrowdedParts(c);
}

void TWeatherView::showDroppedParts()
{
    for (QWidget *widget : std::as_const(m_dropped))
        widget->show();
    m_dropped.clear();
    for (const auto &[widget, place] : std::as_const(m_spread))
        widget->setGeometry(place);
    m_spread.clear();
}

void TWeatherView::spreadShownParts(const QList<QWidget *> &shown, ArgbColor colour)
{
    const qreal margin = px(6);
    const QRectF room = QRectF(rect()).adjusted(margin, margin, -margin, -margin);
    if (room.isEmpty())
        return;
    for (QWidget *widget : shown)
        m_spread.append({widget, widget->geometry()});
    if (shown.size() == 2 && shown.contains(mainIcon) && shown.contains(currentTemp)) {
        // The present picture as high as the view, the temperature as large as fits beside
        // it; the two side by side in the middle.
        const qreal side = qMin(room.height(), room.width() / 2);
        place(currentTemp, 0, room.y(), room.width() - side - margin, room.height());
        QFont font = currentTemp->font();
        font.setPixelSize(qMax(QFontInfo(font).pixelSize(), qRound(room.height() * 0.6)));
        colourLabel(currentTemp, colour, font);
        const qreal text =
            qMin<qreal>(currentTemp->width(),
                        currentTemp->fontMetrics().horizontalAdvance(currentTemp->text()) + 2);
        const qreal left = room.center().x() - (side + margin + text) / 2;
        place(mainIcon, left, room.center().y() - side / 2, side, side);
        place(currentTemp, left + side + margin, room.y(), text, room.height());
        return;
    }
    constexpr qreal largest = 2.5;
    QRect used;
    for (const QWidget *widget : shown)
        used |= widget->geometry();
    if (used.isEmpty())
        return;
    const qreal grown =
        std::min({largest, room.width() / used.width(), room.height() / used.height()});
    if (grown < 1.1)
        return;
    const QPointF origin = room.center() - QPointF(used.width(), used.height()) * grown / 2;
    for (QWidget *widget : shown) {
        const QRect was = widget->geometry();
        // A line keeps its thickness.
        const qreal height = was.height() <= 2 ? was.height() : was.height() * grown;
        place(widget, origin.x() + (was.x() - used.x()) * grown,
              origin.y() + (was.y() - used.y()) * grown, was.width() * grown, height);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            QFont font = label->font();
            font.setPixelSize(qRound(QFontInfo(font).pixelSize() * grown));
            colourLabel(label, colour, font);
        }
    }
}

void TWeatherView::dropCrowdedParts(ArgbColor colour)
{
    // From the most important part to the least; the wind force is drawn in the vane.
    const QList<QList<QWidget *>> parts{
        {mainIcon, currentTemp},
        {shortTextLabel},
        {currentTempMax, currentTempMin, minmaxSeperator},
        {windvaan, windBft, windDirection, windSpeed},
        {forecastSeperator, forecastPanel},
    };
    QList<WeatherPartRooms> rooms;
    for (const QList<QWidget *> &part : parts) {
        WeatherPartRooms room;
        for (QWidget *widget : part) {
            if (widget == windBft)
                continue;
            if (widget == forecastPanel) {
                for (const Column &column : columns) {
                    addRoom(column.icon, this, room);
                    addTextRoom(column.value, this, room);
                    addTextRoom(column.when, this, room);
                }
            } else if (const auto *label = qobject_cast<QLabel *>(widget)) {
                addTextRoom(label, this, room);
            } else {
                addRoom(widget, this, room);
            }
        }
        rooms << room;
    }
    const QList<bool> shown = weatherPartsShown(rooms, QRectF(rect()));
    QList<QWidget *> standing;
    for (qsizetype n = 0; n < parts.size(); ++n) {
        for (QWidget *widget : parts[n]) {
            if (!shown[n] && !widget->isHidden()) {
                widget->hide();
                m_dropped << widget;
            } else if (shown[n] && widget->isVisibleTo(this)) {
                standing << widget;
            }
        }
    }
    if (!shown.last() && !m_dropped.isEmpty())
        spreadShownParts(standing, colour);
}

void TWeatherView::fitForecastRow(ArgbColor colour)
{
    const QFont small = smallFont();
    const QFont tiny = tinyFont();
    // A column's form, or its shortest where it has fewer (a column without a forecast).
    const auto form = [](const QStringList &forms, int n) {
        return forms[qMin(n, int(forms.size()) - 1)];
    };
    ForecastRowFit fit;
    if (!forecastPanel->isHidden() && forecastPanel->width() > 0) {
        const auto widths = [&](QStringList Column::*forms, const QFont &font) {
            QFont readable = font;
            readable.setPixelSize(smallestReadablePixels());
            const QFontMetricsF metrics(readable);
            qsizetype count = 0;
            for (const Column &column : columns)
                count = qMax(count, (column.*forms).size());
            ForecastTextWidths widths(count);
            for (int n = 0; n < count; ++n) {
                for (const Column &column : columns)
                    widths[n].append(metrics.horizontalAdvance(form(column.*forms, n)));
            }
            return widths;
        };
        const qreal gap = columnGap();
        const qreal row = forecastPanel->width();
        fit = ::fitForecastRow(widths(&Column::values, small), widths(&Column::whens, tiny),
                               [row, gap](int count) { return row / count - gap; });
        placeColumns(fit.columns);
    }
    // The row reads alike: all its temperatures in one form, all its times in one.
    for (const Column &column : columns) {
        column.value->setText(form(column.values, fit.valueForm));
        column.when->setText(form(column.whens, fit.whenForm));
        colourLabel(column.value, colour, small);
        colourLabel(column.when, colour, tiny);
    }
}

qreal TWeatherView::columnGap() const
{
    // Half a letter's height at least, so that two days' ranges never read as one.
    const qreal letter = QFontInfo(atLeastReadableSize(smallFont())).pixelSize();
    return qMax(px(5), letter / 2);
}

// The large temperature ends before the day's maximum and minimum begin: with decimals their
// texts need more room than the layout leaves them. The present picture ends before the
// temperature's text begins (in a wide view it would lie centred under it), keeping two thirds
// of its size at least: a temperature wider than the room beside it is set smaller.
void TWeatherView::keepTemperatureClear(ArgbColor colour)
{
    constexpr int gap = 4;
    int right = m_tempRight;
    for (const QLabel *range : {currentTempMax, currentTempMin}) {
        const int text = range->fontMetrics().horizontalAdvance(range->text());
        right = qMin(right, range->geometry().right() + 1 - text - gap);
    }
    const QRect picture = mainIcon->geometry();
    const int leastPicture = qMin(m_pictureRight - picture.x(), picture.height() * 2 / 3);
    const int left = qMax(right - m_tempWidth, picture.x() + leastPicture + gap);
    currentTemp->setGeometry(left, currentTemp->y(), qMax(0, right - left), currentTemp->height());
    colourLabel(currentTemp, colour, scaled(getHugeFont()));
    const int tempText = right - currentTemp->fontMetrics().horizontalAdvance(currentTemp->text());
    mainIcon->resize(qMax(0, qMin(m_pictureRight, tempText - gap) - picture.x()), picture.height());
    // The line between the day's maximum and minimum lies midway between their letters.
    const int between = (lettersOf(currentTempMax).bottom() + lettersOf(currentTempMin).top()) / 2;
    minmaxSeperator->move(minmaxSeperator->x(), between - minmaxSeperator->height() / 2);
}

void TWeatherView::Layout()
{
    showDroppedParts();
    const qreal scale = px(getUiScale());
    const bool one = designOne();
    const qreal h = (one ? 80 : 60) * scale;
    const qreal f = one ? 45 : 36;
    const qreal v = width() - 6.8 * scale - px(15);
    if (options.wtype == 1)
        layoutCompact(h, f, v, scale);
    else
        layoutFull(h, v);
    layoutForecast(options.wtype == 1 ? h : 2 * h, v);
    updateViewColors(); // fonts fitted to the new widths
}

void TWeatherView::layoutCompact(qreal h, qreal f, qreal v, qreal scale)
{
    const bool one = designOne();
    const qreal labelHeight = 3 * QFontInfo(shortTextLabel->font()).pixelSize();
    const qreal labelY = (h - labelHeight) / 2;
    place(shortTextLabel, px(6), labelY, v - px(140), labelHeight);
    const qreal side = f * scale;
    const qreal iconX = one ? v - side : v - side + px(10);
    place(mainIcon, iconX, (h - side) / 2 - (one ? 0 : px(5)), side, side);
    // A caption cut to a few letters tells nothing: a view too narrow for it (a small floor
    // plan's) shows the picture and the temperature alone, the temperature then taking the
    // caption's room too; so does one whose temperature would not fit whole beside it.
    QFont temperature = getMediumRegularFont();
    temperature.setPixelSize(smallestReadablePixels());
    const bool captioned =
        fitsReadably(shortTextLabel, shortTextLabel->text(), getDefaultFont()) &&
        QFontMetrics(temperature).horizontalAdvance(currentTemp->text()) <= px(55);
    shortTextLabel->setVisible(captioned);
    const qreal tempLeft = captioned ? iconX - px(63) : px(6);
    place(currentTemp, tempLeft, labelY, iconX - px(8) - tempLeft, labelHeight);
    currentTemp->show();
    showAll(windControls(), false);
    currentTempMin->hide();
    currentTempMax->hide();
    minmaxSeperator->hide();
}

void TWeatherView::layoutFull(qreal h, qreal v)
{
    const bool one = designOne();
    shortTextLabel->hide();
    place(mainIcon, px(6), h / 4, v - 1.5 * h, 1.5 * h);
    m_pictureRight = mainIcon->geometry().right() + 1;
    // Right-aligned: the room on its left keeps a temperature of three digits whole.
    const qreal tempRight = (one ? v - 1.5 * h : v - 1.7 * h) + h;
    place(currentTemp, tempRight - 2 * h, h / 3, 2 * h, 0.8 * h);
    m_tempRight = currentTemp->geometry().right() + 1;
    m_tempWidth = currentTemp->width();
    place(currentTempMax, v - 0.8 * h, 0.39 * h, 0.7 * h, 0.4 * h);
    place(currentTempMin, v - 0.8 * h, 0.73 * h, 0.7 * h, 0.4 * h);
    place(minmaxSeperator, v - 0.4 * h, one ? 0.75 * h : 0.72 * h, 0.28 * h, 2);
    const qreal vane = one ? 0.3 * h : 0.45 * h;
    place(windvaan, one ? v - 1.2 * h : v - 1.3 * h, one ? 1.3 * h : 1.2 * h, vane, vane);
    place(windBft, one ? v - 1.2 * h + 1 : v - 1.2 * h - 1, one ? 1.3 * h + 1 : 1.3 * h - 2,
          0.3 * h, 0.3 * h);
    // The wind texts may run on to the view's edge: "15 km/h" is wider than their column. Their
    // lines begin below the day's minimum and follow one another as tall as their font is, so
    // that a large font never lets them touch.
    const qreal windX = v - 0.8 * h;
    const qreal toEdge = width() - windX;
    const qreal line = QFontMetrics(atLeastReadableSize(smallFont())).height();
    const qreal minLine = QFontMetrics(atLeastReadableSize(scaled(getMediumFont()))).height();
    const qreal belowMin = 0.93 * h + minLine / 2 + px(3);
    const qreal windY = qMax(one ? 1.2 * h : 1.15 * h, belowMin);
    place(windDirection, windX, windY, qMax(0.7 * h, toEdge), line);
    place(windSpeed, windX, qMax(1.4 * h, windY + line), qMax(0.9 * h, toEdge), line);
    showAll({currentTemp, currentTempMin, currentTempMax, minmaxSeperator}, true);
}

void TWeatherView::layoutForecast(qreal r, qreal v)
{
    if (options.iwf != 1 && options.iwf != 2) {
        forecastSeperator->hide();
        forecastPanel->hide();
        return;
    }
    place(forecastSeperator, px(11), r - px(10), v - px(12), 1);
    forecastSeperator->show();
    // The picture keeps half the panel; the temperature and the time take a quarter each, or
    // the height their fonts need where that is more, the panel then growing as far as the
    // view reaches (hosts make room for forecastGrowth).
    const ForecastLines lines = forecastLines();
    const qreal unitPanel = lines.panel - lines.growth;
    place(forecastPanel, px(8), r, v, qMin(lines.panel, qMax(unitPanel, height() - r)));
    forecastPanel->show();
    placeColumns(int(columns.size()));
}

void TWeatherView::placeColumns(int count)
{
    const ForecastLines lines = forecastLines();
    const qreal H = forecastPanel->height();
    const qreal pitch = forecastPanel->width() / qreal(count);
    // The picture keeps the column width of four columns at most; the texts take the whole
    // pitch but the gap to the next column's.
    const qreal c = qMin(forecastPanel->width() / 4.0 - px(5), px(100));
    const qreal gap = columnGap();
    const qreal wide = pitch - gap;
    const qreal picture = qMax<qreal>(0, H - lines.value - lines.when);
    for (int n = 0; n < int(columns.size()); ++n) {
        const Column &column = columns[size_t(n)];
        column.panel->setVisible(n < count);
        place(column.panel, gap / 2 + n * pitch, 0, wide, H);
        place(column.icon, (wide - c) / 2, 0, c, picture);
        place(column.value, 0, picture, wide, lines.value);
        place(column.when, 0, picture + lines.value, wide, lines.when);
    }
}

TWeatherView::ForecastLines TWeatherView::forecastLines() const
{
    const qreal panel = (designOne() ? 80 : 60) * px(getUiScale()) - px(10);
    const auto lineFor = [panel](const QFont &font) {
        return qMax(panel / 4, qreal(QFontMetrics(atLeastReadableSize(font)).height()));
    };
    ForecastLines lines;
    lines.value = lineFor(smallFont());
    lines.when = lineFor(tinyFont());
    lines.panel = panel / 2 + lines.value + lines.when;
    lines.growth = lines.panel - panel;
    return lines;
}

qreal TWeatherView::forecastGrowth() const
{
    return options.iwf == 1 || options.iwf == 2 ? forecastLines().growth : 0;
}

void TWeatherView::SelectClick()
{
    bool changed = false;
    if (options.iwf != 0 && options.tapSwitch1) {
        options.iwf = options.iwf + 1 > 2 ? 1 : options.iwf + 1;
        changed = true;
    }
    if (options.showextra != 0 && options.tapSwitch2) {
        options.showextra = options.showextra + 1 > 2 ? 1 : options.showextra + 1;
        changed = true;
    }
    if (changed)
        updateViewData();
}

void TWeatherView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        SelectClick();
}
