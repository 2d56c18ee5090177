#pragma once

#include <QPoint>
#include <QRect>
#include <optional>

// Where the main window goes when it snaps to the screen edges, slides off one
// and shows its full-screen buttons. Positions are those of the window's frame;
// screen is the available area of the screen the window is on.

// A window whose edge lies less than this from a screen edge snaps to it.
inline constexpr int snapDistance = 50;
// What stays on screen of a window slid off an edge.
inline constexpr int autoHideStrip = 3;
// A window slid away comes back no sooner than this.
inline constexpr int autoShowDelayMs = 1000;

// The frame's position after snapping (unchanged when no edge is near).
QPoint snappedPosition(const QRect &frame, const QRect &screen);

// The position that slides a frame lying against a screen edge off it, leaving
// a strip: the top edge is tried first, then the left, the right and the bottom
// edge. Nothing when the frame lies against no edge.
std::optional<QPoint> slidAwayPosition(const QRect &frame, const QRect &screen);

// The full-screen window's close, leave-full-screen and minimise buttons at the
// top right, for the window's width and the interface scale: left of the page
// header's status icon (of least side statusIconMinSide), which they must not cover,
// as in kiosk mode it is the only way out.
struct FullScreenButtonPlaces
{
    QRect close, normal, minimise;
    bool operator==(const FullScreenButtonPlaces &) const = default;
};
inline constexpr int fullScreenButtonSize = 50; // before scaling by two thirds of the scale
FullScreenButtonPlaces fullScreenButtonPlaces(int windowWidth, double scale, int statusIconMinSide);
