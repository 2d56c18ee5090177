#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QString>

class TorvixPageComponent;

// Where a floor-plan page puts its plan picture and its icons. Icons are placed in
// thousandths of the plan picture's width and height, so they stay on their spot at any
// window size.

// The room a floor-plan page keeps free around its plan: side (and top) margin and the
// reserve at the bottom, by border type 1 (none), 2 (40 all round) or 3 (10 and a bottom
// reserve that grows with the scale).
struct PhotoMargins
{
    qreal side = 0;
    qreal bottom = 0;
};
PhotoMargins photoMargins(int bordertype, qreal scale);

// The plan picture's rectangle on the page: W × H at (ox, oy).
struct PhotoPicture
{
    qreal W = 0;
    qreal H = 0;
    qreal ox = 0;
    qreal oy = 0;
};
// The picture scaled uniformly to fit between the margins and the bottom reserve, centred in
// that band; without a picture (an empty size) the whole page.
PhotoPicture fitPhotoPicture(QSizeF page, QSize picture, PhotoMargins margins);

// What the page layout needs of one icon.
struct PhotoIconPlacement
{
    qreal posx = 0, posy = 0;   // thousandths of the picture
    qreal sizex = 0, sizey = 0; // thousandths
    qreal poss = 100;           // size unit of the page
    qreal fontsize = 100;       // text size unit
    bool istext = false;
    bool isTime = false;
    bool alignright = false;
    bool sizeset = false;
    // sizex and sizey in thousandths of the picture's width: a hosted view (the energy
    // overview, the forecast, the compact player) that keeps its shape and grows and shrinks
    // with the plan.
    bool planWidthSize = false;
    int textLength = 0; // characters of a text icon's current text
    // The smallest pixel size a text icon's font takes, however small the plan (0: none).
    qreal leastTextPixels = 0;
};
QRectF placePhotoIcon(const PhotoIconPlacement &icon, const PhotoPicture &picture);

// A text icon's font size on a plan W pixels wide: fontsize × W / 4000, at least the least
// size. Where that raises it, the icon's box grows by as much from where its text begins (or
// ends, aligned right), about its middle line, and stays on the plan: a box wider than the
// plan beyond its text's start is narrowed to that room (not below its text's length in
// letters of that size) before it moves.
qreal photoTextPixels(qreal fontsize, qreal W, qreal leastPixels);

// The hosted views have the sizes of their own design on a plan this many pixels wide; on any
// other plan they are laid out at that size times planViewScale, texts and controls included.
inline constexpr qreal planDesignWidth = 1000;
inline qreal planViewScale(qreal pictureWidth)
{
    return pictureWidth > 0 ? pictureWidth / planDesignWidth : 1;
}

// The page's own options.
struct PhotoPageOptions
{
    bool preferFS = false;
    int bordertype = 3;
    qreal poss = 100;
    qreal fontsize = 100;
    int fgImageID = 0; // 0: no plan picture
};
PhotoPageOptions readPhotoPageOptions(const TorvixPageComponent &page, bool demoRunning);

// A size unit from its option text: a number from 10 to 100000, else 100.
qreal photoSizeUnit(const QString &text);
// A whole number of at least 1 from an option or value text; 0 for anything else.
int positiveWholeNumber(const QString &text);
