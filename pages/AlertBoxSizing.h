#pragma once

#include <QRect>
#include <QSize>

// Where the parts of the alert box stand in a panel of a given size: the box centred on
// the panel (in panel coordinates), and the button, message and picture area inside the
// box (in box coordinates).
struct AlertBoxPlacement
{
    QRect box;
    QRect button;
    QRect message;
    QRect picture;
};

// The box takes 80 % of the panel, at most 1000 × 800 with a picture area and 400 × 250
// without, and at least 150 × 100; it may then stand beyond a small panel's edges. The
// message is 20 per line feed + 40 high, or as high as its wrapped lines (wrappedHeight)
// where they need more, up to the button or half the picture area, which moves down.
AlertBoxPlacement alertBoxPlacement(QSize panel, bool hasImage, int lineFeeds,
                                    int wrappedHeight = 0);
