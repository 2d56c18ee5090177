/*
 * Builds the requests that move a camera by filling its option texts with numbers, and reads the
 * position back from its status replies. Both command builders fill the text first and then pass
 * the finished request through isSoundPtzRequest, so the check sees what would really be sent.
 * Failure travels as an empty optional from the formatter up to the caller. No state is kept
 * between calls: limits, paths and the direction of the tilt come from the CameraSettings passed
 * in.
 */
#include "core/CameraPtz.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr int defaultFixedDecimals = 2;
constexpr int defaultSignificantDigits = 15;
// Bounds the padding and the decimals a format text can ask for, and with them the length of the
// result. An index is read by the same routine and so is capped too.
constexpr int maxWidthOrPrecision = 64;

// Reads digits at i; -1 when there are none.
int readDigits(const QString &text, qsizetype &i)
{
    // -1 tells "no digits" apart from a written 0, which matters for the precision and the index.
    int value = -1;
    while (i < text.size() && text.at(i).isDigit()) {
        // Capping at each digit keeps the sum at 649 or less, so a long run of digits cannot
        // overflow: "999" goes 9, 64, 64.
        value = std::min(std::max(value, 0) * 10 + text.at(i).digitValue(), maxWidthOrPrecision);
        ++i;
    }
    return value;
}

// Commas go in from right to left, so an insertion does not shift the places still to come.
// "-1234567.89" becomes "-1234,567.89" and then "-1,234,567.89". Stopping at start prevents a
// comma right after the sign, as in "-123".
QString withThousands(const QString &fixed)
{
    const qsizetype point = fixed.indexOf(QLatin1Char('.'));
    const qsizetype start = fixed.startsWith(QLatin1Char('-')) ? 1 : 0;
    QString result = fixed;
    for (qsizetype i = (point < 0 ? fixed.size() : point) - 3; i > start; i -= 3)
        result.insert(i, QLatin1Char(','));
    return result;
}

// 1234.5 with 3 digits gives "1.23E+003": one digit stands before the point, so the precision
// passed on is one less, and the exponent is padded to three digits.
QString scientific(double value, int digits)
{
    // d.ddd…E+ddd with the given number of significant digits.
    QString text = QString::number(value, 'e', std::max(0, digits - 1));
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    const QString mantissa = text.left(e);
    const QChar sign = text.at(e + 1);
    const QString exponent = text.mid(e + 2).rightJustified(3, QLatin1Char('0'));
    return mantissa + QLatin1Char('E') + sign + exponent;
}

// At least one significant digit is asked for, and toUpper turns the exponent's "e" into "E" as in
// the scientific form.
QString general(double value, int digits)
{
    return QString::number(value, 'g', std::max(1, digits)).toUpper();
}

// The letter's case does not matter. An empty text means an unsupported conversion, which
// formatPtzText turns into no result. QString::number ignores the locale, which keeps the point a
// ".".
QString convert(QChar type, double value, int precision)
{
    switch (type.toLower().toLatin1()) {
    case 'f':
        return QString::number(value, 'f', precision < 0 ? defaultFixedDecimals : precision);
    case 'n':
        return withThousands(
            QString::number(value, 'f', precision < 0 ? defaultFixedDecimals : precision));
    case 'e':
        return scientific(value, precision < 0 ? defaultSignificantDigits : precision);
    case 'g':
        return general(value, precision < 0 ? defaultSignificantDigits : precision);
    default:
        return {};
    }
}

bool hasLineBreak(const QString &text)
{
    return text.contains(QLatin1Char('\r')) || text.contains(QLatin1Char('\n'));
}

// Unlike std::clamp this stays defined when low is above high, which option texts can bring about;
// high wins then.
double clampTo(double value, double low, double high)
{
    return std::min(std::max(value, low), high);
}

// Mirrors the tilt within its range: with limits -10 and 90, 0 becomes 80. Applied twice it gives
// the first value back, so the same formula serves for sending and for reading.
double invertedTilt(const CameraSettings &camera, double tilt)
{
    return camera.tiltMax - tilt + camera.tiltMin;
}

// The number after a status key's "=" to the end of the line.
double statusValue(const QString &line, const QString &key)
{
    // The key must be in the line, which callers test first. A line without "=" after the key
    // counts as 0.
    const qsizetype at = line.indexOf(key);
    const qsizetype equals = line.indexOf(QLatin1Char('='), at + key.size());
    return equals < 0 ? 0 : StrToFloatSafe(line.mid(equals + 1), 0);
}

// The text after an element's opening tag up to the next "<" of the line.
double elementValue(const QString &line, const QString &tag)
{
    // The tag must be in the line. With no "<" after it, the length -1 takes the rest of the line.
    const qsizetype start = line.indexOf(tag) + tag.size();
    const qsizetype end = line.indexOf(QLatin1Char('<'), start);
    return StrToFloatSafe(line.mid(start, end < 0 ? -1 : end - start), 0);
}

} // namespace

