#pragma once

#include <QRgb>
#include <QString>
#include <array>

class TorvixSettings;

// One of the four introduction pages as it is shown.
struct IntroPage
{
    bool coloured = false; // the turquoise card of pages 2 to 4, else the white one
    QString titleKey;
    QString bodyKey;
    QString buttonKey; // shown translated, in upper case
    QString picture;   // a named built-in picture
    QRgb titleColor = 0;
    QRgb bodyColor = 0;
    QRgb buttonFill = 0;
    QRgb buttonText = 0;
    std::array<QRgb, 4> dots{};
};

inline constexpr int introPageCount = 4;
// Page 1 to 4; hasBeenSetUp changes the last button ("Choose style" instead of "Begin").
IntroPage introPage(int page, bool hasBeenSetUp);
// The program has been set up: two accounts or more, or one with a user name.
bool introHasBeenSetUp(int accountCount, const TorvixSettings *firstAccount);
