/*
 * Describes the text a floor-plan icon shows, by kind, without formatting a value itself. Each
 * function starts from textOf(), which sets the number writer and the alignment, and then adds
 * what its kind reads from the node. The writer is handed on as a function, so the number can be
 * put into words when it is known.
 */
#include "cells/PhotoIconTexts.h"

#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "widgets/PhotoIconValues.h"
#include "widgets/TorvixBaseCell.h"

namespace {

// The option as the plain options hold it; empty when not set.
QString option(const TorvixPageComponent &node, const char *key)
{
    return ExtraValue(node.extra, QLatin1String(key));
}

// Clock, free and fixed texts pass no writer, which leaves number null.
PhotoText textOf(const TorvixPageComponent &node, PhotoNumberWriter number = nullptr)
{
    PhotoText text;
    text.number = number;
    text.alignRight = node.getExtraValue(QStringLiteral("textalign"), true) == QLatin1String("r");
    return text;
}

} // namespace

PhotoText temperatureText(const TorvixPageComponent &node)
{
    PhotoText text = textOf(node, &celsiusText);
    const QString decimals = option(node, "decimals");
    // A missing option means one decimal, but one that is there and does not read means none.
    text.numberStyle.decimals = decimals.isEmpty() ? 1 : StrToIntSafe(decimals, 0);
    return text;
}

PhotoText humidityText(const TorvixPageComponent &node)
{
    return textOf(node, &percentText);
}

PhotoText pressureText(const TorvixPageComponent &node)
{
    return textOf(node, &pascalText);
}

PhotoText brightnessText(const TorvixPageComponent &node)
{
    return textOf(node, &luxText);
}

PhotoText windText(const TorvixPageComponent &node)
{
    return textOf(node, &windSpeedText);
}

PhotoText freeNumberText(const TorvixPageComponent &node)
{
    PhotoText text = textOf(node, &freeValueText);
    PhotoNumberStyle &style = text.numberStyle;
    // Replaces the whole style, so it has to stand before the options are read, or it would wipe
    // them. It leaves two decimals, factor 1 and shift 0 for options not set; as style refers into
    // text, the changes below reach the result.
    style = PhotoNumberStyle{2, {}, {}, 1, 0};
    const QString decimals = option(node, "decimals");
    if (!decimals.isEmpty())
        style.decimals = StrToIntSafe(decimals, 2);
    style.units = decodeUnitMacros(option(node, "units"));
    style.preunits = decodeUnitMacros(option(node, "preunits"));
    style.factor = StrToFloatSafe(option(node, "factor"), 1);
    style.shift = StrToFloatSafe(option(node, "shift"), 0);
    return text;
}

PhotoText clockText(const TorvixPageComponent &node)
{
    PhotoText text = textOf(node);
    text.clock = true;
    text.timeFormat = photoTimeFormat(node.extra);
    // The clock ticks unless told otherwise: only "tick=0" in the options stops it.
    text.ticks = !node.extra.contains(QLatin1String("tick=0"));
    return text;
}

PhotoText freeText(const TorvixPageComponent &node)
{
    PhotoText text = textOf(node);
    text.knxText = node.extra.contains(QLatin1String("kind=knx"));
    text.baseText = option(node, "desc");
    text.wraps = true;
    return text;
}

PhotoText fixedText(const TorvixPageComponent &node)
{
    PhotoText text = textOf(node);
    // The text is the node's own name, so no option and no pushed value is needed for it.
    text.baseText = node.Name;
    text.fontSize = node.getExtraValue(QStringLiteral("fontsize"), true);
    return text;
}
