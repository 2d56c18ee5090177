/*
 * Works out the alert box layout from plain sizes alone, without touching a widget: first the box,
 * then the button near its bottom edge, then the message, whose height decides where the picture
 * area starts.
 */
#include "pages/AlertBoxSizing.h"

#include <QtGlobal>
#include <algorithm>

namespace {

constexpr int buttonWidth = 100;
constexpr int buttonHeight = 30;
constexpr int inset = 20;

} // namespace

AlertBoxPlacement alertBoxPlacement(QSize panel, bool hasImage, int lineFeeds, int wrappedHeight)
{
    const QSize largest = hasImage ? QSize(1000, 800) : QSize(400, 250);
    const int width = std::max(150, std::min(qRound(0.8 * panel.width()), largest.width()));
    const int height = std::max(100, std::min(qRound(0.8 * panel.height()), largest.height()));
    AlertBoxPlacement placed;
    placed.box = QRect((panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
    placed.button = QRect(width / 2 - buttonWidth / 2, height - 50, buttonWidth, buttonHeight);
    const int linesHeight = 20 * std::max(0, lineFeeds) + 40;
    // Wrapped lines may take more, up to the button, or up to half the picture area.
    const int room = hasImage ? linesHeight + (height - 120 - linesHeight) / 2
                              : placed.button.top() - 35;
    // A panel of 800 × 480 without an image gives a 400 × 250 box with the button at 200, so room
    // is 165 and a long message ends at 195.
    const int messageHeight = std::max(linesHeight, std::min(wrappedHeight, room));
    placed.message = QRect(inset, 30, width - 2 * inset, messageHeight);
    placed.picture =
        QRect(inset, messageHeight + 35, width - 2 * inset, height - 120 - messageHeight);
    return placed;
}
