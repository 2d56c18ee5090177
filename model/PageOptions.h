#pragma once

#include "core/ColorRoutines.h"

#include <QList>
#include <QString>

// Option texts of page components: "key=value" items separated by commas, keys compared
// case-sensitively (unlike GetOptionValue).

struct OptionItem
{
    QString key;
    QString value;
};

// Items of at least two characters that hold an "="; the value ends at a second "=".
QList<OptionItem> OptionItems(const QString &options);
// Value of the last item whose key is exactly key; empty when there is none.
QString ExtraValue(const QString &options, const QString &key);

// A page colour composed from its channels; set when any channel was given.
struct OptionalColor
{
    bool set = false;
    ArgbColor color = 0;
};

// What a page's options say about its look. Channels not given take the colour's default;
// numbers that do not convert leave the default.
struct PageLook
{
    OptionalColor bg, fg, sp, bgBar, fgBar;
    int bgImageID = -1;
    int bgImageDisplayType = 0;
    int pageIconColor = -1; // -1 not given, 0 theme default, 1 white, 2 black
};
PageLook ReadPageLook(const QString &extra);

// Height / width of a camera from its "size" option ("640x480"); 0 when there is none or a
// side is 0, 0.7 for a width below 0.
double CameraAspect(const QString &extra);
