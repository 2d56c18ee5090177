#include "pages/PageColors.h"

#include "pages/TorvixPageComponent.h"
#include "pages/oDesign.h"

PageColors ChoosePageColors(const TorvixPageComponent &page, int design)
{
    PageColors colors;
    if (design == 1) {
        colors.text = getTextColor();
        colors.background = getThemePageBGColor();
        colors.cells = getThemeSPColor();
        colors.headerText = getHeaderTextColor();
        return colors;
    }
    colors.text = page.fgColorSet ? page.fgColor : 0xFF000000;
    colors.headerText = page.fgBarColorSet ? page.fgBarColor : colors.text;
    colors.background = page.bgColorSet ? page.bgColor : 0xFFFFFFFF;
    colors.cells = page.spColorSet ? page.spColor : 0xFFE0E0E0;
    colors.headerBar = page.bgBarColorSet ? page.bgBarColor : 0xFF728CA7;
    colors.backgroundPicture = page.bgImageID > 0;
    return colors;
}
