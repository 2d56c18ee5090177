#include "views/WeatherData.h"

#include "core/NumberRoutines.h"
#include "pages/PageOptions.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

constexpr qint64 presentWindow = 1800;
constexpr qint64 hourPitch = 3 * 3600;
constexpr qint64 dayWindow = 43200;
constexpr qint64 dayPitch = 86400;

enum class Mode { Overwrite, Fill };

void setNumber(float &field, double value, Mode mode)
{
    if (mode == Mode::Overwrite || !weatherKnown(field))
        field = float(value);
}

// A number member, or a number in the member's "1h" object; 0 when there is none.
double amount(const QJsonObject &entry, const char *name)
{
    const QJsonValue v = entry.value(QLatin1String(name));
    if (v.isObject())
        return v.toObject().value(QLatin1String("1h")).toDouble(0);
    return v.toDouble(0);
}

void readEntry(const QJsonObject &e, TWeatherRec &rec, Mode mode)
{
    if (mode == Mode::Overwrite)
        rec.iconcode.clear();
    const QJsonValue dt = e.value(QLatin1String("dt"));
    if (dt.isDouble() && (mode == Mode::Overwrite || rec.ts == 0))
        rec.ts = quint64(qMax<qint64>(0, dt.toInteger()));
    const QJsonValue temp = e.value(QLatin1String("temp"));
    if (temp.isDouble()) {
        setNumber(rec.curtemp, temp.toDouble(), mode);
    } else if (temp.isObject()) {
        const QJsonObject t = temp.toObject();
        if (t.value(QLatin1String("day")).isDouble())
            setNumber(rec.curtemp, t.value(QLatin1String("day")).toDouble(), mode);
        if (t.value(QLatin1String("min")).isDouble())
            setNumber(rec.mintemp, t.value(QLatin1String("min")).toDouble(), mode);
        if (t.value(QLatin1String("max")).isDouble())
            setNumber(rec.maxtemp, t.value(QLatin1String("max")).toDouble(), mode);
    }
    if (e.value(QLatin1String("wind_speed")).isDouble())
        setNumber(rec.windspeed, e.value(QLatin1String("wind_speed")).toDouble(), mode);
    if (e.value(QLatin1String("wind_deg")).isDouble())
        setNumber(rec.winddegree, e.value(QLatin1String("wind_deg")).toDouble(), mode);
    if (mode == Mode::Fill && !weatherKnown(rec.rainchance))
        rec.rainchance = float(e.value(QLatin1String("pop")).toDouble(0) * 100);
    if (mode == Mode::Fill && !weatherKnown(rec.rainmm))
        rec.rainmm = float(amount(e, "rain") + amount(e, "snow"));
    const QJsonArray weather = e.value(QLatin1String("weather")).toArray();
    if (rec.iconcode.isEmpty() && !weather.isEmpty())
        rec.iconcode = weather.first().toObject().value(QLatin1String("icon")).toString();
}

// An entry with a time: its age at now.
std::optional<qint64> ageOf(const QJsonValue &entry, qint64 now)
{
    const QJsonValue dt = entry.toObject().value(QLatin1String("dt"));
    if (!entry.isObject() || !dt.isDouble())
        return std::nullopt;
    return now - dt.toInteger();
}

// The entries of a forecast array: the one nearest now within window (when any) and the
// slot entries pitch, 2 × pitch … 4 × pitch ahead, each within window of its time.
struct Chosen
{
    std::optional<QJsonObject> nearest;
    qint64 distance = 0;
    std::array<std::optional<QJsonObject>, 4> slots;
};

void choose(const QJsonArray &entries, qint64 now, qint64 window, qint64 pitch, Chosen &chosen)
{
    for (const QJsonValue &entry : entries) {
        const std::optional<qint64> age = ageOf(entry, now);
        if (!age)
            continue;
        const qint64 away = std::llabs(*age);
        if (away <= window && (!chosen.nearest || away < chosen.distance)) {
            chosen.nearest = entry.toObject();
            chosen.distance = away;
        }
        for (int j = 1; j <= 4; ++j) {
            if (std::llabs(-*age - j * pitch) <= window)
                chosen.slots[size_t(j - 1)] = entry.toObject();
        }
    }
}

} // namespace

