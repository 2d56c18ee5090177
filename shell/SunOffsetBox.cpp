/*
 * Steps a spin box through a fixed list of minutes, with nextSunOffset finding the neighbouring
 * entry and stepBy putting it into the box.
 */
#include "shell/SunOffsetBox.h"

#include <QLineEdit>
#include <algorithm>
#include <array>

namespace {

// Must stay ascending: the searches rely on it, and the two ends serve as the limits.
constexpr std::array<int, 9> offsets = {-120, -60, -30, -15, 0, 15, 30, 60, 120};

} // namespace

int nextSunOffset(int minutes, int steps)
{
    int value = std::clamp(minutes, offsets.front(), offsets.back());
    // The last entry is left out of the search, so 120 stays 120. From 20, one step up gives 30.
    for (; steps > 0; --steps)
        value = *std::upper_bound(offsets.begin(), offsets.end() - 1, value);
    // The mirror image: -120 stays, and 20 steps down to 15.
    for (; steps < 0; ++steps)
        value = *(std::lower_bound(offsets.begin() + 1, offsets.end(), value) - 1);
    return value;
}

SunOffsetBox::SunOffsetBox(QWidget *parent)
    : QSpinBox(parent)
{
    setRange(offsets.front(), offsets.back());
    lineEdit()->setReadOnly(true);
}

void SunOffsetBox::stepBy(int steps)
{
    setValue(nextSunOffset(value(), steps));
}
