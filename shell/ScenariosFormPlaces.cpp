#include "shell/ScenariosFormPlaces.h"

#include "shell/GrownPlaces.h"
#include "widgets/DesignScale.h"

#include <algorithm>

namespace {

// One column: margin and gap, and the heights of a touch-high button row, the lists and the
// "+" bar.
constexpr int margin = 8;
constexpr int gap = 8;
constexpr int rowHeight = 40;
constexpr int sceneListHeight = 180;
constexpr int detailHeight = 300;
constexpr int plusBarHeight = 40;
// The design's "+" strip.
constexpr int plusStripWidth = 33;

ScenariosFormPlaces designPlaces()
{
    ScenariosFormPlaces p;
    p.content = scenariosDesignSize;
    p.sceneList = {16, 16, 225, 513};
    p.detail = {256, 16, 360, 481};
    p.addPanel = {620, 16, plusStripWidth, 481};
    p.addPanelOpen = {256, 16, p.addPanel.right() + 1 - 256, 481};
    p.currentSettings = {258, 507, 183, 22};
    p.preview = {448, 510, 185, 19};
    p.addScene = {16, 539, 105, 22};
    p.deleteScene = {136, 539, 105, 22};
    p.deleteParts = {257, 539, 184, 22};
    p.cancel = {449, 539, 88, 22};
    p.ok = {544, 539, 89, 22};
    return p;
}

// Where the room holds the design: its buttons touch-high on two rows at the bottom, the lists
// above them taking the rest, the whole grown by a factor as far as the room allows, at most
// half as large again.
constexpr double largeScale = 1.5;
constexpr int touchHeight = 40;

ScenariosFormPlaces touchPlaces(double factor)
{
    const auto grown = [factor](int value) { return grownBy(factor, value); };
    // A design place grown sideways (by its edges, so that neighbours stay apart) on the rows
    // from top to bottom.
    const auto grownAcross = [factor](const QRect &design, int top, int bottom) {
        const QRect across = grownBy(factor, design);
        return QRect(across.left(), top, across.width(), bottom - top + 1);
    };
    const ScenariosFormPlaces d = designPlaces();
    ScenariosFormPlaces p;
    p.content = {grown(d.content.width()), grown(d.content.height())};
    const int top = grown(d.sceneList.top());
    const int lowerRow = p.content.height() - top - touchHeight;
    const int upperRow = lowerRow - gap - touchHeight;
    const auto onRow = [&grownAcross](const QRect &design, int row) {
        return grownAcross(design, row, row + touchHeight - 1);
    };
    p.sceneList = grownAcross(d.sceneList, top, lowerRow - gap - 1);
    p.detail = grownAcross(d.detail, top, upperRow - gap - 1);
    p.addPanel = grownAcross(d.addPanel, top, p.detail.bottom());
    p.addPanelOpen = grownAcross(d.addPanelOpen, top, p.detail.bottom());
    p.currentSettings = onRow(d.currentSettings, upperRow);
    p.preview = onRow(d.preview, upperRow);
    p.addScene = onRow(d.addScene, lowerRow);
    p.deleteScene = onRow(d.deleteScene, lowerRow);
    p.deleteParts = onRow(d.deleteParts, lowerRow);
    p.cancel = onRow(d.cancel, lowerRow);
    p.ok = onRow(d.ok, lowerRow);
    return p;
}

// Two controls side by side on one row of the column.
void pair(int width, int y, QRect &left, QRect &right)
{
    const int half = (width - 2 * margin - gap) / 2;
    left = {margin, y, half, rowHeight};
    right = {width - margin - half, y, half, rowHeight};
}

ScenariosFormPlaces columnPlaces(int width)
{
    ScenariosFormPlaces p;
    p.oneColumn = true;
    const int inner = width - 2 * margin;
    int y = margin;
    p.sceneList = {margin, y, inner, sceneListHeight};
    y += sceneListHeight + gap;
    pair(width, y, p.addScene, p.deleteScene);
    y += rowHeight + gap;
    p.detail = {margin, y, inner, detailHeight};
    y += detailHeight + gap;
    p.addPanel = {margin, y, inner, plusBarHeight};
    p.addPanelOpen = {margin, p.detail.top(), inner, p.addPanel.bottom() + 1 - p.detail.top()};
    y += plusBarHeight + gap;
    p.currentSettings = {margin, y, inner, rowHeight};
    y += rowHeight + gap;
    pair(width, y, p.preview, p.deleteParts);
    y += rowHeight + gap;
    pair(width, y, p.cancel, p.ok);
    y += rowHeight + margin;
    p.content = {width, y};
    return p;
}

} // namespace

QRect ScenariosFormPlaces::partListIn(QSize openPanel) const
{
    if (oneColumn)
        return {4, 4, openPanel.width() - 8, openPanel.height() - plusBarHeight - 4};
    // Right of the "+" strip, which stays in sight beside the list to close it.
    const int strip = addPanel.width();
    return {strip, 5, openPanel.width() - strip - 5, openPanel.height() - 10};
}

QRect ScenariosFormPlaces::plusIn(QSize panel, int labelHeight) const
{
    if (oneColumn)
        return {0, panel.height() - plusBarHeight, panel.width(), plusBarHeight};
    return {0, (panel.height() - labelHeight) / 2 - 2, addPanel.width(), labelHeight};
}

QRect ScenariosFormPlaces::renameWindow(QSize window, QRect shown) const
{
    const QRect room = shown.intersected(QRect(QPoint(0, 0), content));
    QRect place(QPoint(0, 0), window);
    place.moveCenter(room.center());
    place.moveLeft(std::clamp(place.left(), 0, std::max(0, content.width() - window.width())));
    place.moveTop(std::clamp(place.top(), 0, std::max(0, content.height() - window.height())));
    return place;
}

ScenariosFormPlaces scenariosFormPlaces(int width, int room)
{
    if (width < scenariosDesignSize.width())
        return columnPlaces(width);
    return touchPlaces(growingFactor(scenariosDesignSize, {width, room}, largeScale));
}
