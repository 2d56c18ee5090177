/*
 * Turns the current design style, scheme and UI scale into the colours, fonts and cell shapes that
 * views draw with. Colours and fonts are looked up afresh on each call, so a view keeps its old
 * look until it asks again; just the two shared fonts are held here, made on first use and
 * replaced by rebuildFonts. Cell shapes run through a small pipeline: createBackgroundShape or
 * applyBackgroundShape picks kind and corners, resizeBackgroundShapeSize rewrites a cut-corner
 * outline for the new size, and backgroundShapePath turns the result into a path to fill. Style
 * and scheme are read at each step, so a shape made under one scheme keeps that form until it is
 * applied again.
 */
#include "widgets/oDesign.h"
#include "core/TorvixSettings.h"
#include "model/IKanzo.h"
#include "widgets/BuiltinFonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QRegularExpression>
#include <QTransform>
#include <QtMath>
#include <array>

namespace {

struct ThemeState
{
    // Both are filled together, so testing this one for a value is enough to know that the other
    // exists.
    std::optional<QFont> sharedFont;
    std::optional<QFont> fixedSizeFont;
};

ThemeState &state()
{
    // Built at the first call with both fonts empty, so no QFont is made during static
    // initialisation.
    static ThemeState theme;
    return theme;
}

bool isDesignOne()
{
    return getDesign() == 1;
}

int effectiveScheme()
{
    const int scheme = getDesignScheme();
    // An out-of-range scheme falls back to 0 here, while setDesign passes on and stores the number
    // as given.
    return scheme >= 0 && scheme <= 6 ? scheme : 0;
}

// One colour per look: schemes 0 and 1 share the first, schemes 2 to 6 follow.
using SchemeColours = std::array<QRgb, 6>;

// Every table entry has a non-zero alpha, so a result of 0 can only mean the classic style; new
// entries need to keep that.
QRgb themed(const SchemeColours &colours)
{
    if (!isDesignOne())
        return 0;
    const int scheme = effectiveScheme();
    // Scheme 4 reads entry 3 and scheme 6 the last, entry 5. The clamping in effectiveScheme is
    // what keeps the index inside the array.
    return colours[scheme <= 1 ? 0 : scheme - 1];
}

struct FontSpec
{
    QFont::Weight weight;
    qreal size;
};

QFont scaledFont(const QString &family, const FontSpec &spec)
{
    QFont font(family);
    font.setWeight(spec.weight);
    // The scale is baked in: size 16 at scale 1.5 gives a 24 point font, and a copy already handed
    // out doesn't follow a later scale change.
    font.setPointSizeF(spec.size * getUiScale());
    return font;
}

// The classic style's default is "Arial" at normal weight, 16.
constexpr FontSpec classicDefault{QFont::Normal, 16};

QFont styled(const FontSpec &designOne, const FontSpec &classic)
{
    return isDesignOne() ? scaledFont(BuiltinFonts::displayFamily(), designOne)
                         : scaledFont(BuiltinFonts::classicFamily(), classic);
}

void ensureSharedFonts()
{
    if (!state().sharedFont) {
        state().sharedFont = getDefaultFont();
        state().fixedSizeFont = getDefaultFont();
    }
}

} // namespace

void setDesign(int design, int scheme, bool autoDark, bool store)
{
    // The choice has to be set before rebuildFonts runs below, because getDefaultFont picks family
    // and weight by the design in force at that moment.
    setDesignChoice(design, scheme);
    // Leaving here, or for lack of an account, skips rebuildFonts too: the shared fonts then keep
    // their earlier look although the getters already answer for the new design.
    if (!store || !Kanzo())
        return;
    TorvixSettings *account = Kanzo()->currentAccount();
    if (!account)
        return;
    account->designType = design;
    account->designColorScheme = scheme;
    account->autoDarkMode = autoDark;
    account->preferedDesign = -2;
    Kanzo()->saveSettings();
    rebuildFonts();
}

void applyUiScale(float scale)
{
    // The scale goes first: if the shared fonts don't exist yet, the next line creates them, and
    // the fixed-size one takes its lasting size from the scale set here.
    setUiScale(scale);
    sharedDefaultFont().setPointSizeF(16 * scale);
}

QFont &sharedDefaultFont()
{
    ensureSharedFonts();
    return *state().sharedFont;
}

const QFont &sharedFixedSizeFont()
{
    ensureSharedFonts();
    return *state().fixedSizeFont;
}

