#pragma once

#include "core/ColorRoutines.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

// The small bitmap operations the views share. A null QImage means "no picture".

// Every pixel's red, green and blue become 255 minus themselves; transparency stays.
void invertBitmap(QImage &bitmap);
// Every pixel takes the colour's red, green and blue and keeps its own transparency,
// so the picture's shape is painted in one colour. The colour's alpha is ignored. On the main
// thread the same picture tinted in the same colour is one shared picture while any row or
// icon still shows it (a page's rows mostly show a few icons in one colour).
void colorBitmap(QImage &bitmap, ArgbColor color);

// The picture's average colour (opaque), weighing each pixel by its opacity; none for no
// picture or a fully transparent one.
std::optional<ArgbColor> averageColor(const QImage &bitmap);

// The average colour of the picture within region (picture coordinates), with the average
// opacity as its alpha; none when the region holds no pixel of it.
std::optional<ArgbColor> averageColorIn(const QImage &bitmap, const QRect &region);
// The same for the picture drawn stretched over target, region in target's coordinates.
std::optional<ArgbColor> averageColorDrawn(const QImage &bitmap, const QRectF &target,
                                           const QRect &region);
// The same for the picture tiled from (0, 0) over the plane.
std::optional<ArgbColor> averageColorInTiles(const QImage &bitmap, const QRect &region);
// The one colour a glyph-like picture is drawn in (most of its visible pixels alike in
// brightness, with a transparent surround), so it can be tinted; none for a picture of many
// colours, an opaque one or no picture.
std::optional<ArgbColor> monochromeInk(const QImage &bitmap);

// Side of the square an icon is drawn into: the larger side of the picture, at most 100.
int iconSquareSide(QSize size);
// The whole picture stretched into a transparent square of iconSquareSide.
QImage scaleBitmap(const QImage &bitmap);

// Decodes bytes of any picture format we can read (PNG, JPEG, GIF ...); a null image
// for empty or damaged bytes and for pictures too large to decode.
QImage parseDataToBitmap(const QByteArray &bytes);
// The same for a file; a null image when it is missing or cannot be read.
QImage loadBitmapFile(const QString &path);
// True for a GIF file with more than one frame.
bool isAnimatedGif(const QString &path);