// next is the value the coming conversion takes; an index moves it, and later conversions count on
// from there. With the values 10 and 20, "%1:f,%0:f" gives "20.00,10.00".
std::optional<QString> formatPtzText(const QString &format, const QList<double> &values)
{
    QString result;
    int next = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        if (c != QLatin1Char('%')) {
            result += c;
            continue;
        }
        ++i;
        if (i < format.size() && format.at(i) == QLatin1Char('%')) {
            result += QLatin1Char('%');
            continue;
        }
        // Digits after "%" may be an index or a width, and only a ":" behind them tells which.
        // They are read through a copy of the position, so that without the ":" the width is read
        // from the same digits.
        qsizetype j = i;
        const int index = readDigits(format, j);
        if (index >= 0 && j < format.size() && format.at(j) == QLatin1Char(':')) {
            next = index;
            i = j + 1;
        }
        const bool left = i < format.size() && format.at(i) == QLatin1Char('-');
        if (left)
            ++i;
        const int width = std::min(readDigits(format, i), maxWidthOrPrecision);
        int precision = -1;
        if (i < format.size() && format.at(i) == QLatin1Char('.')) {
            ++i;
            // A "." without digits means precision 0, not the default: "%.f" writes 2.6 as "3".
            precision = std::min(std::max(readDigits(format, i), 0), maxWidthOrPrecision);
        }
        // Catches a text that ends within a conversion, such as a lone "%" at its end, before the
        // at() calls below would read out of range.
        if (i >= format.size() || next >= values.size())
            return std::nullopt;
        QString text = convert(format.at(i), values.at(next++), precision);
        if (text.isEmpty())
            return std::nullopt;
        // The width only pads; a longer text is not cut.
        if (width > 0)
            text = left ? text.leftJustified(width) : text.rightJustified(width);
        result += text;
    }
    return result;
}

bool isSoundPtzRequest(const PtzRequest &request)
{
    // all_of is true for an empty range, hence the separate test for an empty method. The explicit
    // ranges admit ASCII letters only, where QChar::isLetter would take other alphabets.
    const bool letters =
        !request.method.isEmpty() && std::all_of(request.method.begin(), request.method.end(),
                                                 [](QChar c) {
                                                     return (c >= QLatin1Char('A') &&
                                                             c <= QLatin1Char('Z')) ||
                                                            (c >= QLatin1Char('a') &&
                                                             c <= QLatin1Char('z'));
                                                 });
    // In an HTTP request line a blank ends the path and a line break ends the line, so either
    // would change the meaning of the request.
    return letters && !hasLineBreak(request.path) && !request.path.contains(QLatin1Char(' ')) &&
           !request.path.contains(QLatin1Char('\t')) && !hasLineBreak(request.body);
}

std::optional<PtzRequest> ptzSliderCommand(const CameraSettings &camera, PtzAxis moved,
                                           PtzPosition &position)
{
    PtzRequest request;
    std::optional<QString> path;
    // A combined path takes precedence over the single-axis ones and sends all three values,
    // whichever slider moved. In the format texts pan is index 0, tilt 1 and zoom 2. The payload
    // is used only together with this path.
    if (!camera.ptzPath.isEmpty()) {
        const double tilt = camera.tiltInv ? invertedTilt(camera, position.tilt) : position.tilt;
        const QList<double> values{position.pan, tilt, position.zoom};
        path = formatPtzText(camera.ptzPath, values);
        if (path && !camera.ptzPayload.isEmpty()) {
            const std::optional<QString> body = formatPtzText(camera.ptzPayload, values);
            if (!body)
                return std::nullopt;
            request.body = *body;
        }
    } else {
        switch (moved) {
        case PtzAxis::Pan:
            path = camera.panPath.isEmpty() ? std::nullopt
                                            : formatPtzText(camera.panPath, {position.pan});
            break;
        case PtzAxis::Tilt:
            path = camera.tiltPath.isEmpty() ? std::nullopt
                                             : formatPtzText(camera.tiltPath, {position.tilt});
            break;
        case PtzAxis::Zoom:
            path = camera.zoomPath.isEmpty() ? std::nullopt
                                             : formatPtzText(camera.zoomPath, {position.zoom});
            break;
        }
    }
    if (!path)
        return std::nullopt;
    request.path = *path;
    if (!camera.ptzMethod.isEmpty())
        request.method = camera.ptzMethod;
    if (!isSoundPtzRequest(request))
        return std::nullopt;
    return request;
}