void rebuildFonts()
{
    // Assigning to a filled optional replaces the font in place, so references from
    // sharedDefaultFont and sharedFixedSizeFont stay valid and see the new font. Copies don't.
    state().sharedFont = getDefaultFont();
    state().fixedSizeFont = getDefaultFont();
    // The fonts are replaced before the controller is called, so whatever its layout work reads
    // from them is already current.
    if (IKanzo *kanzo = Kanzo()) {
        kanzo->rescaleLayout();
        kanzo->updateStatusIcon();
    }
}

// clang-format off
QRgb getIconColor()           { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF4E8C8C, 0xFF98667E}); }
// Columns in each row are schemes 0 and 1 together, then 2, 3, 4, 5 and 6.
QRgb getHighlightBGColor()    { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF4E8C8C, 0xFFFDF3F4}); }
QRgb getReverseStartColor()   { return themed({0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFF5F6480, 0xFF204B44, 0xFF3E2635}); }
QRgb getTextColor()           { return themed({0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFFFFFFF, 0xFFFBFDFD, 0xFFFDF3F4}); }
QRgb getHighlightTextColor()  { return themed({0xFFF4F4F8, 0xFFF4F4F8, 0xFFF4F4F8, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF98667E}); }
QRgb getThemePageBGColor()    { return themed({0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF0D2726, 0xFF1F101B}); }
QRgb getCellBGColor()         { return themed({0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF212436, 0xFF204B44, 0xFF3E2635}); }
QRgb getPhotoPageBGColor()    { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF5F6480, 0xFF0D2726, 0xFF1F101B}); }
QRgb getHeaderBGColor()       { return themed({0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF0E2725, 0xFF1F111C}); }
QRgb getHeaderTextColor()     { return themed({0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFDCE3FF, 0xFFFFFFFF, 0xFFF9E3FD}); }
QRgb getHeaderIconColor()     { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFDCE3FF, 0xFFFFFFFF, 0xFFF9E3FD}); }
QRgb getThemeSPColor()        { return themed({0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF10101C, 0xFF10101C, 0xFF10101C}); }
// The shadows for dark schemes are translucent: alpha C2 is 194 of 255, about three quarters
// opaque.
QRgb getCellShadowColor()     { return themed({0xFFA4A4A8, 0xFFA4A4A8, 0xFFA4A4A8, 0xC2000000, 0xC2000000, 0xC2000000}); }
QRgb getShadowColor()         { return themed({0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000, 0xC2000000}); }
QRgb getButtonBGColor()       { return themed({0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFF5F6480, 0xFF4E8C8C, 0xFF98667E}); }
QRgb getButtonBGSelColor()    { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFF10101C, 0xFF183935, 0xFF1F101B}); }
QRgb getButtonFGColor()       { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}); }
QRgb getButtonFGSelColor()    { return themed({0xFFEFEFF4, 0xFFEFEFF4, 0xFFEFEFF4, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF}); }
QRgb getButtonBGDisColor()    { return themed({0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFF404358, 0xFF376B68, 0xFF6A4558}); }
QRgb getButtonBGSelDisColor() { return themed({0xFFA2D9E1, 0xFF90D0EF, 0xFFEFB3BC, 0xFF10101C, 0xFF183935, 0xFF1F101B}); }
QRgb getButtonFGDisColor()    { return themed({0xFFA2D9E1, 0xFF90D0EF, 0xFFEFB3BC, 0xFF9FA0AB, 0xFF96B4B3, 0xFFB3A2AB}); }
QRgb getButtonFGSelDisColor() { return themed({0xFFF7F7F9, 0xFFF7F7F9, 0xFFF7F7F9, 0xFF9FA0AB, 0xFF96B4B3, 0xFFB3A2AB}); }
QRgb getValueTextColor()      { return themed({0xFF4A4A4A, 0xFF4A4A4A, 0xFF4A4A4A, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFDF3F4}); }
QRgb getSubTextColor()        { return themed({0xFF717171, 0xFF717171, 0xFF717171, 0xFFAAAAAA, 0xFFDDDDDD, 0xFFAAAAAA}); }
QRgb getChartColor()          { return themed({0xFF2DBECD, 0xFF00AFED, 0xFFFD687D, 0xFFCDC3F4, 0xFF4E8C8C, 0xFFFDF3F4}); }

