// TorvixPhotoIcon: creation by kind, placement, painting and presses. The value operations
// and the status rules are in TorvixPhotoIconValues.cpp.
#include "pages/TorvixPhotoIcon.h"

#include "core/Contrast.h"
#include "core/NumberRoutines.h"
#include "core/OptionStrings.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "model/PageOptions.h"
#include "model/TorvixPageComponent.h"
#include "pages/TorvixPhotoPage.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/ShownTicker.h"
#include "widgets/SoftShadow.h"
#include "widgets/TLocalImages.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSizeF>
#include <cmath>

namespace {

// The fill used when neither the node nor the page's node gives a bgIconColorR option.
constexpr ArgbColor defaultIconColor = 0xFF00AFED;
// The alpha of 0xB3 (179 of 255, about 70 percent) lets what lies under the sector or bar show
// through.
constexpr ArgbColor dimLevelColor = 0xB3F3C50F;
constexpr ArgbColor white = 0xFFFFFFFF;
constexpr int clockTickMs = 1000;
// Positions and sizes are kept within this many thousandths.
constexpr double placeLimit = 100000;
// Room around the placed rectangle for shadows.
constexpr qreal shadowBleed = 4;
// A hosted chart or web page keeps this far inside its card in design one.
constexpr int cardInset = 6;

// Asked anew at each call, so painting follows the present design, while bgtype, textColor and the
// tinted pictures keep what the design was when the icon was made.
bool designOne()
{
    return getDesign() == 1;
}

// Halves each colour channel, rounding down, and makes the result opaque: 0xFF00AFED gives
// 0xFF005776 (175 to 87, 237 to 118). It is the dark end of the classic gradient.
ArgbColor halfColor(ArgbColor c)
{
    return 0xFF000000 | (((c >> 16) & 0xFF) / 2) << 16 | (((c >> 8) & 0xFF) / 2) << 8 |
           (c & 0xFF) / 2;
}

// Each channel is clamped before it is shifted, since a value such as 300 would otherwise spill
// into the neighbouring channel; it becomes 255, and -5 becomes 0.
ArgbColor channelColor(int a, int r, int g, int b)
{
    const auto channel = [](int v) { return ArgbColor(std::clamp(v, 0, 255)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A colour from the options "<prefix>A/R/G/B" (alpha 255 when not given).
ArgbColor optionColor(const TorvixPageComponent &node, const QString &prefix, bool plain)
{
    // plain looks the key up in the node's extra text itself, otherwise the node's getExtraValue
    // answers. A channel that is not given takes its fallback.
    const auto channel = [&](const char *c, int fallback) {
        const QString key = prefix + QLatin1String(c);
        return StrToIntSafe(plain ? ExtraValue(node.extra, key) : node.getExtraValue(key, true),
                            fallback);
    };
    return channelColor(channel("A", 255), channel("R", 0), channel("G", 0), channel("B", 0));
}

// The theme's card shape stretched over box, its corners drawn at scale (a card on a small
// plan has the rounder corners of a small card no more than its view has larger texts).
QPainterPath shapeOutline(BackgroundShape shape, const QRectF &box, qreal scale)
{
    // The shape is built at its unscaled size and then shrunk: a box 100 wide at scale 0.5 makes a
    // shape 200 wide, and a corner radius of 8 is drawn as 4. scale must be above 0.
    shape.width = box.width() / scale;
    shape.height = box.height() / scale;
    if (shape.followsSize)
        resizeBackgroundShapeSize(shape);
    // Scaled first and moved last, so that the box's corner is not scaled along with the shape.
    return QTransform::fromScale(scale, scale)
        .map(backgroundShapePath(shape))
        .translated(box.topLeft());
}

} // namespace

TorvixPhotoIcon::TorvixPhotoIcon(TorvixPhotoPage *page, TorvixPageComponent *node,
                                 TorvixPageComponent *pageNode, qreal poss, qreal fontsize)
    : QWidget(page)
    , pc(node)
    , kind(node->cType)
    , poss(poss)
    , fontsize(fontsize)
    , m_page(page)
{
    // Without a page the look and the page colours keep their defaults, and makeView makes no
    // view.
    if (page) {
        m_pageFG = page->getPageFGColor();
        m_pageBG = page->getPageBGColor();
        m_look = page->rowKinds.of(kind).lookOfIcon();
    }
    const auto option = [node](const char *key) {
        return node->getExtraValue(QLatin1String(key), true);
    };
    // Far beyond any plan, a damaged number would still overflow the geometry.
    const auto place = [&option](const char *key) {
        // The finite test comes first because std::clamp hands a NaN back unchanged. A position of
        // 250000 becomes 100000, an unreadable one 0.
        const double number = StrToFloatSafe(option(key), 0);
        return std::isfinite(number) ? std::clamp(number, -placeLimit, placeLimit) : 0.0;
    };
    posx = place("posx");
    posy = place("posy");
    if (node->extraraw.contains(QLatin1String("sizex")))
        sizex = place("sizex");
    // Only sizey marks the size as set; a sizex alone is kept but leaves sizeset false.
    if (node->extraraw.contains(QLatin1String("sizey"))) {
        sizey = place("sizey");
        sizeset = true;
    }
    if (page) {
        if (const std::optional<PhotoText> look = page->rowKinds.of(kind).textFor(*node))
            readText(*look);
    }
    isicon = !istext;
    // The order matters: readColors needs istext from readText and settles the colours that
    // makeView passes to the view, makeView may replace bgtype and the size, and readPictures
    // skips views that bring a design size.
    readColors(node, pageNode);
    makeView(node, pageNode);
    readPictures(node, pageNode);

    if (istext) {
        setText({textLook.baseText});
        // A number never reported shows as unknown until the gateway answers.
        if (const std::optional<double> known = node->knownFValue())
            showNumber(*known);
        else if (text.isEmpty() && textLook.number)
            setText({unknownValueText()});
        // A time value of 0 counts as none reported, so the clock starts from the local time
        // instead.
        if (textLook.clock)
            showTime(node->currentIValue() != 0 ? node->currentIValue() : localClockNow());
    } else if (m_look.staticPicture && LocalImages()) {
        m_picture = LocalImages()->getImage(positiveWholeNumber(option("fgImageID")), 0);
    }
    // The off picture stands until a value chooses another; if it is null, paintEvent draws no
    // picture.
    shown = fgicon0;
    setAttribute(Qt::WA_Hover);
}

// The hosted view goes before its widget, a child of the icon.
TorvixPhotoIcon::~TorvixPhotoIcon() = default;

qint64 TorvixPhotoIcon::localClockNow()
{
    // Time values are wall-clock seconds with no time zone: the local time written as UTC.
    const QDateTime now = programClock().now();
    // At noon in a zone two hours ahead of UTC the epoch seconds stand for 10:00 UTC; adding the
    // offset of 7200 makes them read 12:00.
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

// Marks the icon as text, which readColors and painting depend on. An empty font size in the look
// keeps the size given to the constructor.
void TorvixPhotoIcon::readText(const PhotoText &look)
{
    istext = true;
    noswitchonoff = true;
    textLook = look;
    if (!look.fontSize.isEmpty())
        fontsize = photoSizeUnit(look.fontSize);
    // Only a clock that goes on by itself gets a ticker, so willHide and willShow must test the
    // pointer.
    if (look.clock && look.ticks) {
        timeticker = new ShownTicker(this, clockTickMs, [this] { tickTime(); });
        timeticker->setWanted(true);
    }
}

// Settles bgtype by successive overrides: the node's own option, else the page's, then design one,
// then text, cover and static picture. The later ones win, so a text icon with pbgicon 2 still
// ends at 0.
void TorvixPhotoIcon::readColors(TorvixPageComponent *node, TorvixPageComponent *pageNode)
{
    const auto plain = [node](const char *key) {
        return ExtraValue(node->extra, QLatin1String(key));
    };
    whiteicon = plain("iconwhite") == QLatin1String("1") && !designOne();
    showEcoType = plain("ECObutton") == QLatin1String("2") ? 2 : 1;
    if (m_look.colourFill) {
        rgbr = node->currentIValue();
        rgbg = node->currentIValue2();
        rgbb = node->currentIValue3();
    }
    if (m_look.dimLevel) {
        noswitchonoff = plain("upnpcom") == QLatin1String("1");
        hasdimstatus = true;
        // Clamped before the cast, as converting a double beyond the range of int is undefined. A
        // value of 49.9 is floored to 49, and dimShape gives the level that is kept.
        dimstatus = dimShape(int(std::floor(std::clamp(node->currentFValue(), 0.0, 100.0)))).level;
    }

    const QString own = node->getExtraValue(QStringLiteral("pbgicon"), true);
    // An empty option or "d" defers to the page's node; with no page node either, bgtype keeps its
    // initial 1.
    if (!own.isEmpty() && own != QLatin1String("d"))
        bgtype = StrToIntSafe(own, 1);
    else if (pageNode)
        bgtype = StrToIntSafe(pageNode->getExtraValue(QStringLiteral("pbgicontype"), true), 1);
    // Design one has no round background, so type 2 turns into the rounded rectangle of type 1.
    if (designOne()) {
        if (bgtype == 2)
            bgtype = 1;
        // True when the option has at least three parts and its first or third is a number other
        // than 0: "475-1-0" names a picture, "0-1-0" does not.
        const auto namesPicture = [node](const char *option) {
            const QStringList parts =
                node->getExtraValue(QLatin1String(option), true).split(QLatin1Char('-'));
            return parts.size() >= 3 &&
                   (StrToIntSafe(parts.at(0), 0) != 0 || StrToIntSafe(parts.at(2), 0) != 0);
        };
        // A bare icon with a picture gets a background here, and its given height no longer counts
        // as set.
        if (bgtype == 0 && (namesPicture("pfgicon0") || namesPicture("pfgicon1"))) {
            bgtype = 1;
            sizeset = false;
        }
    }

    // The red channel alone decides whether a colour is given; a missing green or blue then counts
    // as 0. Whatever alpha the options hold, the fill is made opaque.
    if (!node->getExtraValue(QStringLiteral("bgIconColorR"), true).isEmpty())
        iconColor = optionColor(*node, QStringLiteral("bgIconColor"), false) | 0xFF000000;
    else if (pageNode && !ExtraValue(pageNode->extra, QStringLiteral("bgIconColorR")).isEmpty())
        iconColor = optionColor(*pageNode, QStringLiteral("bgIconColor"), true) | 0xFF000000;
    else
        iconColor = defaultIconColor;
    if (istext)
        bgtype = 0;
    // Tested before the design, so a colour fill starts from the node's own three values and not
    // from the theme's button colour.
    if (m_look.colourFill)
        setBGRGBColor(rgbr, rgbg, rgbb);
    else if (designOne())
        iconColor = getButtonBGColor();
    if (m_look.cover || m_look.staticPicture) {
        isicon = false;
        bgtype = 0;
    }

    // Kept apart from textColor, which design one turns white: hosted views are handed both.
    if (!node->getExtraValue(QStringLiteral("fgColorR"), true).isEmpty())
        m_optionText = optionColor(*node, QStringLiteral("fgColor"), false);
    else
        m_optionText = pageNode ? pageNode->fgColor : m_pageFG;
    textColor = designOne() ? white : m_optionText;
}

void TorvixPhotoIcon::makeView(TorvixPageComponent *node, TorvixPageComponent *pageNode)
{
    if (!m_page)
        return;
    const bool plate = !node->extraraw.contains(QLatin1String("usebg=0"));
    // A kind without a hosted view yields null, and the icon keeps the background and size read so
    // far.
    m_view = m_page->rowKinds.of(kind).viewFor(
        {this, node, pageNode, textColor, m_optionText, iconColor, m_pageFG, plate});
    if (!m_view)
        return;
    m_viewLook = m_view->look();
    // Replaces the type readColors chose: 3 when the view asks for a plate and the node does not
    // turn it off with "usebg=0", else 0.
    bgtype = m_viewLook.ground == PhotoViewGround::Plate && plate ? 3 : 0;
    // Sizes in thousandths of the plan's width: the view's own design size on a plan 1000
    // pixels wide.
    if (const std::optional<QSizeF> size = m_viewLook.designSize) {
        sizex = size->width();
        sizey = size->height();
        sizeset = true;
    }
    isicon = false;
}

// Reads a picture option of the form "code-flag-number": "475-1-3" asks the store for icon 475
// with number 3 and the flag on. Fewer than three parts, or no store, give a null image.
QImage TorvixPhotoIcon::optionPicture(const QString &option) const
{
    const QStringList parts = pc->getExtraValue(option, true).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return {};
    const int code = StrToIntSafe(parts.at(0), 0);
    // Design one may name a resource picture for the code; an empty name falls through to the
    // store's icon.
    if (designOne() && m_look.designOnePicture) {
        const QString name = m_look.designOnePicture(pc->extra, code);
        if (!name.isEmpty())
            return TLocalImages::getResourceImage(name);
    }
    const TLocalImages *store = LocalImages();
    return store ? store->getIcon(code, StrToIntSafe(parts.at(2), 0),
                                  parts.at(1) == QLatin1String("1"))
                 : QImage();
}

void TorvixPhotoIcon::readPictures(TorvixPageComponent *node, TorvixPageComponent *pageNode)
{
    if (m_viewLook.designSize)
        return;
    fgicon0 = optionPicture(QStringLiteral("pfgicon0"));
    fgicon1 = optionPicture(QStringLiteral("pfgicon1"));
    if (designOne()) {
        // The on picture is taken over before either is coloured, so that each gets its own tint:
        // the plain button colour for off, the selected one for on.
        if (fgicon0.isNull() && !fgicon1.isNull())
            fgicon0 = fgicon1.copy();
        if (!fgicon0.isNull())
            colorBitmap(fgicon0, getButtonFGColor());
        if (!fgicon1.isNull())
            colorBitmap(fgicon1, getButtonFGSelColor());
    }
    // Kinds with a row picture fall back to icon 475 when no off picture was found, in its light
    // form if the page's text colour is light or wit is 1 or 2.
    if (m_look.iconRowPicture && fgicon0.isNull()) {
        const QString wit = node->getExtraValue(QStringLiteral("wit"), true);
        islight = (pageNode && isLightColor(pageNode->fgColor)) || wit == QLatin1String("1") ||
                  wit == QLatin1String("2");
        if (LocalImages())
            fgicon0 = LocalImages()->getIcon(475, 0, islight);
        if (designOne())
            colorBitmap(fgicon0, getButtonFGColor());
    }
    // A thermostat starts with one picture for both states, whatever the options named.
    if (m_look.thermostat) {
        fgicon0 = TLocalImages::imageNamedOfColor(QStringLiteral("rtc002"), whiteicon ? white : 0);
        if (designOne())
            colorBitmap(fgicon0, getButtonFGColor());
        fgicon1 = fgicon0;
    }
    // A bright fill takes the button's colour, a darker one white: 255, 255 and 130 add up to 640
    // and pass the limit, 255, 255 and 127 make 637 and do not.
    if (m_look.colourFill && designOne())
        colorBitmap(fgicon0, rgbr + rgbg + rgbb > 637.5 ? getButtonFGColor() : white);
    // In the classic design an on picture given alone also serves as the off picture; design one
    // has already made its tinted copy above.
    if (fgicon0.isNull() && !fgicon1.isNull())
        fgicon0 = fgicon1;
}

// A snapshot for the page's layout. textLength counts the characters of the full first form, so
// after a text change the page has to ask again to get the new length.
PhotoIconPlacement TorvixPhotoIcon::placement() const
{
    PhotoIconPlacement p;
    p.posx = posx;
    p.posy = posy;
    p.sizex = sizex;
    p.sizey = sizey;
    p.poss = poss;
    p.fontsize = fontsize;
    p.istext = istext;
    p.isTime = textLook.clock;
    p.alignright = textLook.alignRight;
    p.sizeset = sizeset;
    p.planWidthSize = m_viewLook.designSize.has_value();
    p.textLength = int(text.size());
    p.leastTextPixels = smallestReadablePixels();
    return p;
}

// With a dim level and a content 100 pixels wide a unit is 5 pixels, so the margin is 25 + 1 = 26;
// without one it is 4.
qreal TorvixPhotoIcon::bleed() const
{
    // The dim sector reaches 3 units beyond the icon, the level bar 5 below it.
    return hasdimstatus ? qMax(shadowBleed, std::ceil(m_content.width() / 20.0 * 5) + 1)
                        : shadowBleed;
}

void TorvixPhotoIcon::place(const QRectF &rect)
{
    // Stored before bleed() is called, as the margin depends on its width.
    m_content = rect;
    const qreal b = bleed();
    setGeometry(rect.adjusted(-b, -b, b, b).toAlignedRect());
}

// m_content keeps fractions while the widget sits on whole pixels. With x 10.5, width 100 and a
// margin of 4, the widget starts at x 6, the content lies at 4.5 inside it, and the result is x 4,
// width 101.
QRect TorvixPhotoIcon::contentRect() const
{
    return QRectF(m_content.topLeft() - QRectF(geometry()).topLeft(), m_content.size())
        .toAlignedRect();
}

// Needs lenX and the placed rectangle to be set first: the font size comes from lenX, the view's
// area from contentRect(). The size is kept at 1 or more because Qt refuses a pixel size of 0.
void TorvixPhotoIcon::doLayout()
{
    if (istext) {
        m_font = designOne() ? getPhotoLabelFont() : sharedDefaultFont();
        m_font.setPixelSize(
            qMax(1, qRound(photoTextPixels(fontsize, lenX, smallestReadablePixels()))));
    }
    if (m_view)
        m_view->layOut(viewPlace());
    update();
}

qreal TorvixPhotoIcon::shrink() const
{
    return qMin<qreal>(1, planViewScale(lenX));
}

bool TorvixPhotoIcon::onCard() const
{
    return m_view && m_viewLook.ground == PhotoViewGround::Card;
}

PhotoViewPlace TorvixPhotoIcon::viewPlace() const
{
    // A chart or a web page keeps inside its card in design one.
    const int inset = designOne() ? qRound(cardInset * shrink()) : 0;
    return {.area = contentRect(),
            .onCard = contentRect().adjusted(inset, inset, -inset, -inset),
            .shrink = shrink(),
            .textColor = textColor,
            .iconColor = iconColor,
            .pageTextColor = m_pageFG};
}

void TorvixPhotoIcon::HideWebsites()
{
    if (m_view)
        m_view->setWebShown(false);
}

void TorvixPhotoIcon::ShowWebsites()
{
    if (m_view)
        m_view->setWebShown(true);
}

void TorvixPhotoIcon::willHide()
{
    if (longtimer)
        longtimer->stop();
    if (timeticker)
        timeticker->setAway(true);
    // Ends a press under way, so a release that arrives after the page has gone opens nothing.
    mdown = false;
    if (m_view)
        m_view->willHide();
}

void TorvixPhotoIcon::willShow()
{
    if (timeticker)
        timeticker->setAway(false);
}

void TorvixPhotoIcon::didShow()
{
    if (m_view)
        m_view->didShow();
}

void TorvixPhotoIcon::pauseDemoVideo()
{
    if (m_view)
        m_view->pauseDemoVideo();
}

void TorvixPhotoIcon::showDemoVideo()
{
    if (m_view)
        m_view->showDemoVideo();
}

// The repaint picks up a new plate colour at once; a hosted view gets the new text colour with its
// next layOut, through viewPlace().
void TorvixPhotoIcon::setPageColors(ArgbColor fg, ArgbColor bg)
{
    m_pageFG = fg;
    m_pageBG = bg;
    update();
}

void TorvixPhotoIcon::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF box = contentRect();
    // Background first, then the dim level over it, then the text or picture on top of both.
    paintBackground(painter, box);
    paintDimLevel(painter, box);
    const qreal u = box.width() / 20;
    if (istext) {
        paintText(painter, box);
    } else if (!m_picture.isNull()) {
        const QSizeF fitted = QSizeF(m_picture.size()).scaled(box.size(), Qt::KeepAspectRatio);
        drawReadableIcon(
            painter, *this,
            QRectF(box.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), m_picture,
            backgroundFill());
    } else if (!shown.isNull()) {
        // Leaves a twentieth of the width free on every side: in a box of 100 by 100 the area is
        // 90 by 90, and a picture of 40 by 20 is drawn centred at 90 by 45. A static picture uses
        // the whole box.
        const QRectF area = box.adjusted(u, u, -u, -u);
        const QSizeF fitted = QSizeF(shown.size()).scaled(area.size(), Qt::KeepAspectRatio);
        drawReadableIcon(
            painter, *this,
            QRectF(area.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), shown,
            backgroundFill());
    }
}

// The cases here must match those of backgroundFill(), which tells the text, the pictures and
// hosted views what colour lies under them.
void TorvixPhotoIcon::paintBackground(QPainter &painter, const QRectF &box) const
{
    const bool classic = !designOne();
    // A hosted view's card shrinks with the plan, as the view does.
    const qreal cardScale = shrink();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, QColor::fromRgba(iconColor));
    gradient.setColorAt(1, QColor::fromRgba(halfColor(iconColor)));
    QPainterPath outline;
    QBrush fill;
    if (bgtype == 1) {
        outline.addRoundedRect(box, classic ? 3 : 5, classic ? 3 : 5);
        fill = classic ? QBrush(gradient) : QBrush(QColor::fromRgba(iconColor));
    } else if (bgtype == 2 && classic) {
        outline.addEllipse(box);
        fill = QBrush(gradient);
    } else if (bgtype == 3) {
        if (const auto shape = classic ? std::nullopt : createBackgroundShape(true, true)) {
            outline = shapeOutline(*shape, box, cardScale);
        } else {
            outline.addRect(box);
        }
        fill = QBrush(QColor::fromRgba(classic ? m_pageBG : getCellBGColor()));
    } else if (onCard()) {
        // A chart or a page lies on a card of the theme, in the classic design on white.
        const auto shape = classic ? std::nullopt : createBackgroundShape(true, true);
        outline = shape ? shapeOutline(*shape, box, cardScale) : QPainterPath();
        if (!shape)
            outline.addRect(box);
        fill = QBrush(QColor::fromRgba(classic ? white : getCellBGColor()));
    }
    // Type 0 without a card leaves the outline empty, and the plan shows through.
    if (outline.isEmpty())
        return;
    // Painted before the fill, which then covers the part of the shadow inside the shape.
    if (classic && (bgtype == 1 || bgtype == 2))
        paintSoftShadow(painter, outline, SoftShadow{0xFF000000, 2, {1.5, 1.5}, 0.5});
    painter.fillPath(outline, fill);
}

// Judged by the centre of area alone: an area that straddles the icon's edge gets the fill if its
// centre lies inside.
std::optional<ArgbColor> TorvixPhotoIcon::backdropAt(const QRect &area) const
{
    const ArgbColor fill = backgroundFill();
    if (fill == 0 || !contentRect().contains(area.center()))
        return std::nullopt;
    return fill;
}

ArgbColor TorvixPhotoIcon::backgroundFill() const
{
    const bool classic = !designOne();
    if (bgtype == 1 || (bgtype == 2 && classic)) {
        // The classic gradient runs from the icon colour to its half: its middle.
        return classic ? CompositeColor((halfColor(iconColor) & 0x00FFFFFF) | 0x80000000, iconColor)
                       : iconColor;
    }
    if (bgtype == 3)
        return classic ? m_pageBG : getCellBGColor();
    if (onCard())
        return classic ? white : getCellBGColor();
    return 0;
}

void TorvixPhotoIcon::paintDimLevel(QPainter &painter, const QRectF &box) const
{
    if (!hasdimstatus)
        return;
    const DimShape level = dimShape(dimstatus);
    const qreal u = box.width() / 20;
    const QColor color = QColor::fromRgba(dimLevelColor);
    if (bgtype == 2 && !designOne()) {
        if (level.level == 0)
            return;
        // The pie's square reaches 3 units beyond the box on each side: 130 pixels for a box of
        // 100.
        const QRectF ring(box.left() - 3 * u, box.top() - 3 * u, 26 * u, 26 * u);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Angles run clockwise from three o'clock; Qt counts them the other way.
        painter.drawPie(ring, qRound(-level.startAngle * 16),
                        qRound(-(level.endAngle - level.startAngle) * 16));
    } else if (bgtype == 0 || bgtype == 1) {
        // Runs from 21 to 25 units below the top: for a box 100 wide from 105 to 125 pixels,
        // within the margin bleed() reserves. The width follows the level.
        painter.fillRect(QRectF(box.left() - 2 * u, box.top() + 21 * u, level.barUnits * u, 4 * u),
                         color);
    }
}

// Shared by textBox and paintText, so the rectangle the page measures agrees with the drawn text.
int TorvixPhotoIcon::shownFlags(const FittedText &shown) const
{
    return shown.flags | Qt::AlignVCenter | (textLook.alignRight ? Qt::AlignRight : Qt::AlignLeft);
}

QRectF TorvixPhotoIcon::textBox(int fromForm) const
{
    const FittedText shown = fittedFrom(fromForm);
    return QFontMetricsF(shown.font).boundingRect(m_content, shownFlags(shown), shown.text);
}

bool TorvixPhotoIcon::textRaised() const
{
    // Compares the size in use with the plain scaled size: a fontsize of 100 at lenX 400 gives 10
    // pixels, and any larger result counts as raised.
    return istext &&
           photoTextPixels(fontsize, lenX, smallestReadablePixels()) > fontsize * lenX / 4000;
}

void TorvixPhotoIcon::setTextForm(int form)
{
    if (form == m_textForm)
        return;
    m_textForm = form;
    update();
}

// An empty list gives an empty text, which paintText skips. The page's choice of form stays as it
// was; fittedFrom bounds it to the new list.
void TorvixPhotoIcon::setText(const QStringList &forms)
{
    textForms = forms;
    text = forms.value(0);
    update();
}

void TorvixPhotoIcon::paintText(QPainter &painter, const QRectF &box) const
{
    if (text.isEmpty() || m_textForm < 0)
        return;
    const FittedText shown = shownText();
    painter.setFont(shown.font);
    const int flags = shownFlags(shown);
    const QRectF drawn = painter.boundingRect(box, flags, shown.text);
    // The colour truly behind the text: the icon's own fill over whatever lies below the widget
    // there. The text colour is then adjusted to contrast with it.
    const ArgbColor under =
        CompositeColor(backgroundFill(), backdropBelow(*this, drawn.toAlignedRect()));
    painter.setPen(
        QColor::fromRgba(contrastingOnBackdrop(textColor, under, contrastFor(shown.font))));
    painter.drawText(box, flags, shown.text);
}

FittedText TorvixPhotoIcon::shownText() const
{
    // A form of -1, a text that is not drawn, still yields the fitting from the first form.
    return fittedFrom(qMax(m_textForm, 0));
}

FittedText TorvixPhotoIcon::fittedFrom(int form) const
{
    // Drops the forms before the chosen one. With three forms an index of 5 is bounded to 2, so
    // the last form remains.
    const QStringList forms = textForms.mid(qBound(0, form, int(textForms.size()) - 1));
    // A text raised to the readable size is not made smaller again: it keeps one line, in the
    // first of its forms that fits its box, else whole, and gives way to the icons it would
    // run into (the page's giveWayToIcons). Numbers and times are never cut.
    if (textRaised())
        return fitTextForms(m_font, forms, contentRect().size(), {.whole = true});
    return fitTextForms(
        m_font, forms, contentRect().size(),
        {.wordWrap = textLook.wraps, .shrink = true, .whole = textLook.number || textLook.clock});
}

void TorvixPhotoIcon::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !contentRect().contains(event->position().toPoint())) {
        // The room beyond the icon is the page's.
        event->ignore();
        return;
    }
    mdown = true;
    if (!longtimer) {
        // Made once, on the first press, and restarted by each later one. mdown is only set here,
        // so wherever it is true the timer exists.
        longtimer = new ClockTimer(this);
        longtimer->setSingleShot(true);
        connect(longtimer, &ClockTimer::timeout, this, &TorvixPhotoIcon::IconLongClick);
    }
    longtimer->start(longPressMs);
}

void TorvixPhotoIcon::IconLongClick()
{
    longtimer->stop();
    if (!mdown)
        return;
    // Cleared before the page is told, so the press is already over while onIconClick runs.
    mdown = false;
    if (m_page)
        m_page->onIconClick(this, true);
}

void TorvixPhotoIcon::mouseReleaseEvent(QMouseEvent *event)
{
    // A long press already answered: its release does nothing.
    if (!mdown)
        return;
    longtimer->stop();
    mdown = false;
    if (m_page)
        m_page->onIconClick(this, false);
}

// Moving off the icon cancels the press: neither the long nor the short click follows.
void TorvixPhotoIcon::leaveEvent(QEvent *)
{
    mdown = false;
    if (longtimer)
        longtimer->stop();
}
