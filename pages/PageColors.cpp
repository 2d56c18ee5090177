/*
 * Settles a page's colours in one of two ways: design 1 copies them from the theme and returns
 * early, any other design takes each page option that is set and a fixed colour otherwise.
 */
#include "pages/PageColors.h"

#include "core/Contrast.h"
#include "model/TorvixPageComponent.h"
#include "widgets/oDesign.h"

PageColors ChoosePageColors(const TorvixPageComponent &page, int design,
                            std::optional<QRgb> pictureColour)
{
    PageColors colors;
    if (design == 1) {
        colors.text = getTextColor();
        colors.background = getThemePageBGColor();
        colors.cells = getThemeSPColor();
        colors.headerText = getHeaderTextColor();
        return colors;
    }
    colors.background = page.bgColorSet ? page.bgColor : 0xFFFFFFFF;
    // The background must be settled first: it is the colour the text is measured against when no
    // picture colour comes in.
    colors.text = page.fgColorSet
                      ? page.fgColor
                      : ReadableTextColor(0xFF000000, pictureColour.value_or(colors.background));
    colors.headerText = page.fgBarColorSet ? page.fgBarColor : colors.text;
    colors.cells = page.spColorSet ? page.spColor : 0xFFE0E0E0;
    colors.headerBar = page.bgBarColorSet ? page.bgBarColor : 0xFF728CA7;
    colors.backgroundPicture = page.bgImageID > 0;
    return colors;
}
