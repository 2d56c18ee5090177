#pragma once

#include "widgets/TextFit.h"

#include <QRect>

// Where the controls of a dimmer row stand, for its width and look. Sizes are the design's
// times the scale factor; rectangles in row coordinates, empty for controls not shown.
struct DimmerLayoutInput
{
    int width = 400;
    qreal scale = 1;
    bool designOne = false;
    bool plusMinus = false;    // the plus/minus view instead of the slider
    bool textTop = false;      // the caption above a full-width slider
    bool textBottom = false;   // the caption below it
    bool ctSlider = false;     // a colour temperature slider under the brightness slider
    bool ctDot = false;        // a colour dot that opens the popup
    bool numberBeside = false; // the slider's number at its right (in percentage)
    // A row too narrow for the caption beside the slider: the caption above it, the slider
    // across the row, as with textTop but without the number beside the caption. In the
    // plus/minus view: the caption above the buttons.
    bool captionAbove = false;
};

struct DimmerRowLayout
{
    int innerHeight = 50; // the row's visible height
    QRect slider;
    QRect sliderCT;
    QRect percentage; // design one with the caption above or below the slider, or beside it
    QRect dot;
    QRect minus;
    QRect field;
    QRect plus;
    // The caption's strip: its top and bottom, and how far it reaches to the right.
    int captionTop = 0;
    int captionBottom = 50;
    int captionRight = 400;
};

DimmerRowLayout dimmerRowLayout(const DimmerLayoutInput &in);

// Whether a caption laid out beside the slider in width, set as fit at share of its font's
// size, has too little room there: less than a fair share of a word or two, only broken or
// trimmed, or set much smaller than the captions of the rows around it.
bool captionCrampedBeside(int width, TextFit fit, qreal share, qreal scale);
