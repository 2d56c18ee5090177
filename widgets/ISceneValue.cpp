/*
 * Converts between a real number and its whole slider positions, and formats a position as text.
 */
#include "widgets/ISceneValue.h"

#include <QLocale>
#include <cmath>

namespace {

// A real number without a range moves from 0 to 100.
constexpr int tenthsWithoutRange = 1000;

} // namespace

SceneLevel realNumberLevel(double value, double minimum, double maximum)
{
    const bool ranged = maximum > minimum;
    // Rounding the limits outwards keeps both ends reachable: 21.5 within 5 to 30.25 gives
    // position 215, minimum 50 and maximum 303.
    return {.position = int(std::lround(value * 10)),
            .minimum = ranged ? int(std::floor(minimum * 10)) : 0,
            .maximum = ranged ? int(std::ceil(maximum * 10)) : tenthsWithoutRange,
            .tenths = true};
}

double levelNumber(const SceneLevel &level, int position)
{
    return level.tenths ? position / 10.0 : position;
}

QString levelText(const SceneLevel &level, int position)
{
    const QString number =
        level.tenths ? QLocale().toString(position / 10.0, 'f', 1) : QString::number(position);
    return number + level.unit;
}
