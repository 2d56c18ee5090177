#pragma once

#include <QtGlobal>

// The clean-screen lock: it covers the screen for 60 seconds and ends early when the four
// circles are tapped in the order 1, 2, 3, 4.

inline constexpr qint64 cleanScreenMs = 60000;
inline constexpr int cleanScreenTickMs = 250;

// How many circles of the sequence are tapped in order after a tap on circle (1 to 4):
// the next one in turn moves on, any other starts over from nothing.
int cleanScreenSequence(int tapped, int circle);

// What the window shows elapsedMs after it was shown.
struct CleanScreenFrame
{
    bool close = false;   // the time is up
    int progress = 100;   // percent of the time left
    int secondsLeft = 60; // the countdown
    bool white = false;   // a white background with black texts (every other 10 seconds)
    bool operator==(const CleanScreenFrame &) const = default;
};
CleanScreenFrame cleanScreenFrame(qint64 elapsedMs);
