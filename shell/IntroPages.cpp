/*
 * Works out the texts, picture and colours of an introduction page from its number alone, apart
 * from the last button, which also depends on whether the program was set up.
 */
#include "shell/IntroPages.h"

#include "core/TorvixSettings.h"

namespace {

constexpr QRgb turquoise = 0xff2dbecd;
constexpr QRgb white = 0xffffffff;
constexpr QRgb darkText = 0xff4a4a4a;
constexpr QRgb softWhite = 0xd9ffffff;
constexpr QRgb currentDot = 0xff96d6de;

// Pads the number to three digits: 7 gives "intro_text007".
QString key(int number)
{
    return QStringLiteral("intro_text%1").arg(number, 3, 10, QLatin1Char('0'));
}

} // namespace

IntroPage introPage(int page, bool hasBeenSetUp)
{
    IntroPage shown;
    shown.coloured = page > 1;
    // Titles have the odd numbers and bodies the even ones: page 3 takes 5 and 6. Pages 1 to 4 use
    // up 1 to 8, so the buttons start at 9.
    shown.titleKey = key(2 * page - 1);
    shown.bodyKey = key(2 * page);
    shown.buttonKey = page < introPageCount ? key(9) : key(hasBeenSetUp ? 10 : 11);
    shown.picture = QStringLiteral("intro%1").arg(page);
    shown.titleColor = shown.coloured ? white : darkText;
    shown.bodyColor = shown.coloured ? softWhite : darkText;
    shown.buttonFill = shown.coloured ? white : turquoise;
    shown.buttonText = shown.coloured ? turquoise : white;
    const QRgb otherDot = shown.coloured ? 0xff41c5d2 : 0xffecf8f9;
    for (int dot = 0; dot < introPageCount; ++dot)
        shown.dots[std::size_t(dot)] = dot + 1 == page ? currentDot : otherDot;
    return shown;
}

bool introHasBeenSetUp(int accountCount, const TorvixSettings *firstAccount)
{
    return accountCount >= 2 ||
           (accountCount == 1 && firstAccount && !firstAccount->Username.isEmpty());
}