WeatherOptions readWeatherOptions(const QString &text)
{
    WeatherOptions o;
    for (const auto &[key, value] : OptionItems(text)) {
        if (key == QLatin1String("type"))
            o.wtype = StrToIntSafe(value, 1);
        else if (key == QLatin1String("ifc"))
            o.iwf = StrToIntSafe(value, 1);
        else if (key == QLatin1String("tunits"))
            o.Tunits = StrToIntSafe(value, 1);
        else if (key == QLatin1String("wunits"))
            o.Wunits = StrToIntSafe(value, 1);
        else if (key == QLatin1String("Tdecimals"))
            o.Tdecimals = StrToIntSafe(value, 0);
        else if (key == QLatin1String("Wdecimals"))
            o.Wdecimals = StrToIntSafe(value, 0);
        else if (key == QLatin1String("wind"))
            o.showextra = StrToIntSafe(value, 1);
        else if (key == QLatin1String("tap"))
            o.tapSwitch1 = StrToIntSafe(value, 1) == 1;
        else if (key == QLatin1String("tap2"))
            o.tapSwitch2 = StrToIntSafe(value, 1) == 1;
    }
    // Decimals beyond what a float holds only print noise.
    o.Tdecimals = qBound(0, o.Tdecimals, 6);
    o.Wdecimals = qBound(0, o.Wdecimals, 6);
    return o;
}

bool readWeatherValue(const QString &base64, qint64 now, WeatherSlots &slots, bool &foundCurrent)
{
    foundCurrent = false;
    const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
        base64.trimmed().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(*decoded);
    const QJsonValue dataValue = document.object().value(QLatin1String("data"));
    if (!document.isObject() || !dataValue.isObject())
        return false;
    const QJsonObject data = dataValue.toObject();
    slots = WeatherSlots();

    Chosen hourly;
    const QJsonValue current = data.value(QLatin1String("current"));
    if (const std::optional<qint64> age = ageOf(current, now); age && *age < presentWindow) {
        hourly.nearest = current.toObject();
        hourly.distance = *age;
    }
    choose(data.value(QLatin1String("hourly")).toArray(), now, presentWindow, hourPitch, hourly);
    if (hourly.nearest) {
        readEntry(*hourly.nearest, slots.current, Mode::Overwrite);
        foundCurrent = true;
    }
    for (size_t j = 0; j < 4; ++j) {
        if (hourly.slots[j])
            readEntry(*hourly.slots[j], slots.hours[j], Mode::Overwrite);
    }

    Chosen daily;
    choose(data.value(QLatin1String("daily")).toArray(), now, dayWindow, dayPitch, daily);
    if (daily.nearest)
        readEntry(*daily.nearest, slots.current, Mode::Fill);
    for (size_t j = 0; j < 4; ++j) {
        if (daily.slots[j])
            readEntry(*daily.slots[j], slots.days[j], Mode::Overwrite);
    }
    return true;
}

QString formatTemperature(float kelvin, int units, int decimals, const QLocale &locale)
{
    if (!weatherKnown(kelvin))
        return QStringLiteral("- ");
    double value = kelvin;
    if (units == 1)
        value = kelvin - 273.15;
    else if (units == 2)
        value = (kelvin - 273.15) * 9 / 5 + 32;
    QString text = locale.toString(value, 'f', decimals);
    if (units == 1 || units == 2)
        text += QChar(0x00B0);
    return text;
}

QString formatWindSpeed(float speed, int units, int decimals, const QLocale &locale)
{
    if (speed < -1)
        return QStringLiteral("- ");
    if (units == 1)
        return locale.toString(speed * 3.6, 'f', decimals) + QStringLiteral(" km/h");
    if (units == 2)
        return QString::number(beaufortNumber(speed)) + QStringLiteral(" Bft");
    return locale.toString(double(speed), 'f', decimals) + QStringLiteral(" m/s");
}

QString formatRain(float mm, const QLocale &locale)
{
    return weatherKnown(mm) ? locale.toString(double(mm), 'f', 0) + QStringLiteral(" mm")
                            : QString();
}

QString formatPercent(float percent, const QLocale &locale)
{
    return weatherKnown(percent) ? locale.toString(double(percent), 'f', 0) + QStringLiteral(" %")
                                 : QString();
}

int beaufortNumber(float speed)
{
    // Bounds in the speed's own precision: 20.8 m/s is force 9, not a float's width short of it.
    static constexpr float bounds[] = {0.5f,  1.5f,  3.4f,  5.5f,  8.0f,  10.8f,
                                       13.9f, 17.2f, 20.8f, 24.5f, 28.5f, 32.7f};
    int force = 0;
    for (const float bound : bounds) {
        if (speed < bound)
            return force;
        ++force;
    }
    return force;
}

QString windDirectionKey(float degrees)
{
    if (!weatherKnown(degrees))
        return {};
    static const char *const keys[] = {"WindN",  "WindNNO", "WindNO",  "WindONO", "WindO",
                                       "WindOZO", "WindZO", "WindZZO", "WindZ",   "WindZZW",
                                       "WindZW",  "WindWZW", "WindW",  "WindWNW", "WindNW",
                                       "WindNNW", "WindN"};
    const int sector = int(std::floor(float(degrees / 22.5f) + 0.5f));
    if (sector < 0 || sector > 16)
        return QStringLiteral("WindN");
    return QString::fromLatin1(keys[sector]);
}
