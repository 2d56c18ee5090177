#include "cells/DimmerRowLayout.h"

#include <QtMath>

namespace {

// The design's numbers, before scaling.
struct Metrics
{
    qreal row;          // the row's height with the caption beside the slider
    qreal textRow;      // with the caption above or below
    qreal ctStrip;      // what a colour temperature slider adds
    qreal sliderHeight; // of both sliders
    qreal sliderRight;  // gap right of a slider beside the caption
    qreal textSide;     // gap at each side of a full-width slider
    qreal captionStrip; // height of the caption above or below
    qreal button;       // plus and minus
    qreal buttonRight;  // gap right of the plus button
    qreal buttonGap;    // between a button and the field
    qreal fieldWidth;
    qreal fieldHeight;
};

constexpr Metrics designOneMetrics{80, 120, 40, 36, 20, 18, 40, 50, 26, 10, 60, 30};
constexpr Metrics classicMetrics{50, 75, 30, 30, 5, 10, 30, 30, 7, 15, 60, 22};
constexpr qreal dotSide = 20;
// The number beside a slider and its gap to the slider.
constexpr qreal numberWidth = 48;
constexpr qreal numberGap = 6;
// The least room a caption beside the slider is given: a word or two at the row's font.
constexpr qreal fairCaptionWidth = 80;
// A caption beside the slider is not set much smaller than its neighbours': the room above
// the slider serves it better.
constexpr qreal smallestShareBeside = 0.8;

} // namespace

DimmerRowLayout dimmerRowLayout(const DimmerLayoutInput &in)
{
    const Metrics &m = in.designOne ? designOneMetrics : classicMetrics;
    const qreal s = in.scale;
    const qreal w = in.width;
    const auto rect = [s](qreal x, qreal y, qreal width, qreal height) {
        return QRect(qRound(x), qRound(y * s), qRound(width), qRound(height * s));
    };
    DimmerRowLayout out;
    // The plus/minus view has no caption below; only a row too narrow for its caption beside
    // the buttons puts it above them.
    const bool text =
        in.plusMinus ? in.captionAbove : in.textTop || in.textBottom || in.captionAbove;
    const bool textTop = in.textTop || (in.captionAbove && !in.textBottom);
    const bool ct = in.ctSlider && !in.plusMinus;
    const qreal inner = (text ? m.textRow : m.row) + (ct ? m.ctStrip : 0);
    out.innerHeight = qRound(inner * s);
    out.captionBottom = out.innerHeight;
    out.captionRight = in.width;
    const qreal dot = dotSide * s;

    if (in.plusMinus) {
        // The buttons stand centred in the row, or right under the caption, the two centred
        // together.
        const qreal groupTop = text ? (inner - m.captionStrip - m.button) / 2 : 0;
        const qreal areaTop = text ? groupTop + m.captionStrip : 0;
        const qreal area = text ? m.button : inner;
        const qreal button = m.button * s;
        const qreal buttonTop = areaTop + (area - m.button) / 2;
        const qreal plusX = w - m.buttonRight * s - button;
        const qreal fieldX = plusX - m.buttonGap * s - m.fieldWidth * s;
        const qreal minusX = fieldX - m.buttonGap * s - button;
        out.plus = rect(plusX, buttonTop, button, m.button);
        out.field =
            rect(fieldX, areaTop + (area - m.fieldHeight) / 2, m.fieldWidth * s, m.fieldHeight);
        out.minus = rect(minusX, buttonTop, button, m.button);
        qreal left = text ? w - m.textSide * s : minusX;
        const qreal captionTop = groupTop;
        const qreal captionHeight = text ? m.captionStrip : m.row;
        if (in.ctDot) {
            left -= (text ? 10 : 20) * s + dot;
            out.dot = rect(left, captionTop + (captionHeight - dotSide) / 2, dot, dotSide);
        }
        if (text) {
            out.captionTop = qRound(captionTop * s);
            out.captionBottom = qRound((captionTop + captionHeight) * s);
        }
        out.captionRight = qRound(left - 10 * s);
        return out;
    }

    // The sliders stand together, the colour temperature's under the brightness's, centred in
    // the row with the caption beside them. A caption above or below them stands right next
    // to them, and of the room left the sliders' side of the row takes the most: the
    // sliders lie nearer their own caption than the row's edge, so that they do not read as
    // the neighbouring row's.
    const qreal gap = 4;
    const qreal block = m.sliderHeight + (ct ? gap + m.sliderHeight : 0);
    qreal captionTop = 0;
    qreal captionHeight = m.row;
    qreal sliderTop = (inner - block) / 2;
    if (text) {
        captionHeight = m.captionStrip;
        const qreal free = inner - m.captionStrip - block;
        const qreal sliderSide = free * 3 / 4;
        captionTop = textTop ? free - sliderSide : sliderSide + block;
        sliderTop = textTop ? captionTop + m.captionStrip : sliderSide;
    }
    // The area of the slider; a number beside it takes its room from there.
    const qreal areaRight = text ? w - m.textSide * s : w - m.sliderRight * s;
    const qreal sliderX = text ? m.textSide * s : areaRight - 0.375 * w;
    qreal sliderRight = areaRight;
    if (in.numberBeside) {
        sliderRight -= numberWidth * s;
        out.percentage = rect(sliderRight, sliderTop, numberWidth * s, m.sliderHeight);
        sliderRight -= numberGap * s;
    }
    const qreal sliderWidth = sliderRight - sliderX;
    out.slider = rect(sliderX, sliderTop, sliderWidth, m.sliderHeight);
    if (ct)
        out.sliderCT = rect(sliderX, sliderTop + m.sliderHeight + gap, sliderWidth, m.sliderHeight);
    out.captionTop = qRound(captionTop * s);
    out.captionBottom = qRound((captionTop + captionHeight) * s);
    qreal right = text ? w - m.textSide * s : sliderX;
    const bool numberByCaption = in.textTop || in.textBottom;
    if (text && numberByCaption && in.designOne && !in.numberBeside) {
        const qreal labelWidth = 80 * s;
        right = w - 30 * s - labelWidth;
        out.percentage = rect(right, captionTop, labelWidth, captionHeight);
    }
    if (in.ctDot) {
        right -= (text ? 10 : 30) * s + dot;
        out.dot = rect(right, captionTop + (captionHeight - dotSide) / 2, dot, dotSide);
    }
    out.captionRight = qRound(right - 10 * s);
    return out;
}

bool captionCrampedBeside(int width, TextFit fit, qreal share, qreal scale)
{
    return width < fairCaptionWidth * scale || fit == TextFit::Broken || fit == TextFit::Trimmed ||
           share < smallestShareBeside;
}
