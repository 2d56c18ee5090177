/*
 * Turns the argument list into window bounds, a window state and kiosk settings, and blanks kiosk
 * codes in the raw argument vector. parseCommandLine gathers a size, a position and a kiosk value
 * in one pass and works out the bounds and the kiosk result only after the last argument.
 * hideKioskCodes writes into argv itself and shares the option name and value offset with the
 * parser.
 */
#include "shell/CommandLineOptions.h"

#include <QLatin1String>
#include <algorithm>
#include <cstring>
#include <optional>

namespace {

const QString sizeOption = QStringLiteral("--size");
const QString kioskOption = QStringLiteral("--kiosk");
// The value starts after the option's name and one more character ("=").
constexpr qsizetype sizeValueStart = 7;
constexpr qsizetype kioskValueStart = 8;

enum class Position { None, Center, Left, Right, Top, Bottom };

Position positionOption(const QString &argument)
{
    if (argument == QLatin1String("--position=center"))
        return Position::Center;
    if (argument == QLatin1String("--position=left"))
        return Position::Left;
    if (argument == QLatin1String("--position=right"))
        return Position::Right;
    if (argument == QLatin1String("--position=top"))
        return Position::Top;
    if (argument == QLatin1String("--position=bottom"))
        return Position::Bottom;
    return Position::None;
}

// Width, then height, as far as the parts are whole numbers above 0.
void readSize(const QString &value, QSize &size)
{
    // 800x600x5 counts as 800x600, since parts after the second are ignored; 800 alone changes
    // nothing.
    const QStringList parts = value.split(QLatin1Char('x'));
    if (parts.size() < 2)
        return;
    bool ok = false;
    const int width = parts.at(0).toInt(&ok);
    if (!ok || width <= 0)
        return;
    size.setWidth(width);
    const int height = parts.at(1).toInt(&ok);
    // 800x0 leaves the new width of 800 beside the height that size held before.
    if (!ok || height <= 0)
        return;
    size.setHeight(height);
}

QPoint placed(Position position, const QSize &size, const QRect &screen)
{
    const int centreLeft = screen.left() + (screen.width() - size.width()) / 2;
    const int centreTop = screen.top() + (screen.height() - size.height()) / 2;
    switch (position) {
    case Position::Left:
        return {screen.left(), centreTop};
    case Position::Right:
        // QRect::right() is left + width - 1, so the edge comes from the width: an 800 wide window
        // on a 1920 wide screen at 0 starts at 1120.
        return {screen.left() + screen.width() - size.width(), centreTop};
    case Position::Top:
        return {centreLeft, screen.top()};
    case Position::Bottom:
        return {centreLeft, screen.top() + screen.height() - size.height()};
    case Position::Center:
    case Position::None:
        break;
    }
    return {centreLeft, centreTop};
}

} // namespace

CommandLineOptions parseCommandLine(const QStringList &arguments, const QRect &start,
                                    int startState, const QRect &screen)
{
    CommandLineOptions options;
    options.state = startState;
    QSize size = start.size();
    Position position = Position::None;
    std::optional<QString> kioskValue;
    for (const QString &argument : arguments) {
        // An unreadable size still sets the normal state, and --size after --maximized undoes the
        // maximising.
        if (argument.startsWith(sizeOption)) {
            readSize(argument.mid(sizeValueStart), size);
            options.state = NormalState;
        }
        if (const Position asked = positionOption(argument); asked != Position::None) {
            position = asked;
            options.state = NormalState;
        }
        if (argument == QLatin1String("--maximized"))
            options.state = MaximisedState;
        if (argument == QLatin1String("--minimized"))
            options.state = MinimisedState;
        // A bare --kiosk is shorter than the offset, so mid() gives an empty string, which still
        // counts as a value.
        if (argument.startsWith(kioskOption))
            kioskValue = argument.mid(kioskValueStart);
    }
    options.bounds =
        QRect(position == Position::None ? start.topLeft() : placed(position, size, screen), size);
    if (kioskValue) {
        // Only the last kiosk value is judged: --kiosk=12a followed by --kiosk=12 enters kiosk
        // mode with 12.
        options.kiosk = isKioskCode(*kioskValue);
        options.kioskRefused = !options.kiosk;
        if (options.kiosk)
            options.kioskCode = *kioskValue;
    }
    return options;
}

bool isKioskCode(const QString &text)
{
    for (QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

void hideKioskCodes(int argc, char **argv)
{
    const QByteArray option = kioskOption.toLatin1();
    for (int i = 1; i < argc; ++i) {
        char *argument = argv[i];
        if (std::strncmp(argument, option.constData(), size_t(option.size())) != 0)
            continue;
        // The start is capped at the string's length, so a bare --kiosk (7 characters) begins at
        // its terminator, not past it; --kiosk=1234 becomes --kiosk=****.
        for (char *c = argument + std::min(std::strlen(argument), size_t(kioskValueStart)); *c; ++c)
            *c = '*';
    }
}
