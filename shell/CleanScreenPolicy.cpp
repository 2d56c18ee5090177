#include "shell/CleanScreenPolicy.h"

#include <algorithm>
#include <cmath>

int cleanScreenSequence(int tapped, int circle)
{
    return circle == tapped + 1 ? circle : 0;
}

CleanScreenFrame cleanScreenFrame(qint64 elapsedMs)
{
    CleanScreenFrame frame;
    frame.close = elapsedMs > cleanScreenMs;
    frame.progress = std::clamp(int(100 - elapsedMs / 600), 0, 100);
    // Rounded to the nearest second, a half to the even neighbour.
    frame.secondsLeft = std::max(0, int(std::nearbyint(60.0 - double(elapsedMs) / 1000.0)));
    frame.white = (elapsedMs / 10000) % 2 == 1;
    return frame;
}