QFont getDefaultFont()       { return styled({QFont::Light, 18},    classicDefault); }
QFont getTitleFont()         { return styled({QFont::DemiBold, 24}, {QFont::Bold, 16}); }
QFont getSmallFont()         { return styled({QFont::Light, 14},    classicDefault); }
// Differs from getSmallFont in the classic style only, with 14 instead of 16.
QFont getSmallTextFont()     { return styled({QFont::Light, 14},    {QFont::Normal, 14}); }
QFont getMediumFont()        { return styled({QFont::Light, 16},    classicDefault); }
QFont getMediumRegularFont() { return styled({QFont::Normal, 16},   classicDefault); }
QFont getLargeFont()         { return styled({QFont::Light, 30},    classicDefault); }
QFont getHugeFont()          { return styled({QFont::Normal, 40},   {QFont::Normal, 40}); }
QFont getTinyFont()          { return styled({QFont::Light, 9},     {QFont::Light, 9}); }
QFont getFont12()            { return styled({QFont::Light, 12},    {QFont::Light, 12}); }
QFont getSmallCaptionFont()  { return styled({QFont::Light, 12},    {QFont::Normal, 10}); }
QFont getPhotoLabelFont()    { return styled({QFont::Normal, 18},   classicDefault); }
// clang-format on

int smallestReadablePixels()
{
    return QFontInfo(QFontDatabase::systemFont(QFontDatabase::SmallestReadableFont)).pixelSize();
}

QFont atLeastReadableSize(QFont font)
{
    const int smallest = smallestReadablePixels();
    // QFontInfo gives the size actually resolved; the font's own pixelSize() is -1 when it was
    // sized in points, as the fonts above are. Raising it in pixels replaces the point size.
    if (QFontInfo(font).pixelSize() < smallest)
        font.setPixelSize(smallest);
    return font;
}

namespace {

// Outlines in a 100 × 100 box, by tag; the shape stretches them.
QString cutCornerOutline(int tag)
{
    // The top of a group loses its top right corner, the bottom its bottom left; a single cell (3)
    // loses both, a middle one (0) none.
    switch (tag) {
    case 3:
        return QStringLiteral("M0,0 L90,0 L100,10 L100,100 L10,100 L0,90 Z");
    case 1:
        return QStringLiteral("M0,0 L90,0 L100,10 L100,100 L0,100 Z");
    case 2:
        return QStringLiteral("M0,0 L100,0 L100,100 L10,100 L0,90 Z");
    default:
        return QStringLiteral("M0,0 L100,0 L100,100 L0,100 Z");
    }
}

int roundedCorners(bool topOfGroup, bool bottomOfGroup)
{
    using C = BackgroundShape;
    return (topOfGroup ? C::TopLeft | C::TopRight : 0) |
           (bottomOfGroup ? C::BottomLeft | C::BottomRight : 0);
}

// Only the fields of the chosen kind are written. Those of the other kind may hold old values, so
// readers have to look at kind first.
void shapeForScheme(BackgroundShape &shape, bool topOfGroup, bool bottomOfGroup)
{
    const int scheme = effectiveScheme();
    if (scheme == 5 || scheme == 6) {
        shape.kind = BackgroundShape::Kind::CutCorners;
        shape.tag = (bottomOfGroup ? 2 : 0) + (topOfGroup ? 1 : 0);
        shape.pathData = cutCornerOutline(shape.tag);
        // A plain rectangle stretches to any size without distortion, so tag 0 needs no new
        // outline on resize.
        shape.followsSize = shape.tag != 0;
    } else {
        shape.kind = BackgroundShape::Kind::Rounded;
        shape.radius = 21;
        shape.corners = roundedCorners(topOfGroup, bottomOfGroup);
    }
}

} // namespace

std::optional<BackgroundShape> createBackgroundShape(bool topOfGroup, bool bottomOfGroup)
{
    if (!isDesignOne())
        return std::nullopt;
    BackgroundShape shape;
    shapeForScheme(shape, topOfGroup, bottomOfGroup);
    return shape;
}

void applyBackgroundShape(BackgroundShape &shape, bool topOfGroup, bool bottomOfGroup)
{
    if (!isDesignOne())
        return;
    // The fresh outline is in the 100 × 100 box, so at this size its cuts come out 5 units wide.
    // The view has to set its real size again afterwards, and call resizeBackgroundShapeSize when
    // followsSize is set.
    shape.width = 50;
    shape.height = 50;
    shapeForScheme(shape, topOfGroup, bottomOfGroup);
}

