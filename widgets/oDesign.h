#pragma once

#include "model/ThemeChoice.h"

#include <QFont>
#include <QPainterPath>
#include <QRgb>
#include <QString>
#include <optional>

// The theme: how every view looks. Three process-wide settings (design style,
// colour scheme, user interface scale) and the colours, fonts and list-cell
// background shapes that views ask for when they build or refresh themselves.
// Main thread only.
//
// Design styles: 0 classic (fonts only: every colour getter gives 0 and there
// is no background shape, views keep their own colours), 1 design one (any
// other value counts as classic). Schemes 0 to 6 only matter in design one;
// values outside 0 to 6 look like 0.

// Sets the design style and scheme. With store, and when the controller holds a
// current account, the account keeps them (designType, designColorScheme,
// autoDarkMode, and preferedDesign -2 so that a profile's own preference no
// longer overrides the user's choice), the settings are saved and the shared
// fonts rebuilt. Without store only the two theme values change.
void setDesign(int design, int scheme = 0, bool autoDark = false, bool store = false);

// The theme scale and the shared default font's size (16 × scale) together, as
// the settings load and the layout rescale apply them.
void applyUiScale(float scale);

// The two shared default fonts cells, buttons, headers and charts start from.
// The first one's size follows the UI scale (applyUiScale); the second keeps
// the size it was made with.
QFont &sharedDefaultFont();
const QFont &sharedFixedSizeFont();
// Replaces both shared fonts with new getDefaultFont() results, then lets the
// controller (when there is one) rebuild the layout and its status icon.
void rebuildFonts();

// Colours by role, ARGB; 0 in the classic style.
QRgb getIconColor();
QRgb getHighlightBGColor();
QRgb getReverseStartColor();
QRgb getTextColor();
QRgb getHighlightTextColor();
QRgb getThemePageBGColor();
QRgb getCellBGColor();
QRgb getPhotoPageBGColor();
QRgb getHeaderBGColor();
QRgb getHeaderTextColor();
QRgb getHeaderIconColor();
QRgb getThemeSPColor();
QRgb getCellShadowColor();
QRgb getShadowColor();
QRgb getButtonBGColor();
QRgb getButtonBGSelColor();
QRgb getButtonFGColor();
QRgb getButtonFGSelColor();
QRgb getButtonBGDisColor();
QRgb getButtonBGSelDisColor();
QRgb getButtonFGDisColor();
QRgb getButtonFGSelDisColor();
QRgb getValueTextColor();
QRgb getSubTextColor();
QRgb getChartColor();

// Fonts by role, sized for the current UI scale (point sizes), in the families
// of BuiltinFonts: the display family in design one, the classic one otherwise.
QFont getDefaultFont();
QFont getTitleFont();
QFont getSmallFont();
QFont getSmallTextFont();
QFont getMediumFont();
QFont getMediumRegularFont();
QFont getLargeFont();
QFont getHugeFont();
QFont getTinyFont();
QFont getFont12();
QFont getSmallCaptionFont();
QFont getPhotoLabelFont();
// The font, raised to the platform's smallest readable size where it is smaller: no text is
// drawn smaller than that.
QFont atLeastReadableSize(QFont font);
// That size in pixels.
int smallestReadablePixels();

// What a view paints behind a list cell: no outline, placed by the view, filled
// with the colour the view chooses.
struct BackgroundShape
{
    enum class Kind {
        CutCorners, // an outline path (schemes 5 and 6)
        Rounded     // a rectangle with some corners rounded (the other schemes)
    };
    enum Corner { TopLeft = 1, TopRight = 2, BottomLeft = 4, BottomRight = 8 };

    Kind kind = Kind::Rounded;
    qreal width = 50;
    qreal height = 50;
    // CutCorners: 1 top of a group + 2 bottom of a group.
    int tag = 0;
    // CutCorners: the outline as "M x,y L x,y ... Z", stretched over the shape.
    QString pathData;
    // CutCorners: the view calls resizeBackgroundShapeSize whenever it resizes the shape.
    bool followsSize = false;
    // Rounded: both corner radii, and which corners (Corner flags) are round.
    qreal radius = 0;
    int corners = 0;
};

// The shape behind a list cell that is the first and/or last of a visual group;
// none in the classic style.
std::optional<BackgroundShape> createBackgroundShape(bool topOfGroup, bool bottomOfGroup);
// Applies the corner choice again to a shape (its grouping changed); the shape
// is set to 50 × 50 first. Nothing happens in the classic style.
void applyBackgroundShape(BackgroundShape &shape, bool topOfGroup, bool bottomOfGroup);
// Resize handler of cut-corner shapes: the cuts keep their size (24 units top
// right, 12 bottom left) whatever the shape's width and height.
void resizeBackgroundShapeSize(BackgroundShape &shape);
// The outline to fill, in the shape's own coordinates (0,0 to width,height).
QPainterPath backgroundShapePath(const BackgroundShape &shape);
