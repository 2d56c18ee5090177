#pragma once

#include <QRect>
#include <QSize>

// Where the scenario editor's controls stand in the room it has. Where the width allows, its
// design with touch-high buttons, grown as far as the room allows up to half as large again:
// the scene list on the left, the scene's parts beside it with the "+" strip at their right.
// Narrower, one column at the controls' normal size that scrolls vertically: the scene list and its
// buttons, the scene's parts, the "+" bar, the part buttons, then Cancel and OK. Rectangles are in
// the editor's content.
struct ScenariosFormPlaces
{
    bool oneColumn = false;
    QSize content;
    QRect sceneList;
    QRect addScene;
    QRect deleteScene;
    QRect detail; // the scene's parts
    QRect addPanel;
    // Open, the add panel lies over the scene's parts.
    QRect addPanelOpen;
    QRect currentSettings;
    QRect preview;
    QRect deleteParts;
    QRect cancel;
    QRect ok;

    // Inside the open add panel: where its part list stands, clear of the "+".
    QRect partListIn(QSize openPanel) const;
    // Inside the add panel: where its "+" stands, for the label's height.
    QRect plusIn(QSize panel, int labelHeight) const;
    // The rename window of that size, centred in the part of the content shown.
    QRect renameWindow(QSize window, QRect shown) const;
};

// The editor's design size: narrower widths get one column.
constexpr QSize scenariosDesignSize(663, 584);

// room: the height the editor has (0: the design's size where the width allows it).
ScenariosFormPlaces scenariosFormPlaces(int width, int room = 0);