void resizeBackgroundShapeSize(BackgroundShape &shape)
{
    if (shape.kind != BackgroundShape::Kind::CutCorners)
        return;
    // Writing the outline in the shape's own units keeps the later stretch near 1, and so the cuts
    // constant. A 200 × 60 shape with tag 3 becomes "M0,0 L176,0 L200,24 L200,60 L12,60 L0,48 Z".
    const QString w = QString::number(qFloor(shape.width));
    const QString h = QString::number(qFloor(shape.height));
    const QString wCut = QString::number(qFloor(shape.width) - 24);
    const QString hCut = QString::number(qFloor(shape.height) - 12);
    switch (shape.tag) {
    case 3:
        shape.pathData = "M0,0 L" + wCut + ",0 L" + w + ",24 L" + w + "," + h + " L12," + h +
                         " L0," + hCut + " Z";
        break;
    case 1:
        shape.pathData = "M0,0 L" + wCut + ",0 L" + w + ",24 L" + w + "," + h + " L0," + h + " Z";
        break;
    case 2:
        shape.pathData = "M0,0 L" + w + ",0 L" + w + "," + h + " L12," + h + " L0," + hCut + " Z";
        break;
    default:
        break;
    }
}

namespace {

// "M x,y L x,y ... Z" as the cut-corner outlines write it.
QPainterPath parseOutline(const QString &data)
{
    // The coordinates are optional because Z has none; the point built for it below goes unused.
    // Text that doesn't match is skipped, not reported.
    static const QRegularExpression step(QStringLiteral("([MLZ])\\s*(?:(-?[\\d.]+),(-?[\\d.]+))?"));
    QPainterPath path;
    for (auto it = step.globalMatch(data); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        const QPointF point(match.captured(2).toDouble(), match.captured(3).toDouble());
        if (match.captured(1) == QLatin1String("M"))
            path.moveTo(point);
        else if (match.captured(1) == QLatin1String("L"))
            path.lineTo(point);
        else
            path.closeSubpath();
    }
    return path;
}

QPainterPath roundedOutline(const BackgroundShape &shape)
{
    using C = BackgroundShape;
    const qreal w = shape.width, h = shape.height;
    // Limited to half the shorter side so that neighbouring arcs can't overlap: radius 21 in a 50
    // × 30 shape becomes 15.
    const qreal r = qBound(0.0, shape.radius, qMin(w, h) / 2);
    QPainterPath path;
    // Clockwise from the top left; each corner is an arc or a sharp point.
    const auto corner = [&](int which, QPointF point, qreal startAngle) {
        if (!(shape.corners & which) || r <= 0) {
            path.lineTo(point);
            return;
        }
        const QRectF box(point.x() == 0 ? 0 : w - 2 * r, point.y() == 0 ? 0 : h - 2 * r, 2 * r,
                         2 * r);
        // Qt counts angles anticlockwise from three o'clock, so -90 sweeps clockwise. arcTo first
        // draws a line from the current point to the arc's start, which supplies the straight
        // edges.
        path.arcTo(box, startAngle, -90);
    };
    // Starts where the top left arc, drawn last, will end, so the path closes without a stray line
    // into the corner.
    path.moveTo((shape.corners & C::TopLeft) ? r : 0, 0);
    corner(C::TopRight, {w, 0}, 90);
    corner(C::BottomRight, {w, h}, 0);
    corner(C::BottomLeft, {0, h}, 270);
    corner(C::TopLeft, {0, 0}, 180);
    path.closeSubpath();
    return path;
}

} // namespace

QPainterPath backgroundShapePath(const BackgroundShape &shape)
{
    if (shape.kind == BackgroundShape::Kind::Rounded)
        return roundedOutline(shape);
    const QPainterPath outline = parseOutline(shape.pathData);
    const QRectF bounds = outline.boundingRect();
    // An empty or flat outline would mean dividing by zero below, so it is returned unstretched.
    if (bounds.width() <= 0 || bounds.height() <= 0)
        return outline;
    // The outline is stretched over the shape, as its 100 × 100 form needs.
    QTransform stretch;
    // QTransform applies the latest call first: points are moved to the origin, then scaled.
    // Swapping the two calls would scale the offset wrongly for an outline that doesn't start at
    // 0,0.
    stretch.scale(shape.width / bounds.width(), shape.height / bounds.height());
    stretch.translate(-bounds.left(), -bounds.top());
    return stretch.map(outline);
}
