#pragma once

#include <QRgb>
#include <optional>

class TorvixPageComponent;

// The colours a page controller gives its view and header.
struct PageColors
{
    QRgb text = 0;
    QRgb background = 0;
    QRgb cells = 0;
    QRgb headerText = 0;
    std::optional<QRgb> headerBar; // none: the header keeps the theme's bar
    bool backgroundPicture = false;
};

// Design one takes the theme's colours; the classic design takes the page's colour options
// (fillColors must have run) with a white page, light grey cells and a blue-grey header bar
// where none is set; a page without a text colour gets black or white text, whichever stands
// out from its background (pictureColour, the average colour of its background picture, when
// it shows one). Background pictures only in the classic design.
PageColors ChoosePageColors(const TorvixPageComponent &page, int design,
                            std::optional<QRgb> pictureColour = std::nullopt);