std::optional<PtzRequest> ptzCenterCommand(const CameraSettings &camera, QPointF point,
                                           const QRectF &imageRect, QSizeF pictureSize)
{
    // The size test also guards the divisions below against zero.
    if (camera.centerPath.isEmpty() || imageRect.width() <= 0 || imageRect.height() <= 0)
        return std::nullopt;
    const int x = qRound(point.x() - imageRect.x());
    const int y = qRound(point.y() - imageRect.y());
    if (x < 0 || y < 0 || x >= imageRect.width() || y >= imageRect.height())
        return std::nullopt;
    // Scales from drawn pixels to picture pixels: a click at 100 in a rectangle 400 wide over a
    // picture 1920 wide gives 480.
    const int px = qRound(x * pictureSize.width() / imageRect.width());
    const int py = qRound(y * pictureSize.height() / imageRect.height());
    PtzRequest request;
    request.path = QString(camera.centerPath)
                       .replace(QLatin1String("[x]"), QString::number(px))
                       .replace(QLatin1String("[y]"), QString::number(py));
    if (!isSoundPtzRequest(request))
        return std::nullopt;
    return request;
}

PtzReply parsePtzReply(const QString &reply, const CameraSettings &camera)
{
    PtzReply result;
    const QChar lf = QLatin1Char('\n');
    const QChar eq = QLatin1Char('=');
    bool found = false;
    // Only the presence of "pan" counts here; its value is read again at the end. When found, it
    // rules out the other dialects.
    const QString pan = GetOptionValueEx(reply, QStringLiteral("pan"), &found, lf, eq);
    // A camera that reports both takes its absolute position.
    const bool absolute = !found && reply.contains(QLatin1String("status.AbsPosition[0]"));
    const bool status =
        !found && !absolute && reply.contains(QLatin1String("status.Postion[0]"));
    const bool xml = !found && !status && !absolute && reply.contains(QLatin1String("<AbsoluteHigh>"));
    if (status || absolute || xml) {
        result.done = true;
        const auto tiltOf = [&camera](double v) {
            return camera.tiltInv ? invertedTilt(camera, v) : v;
        };
        const auto zoomOf = [&camera](double v) {
            return clampTo(v, camera.zoomMin, camera.zoomMax);
        };
        // Elements count only between the opening and closing lines of the block, so an
        // "<azimuth>" elsewhere in the reply is ignored.
        bool inBlock = false;
        for (const QString &line : reply.split(QLatin1Char('\n'))) {
            const auto has = [&line](const char *text) { return line.contains(QLatin1String(text)); };
            if (has("<AbsoluteHigh>"))
                inBlock = true;
            if (has("</AbsoluteHigh>"))
                inBlock = false;
            if (inBlock && has("<azimuth>"))
                result.pan = elementValue(line, QStringLiteral("<azimuth>"));
            if (status && has("status.Postion[0]"))
                result.pan = statusValue(line, QStringLiteral("status.Postion[0]"));
            // This form is in hundredths: 4500 becomes 45. The tilt is scaled the same way before
            // it is turned.
            if (absolute && has("status.AbsPosition[0]"))
                result.pan = statusValue(line, QStringLiteral("status.AbsPosition[0]")) / 100;
            if (inBlock && has("<elevation>"))
                result.tilt = tiltOf(elementValue(line, QStringLiteral("<elevation>")));
            if (status && has("status.Postion[1]"))
                result.tilt = tiltOf(statusValue(line, QStringLiteral("status.Postion[1]")));
            if (absolute && has("status.AbsPosition[1]"))
                result.tilt =
                    tiltOf(statusValue(line, QStringLiteral("status.AbsPosition[1]")) / 100);
            if (inBlock && has("<absoluteZoom>"))
                result.zoom = zoomOf(elementValue(line, QStringLiteral("<absoluteZoom>")));
            // A raw 32 gives 0 and 64 gives 43, before the camera's zoom limits apply.
            if (status && has("status.Postion[2]"))
                result.zoom = zoomOf(
                    (statusValue(line, QStringLiteral("status.Postion[2]")) / 32 - 1) * 43);
            if (absolute && has("status.AbsPosition[2]"))
                result.zoom =
                    zoomOf(statusValue(line, QStringLiteral("status.AbsPosition[2]")) / 10);
        }
        return result;
    }
    // Keeps a missing key apart from a reported 0: a missing one leaves its axis without a value.
    const auto lookUp = [&](const char *key) -> std::optional<double> {
        bool present = false;
        const QString value = GetOptionValueEx(reply, QLatin1String(key), &present, lf, eq);
        if (!present)
            return std::nullopt;
        return StrToFloatSafe(value, 0);
    };
    result.pan = lookUp("pan");
    result.tilt = lookUp("tilt");
    result.zoom = lookUp("zoom");
    // Tests whether a value is there, not whether it is nonzero, so "pan=0" alone completes the
    // reply.
    result.done = result.pan || result.tilt || result.zoom;
    return result;
}
