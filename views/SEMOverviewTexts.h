#pragma once

#include "views/SEMOverviewData.h"

#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <array>
#include <functional>

// One text of the energy overview: its forms from the longest to the shortest (the
// consumption with and without its caption; empty: nothing to show), where the layout puts it
// and at which pixel size, both in the overview's laid-out units, and how it lines up there.
struct SEMTextSlot
{
    QStringList forms;
    QRectF natural;
    qreal pixels = 0;
    bool alignLeft = false; // else centred
};

// A text as it is painted: the form shown, its box and its pixel size; an empty text is not
// painted.
struct SEMPaintedText
{
    QString text;
    QRectF box;
    qreal pixels = 0;
};

// The consumption, the grid and production powers, the battery level and power, in the order
// they are painted (and in which they keep their place when room runs short).
enum SEMTextIndex { SEMUsage, SEMGridPower, SEMProdPower, SEMBatteryLevel, SEMBatteryPower };
using SEMTextSlots = std::array<SEMTextSlot, 5>;
using SEMPaintedTexts = std::array<SEMPaintedText, 5>;

// The slots of an overview's texts: what the layout gives them, empty where an option hides them.
SEMTextSlots semTextSlots(const SEMOverviewGeometry &geo, const SEMEnergyValues &values,
                          const SEMOverviewOptions &options, qreal usagePixels, qreal powerPixels,
                          qreal levelPixels);

// Where the texts of an overview laid out at size and drawn scale times that size are painted.
// A text drawn smaller than the least pixel size (or than its own size where that is smaller)
// is set that large: it keeps its line, begins where it began (or keeps its middle), stacks
// below the battery picture and the text above it, and is painted only where it stays inside
// the overview, clear of the pictures and of the texts before it; of the consumption the
// shorter form shows where the longer does not fit. measure gives a text's width at a pixel
// size, line its height.
SEMPaintedTexts semPaintedTexts(const SEMTextSlots &slots, const SEMOverviewGeometry &geo,
                                const QSizeF &size, qreal scale, qreal leastPixels,
                                const std::function<qreal(const QString &, qreal)> &measure,
                                const std::function<qreal(qreal)> &line);

// The square a picture takes in its box: as large as the box's smaller side, centred.
QRectF semPictureSquare(const QRectF &box);
