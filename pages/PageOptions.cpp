/*
 * Turns a page's option text, comma-separated items of the form key=value, into typed settings.
 * OptionItems splits the whole text into a list, which ReadPageLook walks once to collect colours,
 * picture settings and icon colour, while ExtraValue looks up a single key without building that
 * list. CameraAspect reads one option and reduces it to a ratio.
 */
#include "pages/PageOptions.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"

#include <array>

QList<OptionItem> OptionItems(const QString &options)
{
    QList<OptionItem> items;
    for (const QString &item : SplitDelimited(QLatin1Char(','), options)) {
        if (item.size() < 2)
            continue;
        const QStringList parts = SplitDelimited(QLatin1Char('='), item);
        // An item without "=" is dropped, and parts after the second are ignored: "a=b=c" gives
        // key a with value b.
        if (parts.size() >= 2)
            items.append({parts.at(0), parts.at(1)});
    }
    return items;
}

QString ExtraValue(const QString &options, const QString &key)
{
    // Asked for every row of every page: items are looked at in place, not copied.
    QString result;
    ForEachDelimited(QLatin1Char(','), options, [&](QStringView item) {
        if (item.size() < 2)
            return;
        int part = 0;
        bool matches = false;
        ForEachDelimited(QLatin1Char('='), item, [&](QStringView piece) {
            // The key piece comes before its value, so the match is known by the time part 1
            // arrives.
            if (part == 0)
                matches = piece == key;
            else if (part == 1 && matches)
                result = piece.toString(); // the last item of the key wins
            ++part;
        });
    });
    return result;
}

namespace {

// Red, green, blue and alpha channels of one page colour while its options are read.
struct ColorChannels
{
    const char *prefix;
    OptionalColor PageLook::*target;
    std::array<int, 4> rgba;
    bool given = false;
};

// Packs the channels as alpha, red, green, blue from the top byte down: {0, 0, 150, 255} gives
// 0xFF000096. A green of 256 adds 65536, which raises red by one.
ArgbColor composeColor(const std::array<int, 4> &rgba)
{
    // Unsigned arithmetic: out-of-range channels spill into their neighbours, never overflow.
    return quint32(rgba[3]) * 16777216u + quint32(rgba[0]) * 65536u + quint32(rgba[1]) * 256u +
           quint32(rgba[2]);
}

bool readChannel(ColorChannels &colour, const OptionItem &item)
{
    const QString prefix = QLatin1String(colour.prefix);
    // A channel key is the prefix plus exactly one letter, such as "bgColorR".
    if (item.key.size() != prefix.size() + 1 || !item.key.startsWith(prefix))
        return false;
    const int index = QStringLiteral("RGBA").indexOf(item.key.back());
    if (index < 0)
        return false;
    colour.rgba[index] = StrToIntSafe(item.value, colour.rgba[index]);
    // One channel is enough to mark the colour as given; the others keep their starting values.
    colour.given = true;
    return true;
}

} // namespace

PageLook ReadPageLook(const QString &extra)
{
    // The starting channels fill in whatever the options leave out: with bgColorR=10 alone the
    // background becomes 0xFF0AFFFF.
    std::array<ColorChannels, 5> colours{{
        {"bgColor", &PageLook::bg, {255, 255, 255, 255}},
        {"fgColor", &PageLook::fg, {0, 0, 0, 255}},
        {"spColor", &PageLook::sp, {255, 255, 255, 0}},
        {"bgBarColor", &PageLook::bgBar, {0, 0, 150, 255}},
        {"fgBarColor", &PageLook::fgBar, {0, 0, 0, 255}},
    }};
    PageLook look;
    for (const OptionItem &item : OptionItems(extra)) {
        if (item.key == QLatin1String("bgImageID")) {
            look.bgImageID = StrToIntSafe(item.value, look.bgImageID);
        } else if (item.key == QLatin1String("bgImageDisplayType")) {
            look.bgImageDisplayType = StrToIntSafe(item.value, look.bgImageDisplayType);
        } else if (item.key == QLatin1String("indicolor")) {
            look.pageIconColor = item.value == QLatin1String("white")   ? 1
                                 : item.value == QLatin1String("black") ? 2
                                                                        : 0;
        } else {
            for (ColorChannels &colour : colours) {
                if (readChannel(colour, item))
                    break;
            }
        }
    }
    // Colours without any option are written too, composed from their starting channels, with the
    // given flag false.
    for (const ColorChannels &colour : colours)
        look.*colour.target = {colour.given, composeColor(colour.rgba)};
    return look;
}

double CameraAspect(const QString &extra)
{
    bool present = false;
    const QString size = GetOptionValue(extra, QStringLiteral("size"), &present);
    if (!present)
        return 0;
    const QStringList parts = SplitDelimited(QLatin1Char('x'), size);
    if (parts.size() < 2)
        return 0;
    const double width = StrToFloatSafe(parts.at(0), 0);
    const double height = StrToFloatSafe(parts.at(1), 0);
    if (width == 0 || height == 0)
        return 0;
    // Height over width: "640x480" gives 0.75. A negative width gives 0.7, and 0 tells the caller
    // that there is no usable size.
    return width > 0 ? height / width : 0.7;
}
