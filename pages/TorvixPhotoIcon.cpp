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
#include "views/TBrowserFrame.h"
#include "views/TCameraFrame.h"
#include "views/TChartView.h"
#include "views/TWeatherView.h"
#include "views/TorvixSEMOverview.h"
#include "views/TorvixSonosCompact.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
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

constexpr ArgbColor defaultIconColor = 0xFF00AFED;
constexpr ArgbColor dimLevelColor = 0xB3F3C50F;
constexpr ArgbColor white = 0xFFFFFFFF;
constexpr int clockTickMs = 1000;
// Positions and sizes are kept within this many thousandths.
constexpr double placeLimit = 100000;
// Room around the placed rectangle for shadows.
constexpr qreal shadowBleed = 4;
constexpr QSizeF overviewDesignSize(380, 240);
constexpr QSizeF compactPlayerDesignSize(280, 130);
constexpr qreal overviewMargin = 10;
// A forecast is this wide on a plan 1000 pixels wide, and as high as in a row.
constexpr qreal weatherDesignWidth = 350;
// A hosted chart or web page keeps this far inside its card in design one.
constexpr int cardInset = 6;

bool designOne()
{
    return getDesign() == 1;
}

ArgbColor halfColor(ArgbColor c)
{
    return 0xFF000000 | (((c >> 16) & 0xFF) / 2) << 16 | (((c >> 8) & 0xFF) / 2) << 8 |
           (c & 0xFF) / 2;
}

ArgbColor channelColor(int a, int r, int g, int b)
{
    const auto channel = [](int v) { return ArgbColor(std::clamp(v, 0, 255)); };
    return channel(a) << 24 | channel(r) << 16 | channel(g) << 8 | channel(b);
}

// A colour from the options "<prefix>A/R/G/B" (alpha 255 when not given).
ArgbColor optionColor(const TorvixPageComponent &node, const QString &prefix, bool plain)
{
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
    shape.width = box.width() / scale;
    shape.height = box.height() / scale;
    if (shape.followsSize)
        resizeBackgroundShapeSize(shape);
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
        const double number = StrToFloatSafe(option(key), 0);
        return std::isfinite(number) ? std::clamp(number, -placeLimit, placeLimit) : 0.0;
    };
    posx = place("posx");
    posy = place("posy");
    if (node->extraraw.contains(QLatin1String("sizex")))
        sizex = place("sizex");
    if (node->extraraw.contains(QLatin1String("sizey"))) {
        sizey = place("sizey");
        sizeset = true;
    }
    if (page) {
        if (const std::optional<PhotoText> look = page->rowKinds.of(kind).textFor(*node))
            readText(*look);
    }
    isicon = !istext;
    readColors(node, pageNode);
    makeView(node, pageNode);
    readPictures(node, pageNode);

    if (istext) {
        text = textLook.baseText;
        // A number never reported shows as unknown until the gateway answers.
        if (const std::optional<double> known = node->knownFValue())
            showNumber(*known);
        else if (text.isEmpty() && textLook.number)
            text = unknownValueText();
        if (textLook.clock)
            showTime(node->currentIValue() != 0 ? node->currentIValue() : localClockNow());
    } else if (m_look.staticPicture && LocalImages()) {
        m_picture = LocalImages()->getImage(positiveWholeNumber(option("fgImageID")), 0);
    }
    shown = fgicon0;
    setAttribute(Qt::WA_Hover);
}

TorvixPhotoIcon::~TorvixPhotoIcon()
{
    // The page stops loading before the frame goes; the other views end with their widgets.
    if (m_web)
        m_web->StopBtnClick();
}

qint64 TorvixPhotoIcon::localClockNow()
{
    // Time values are wall-clock seconds with no time zone: the local time written as UTC.
    const QDateTime now = programClock().now();
    return now.toSecsSinceEpoch() + now.offsetFromUtc();
}

void TorvixPhotoIcon::readText(const PhotoText &look)
{
    istext = true;
    noswitchonoff = true;
    textLook = look;
    if (!look.fontSize.isEmpty())
        fontsize = photoSizeUnit(look.fontSize);
    if (look.clock && look.ticks) {
        timeticker = new ClockTimer(this);
        timeticker->setInterval(clockTickMs);
        connect(timeticker, &ClockTimer::timeout, this, &TorvixPhotoIcon::tickTime);
        timeticker->start();
    }
}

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
        dimstatus = dimShape(int(std::floor(std::clamp(node->currentFValue(), 0.0, 100.0)))).level;
    }

    const QString own = node->getExtraValue(QStringLiteral("pbgicon"), true);
    if (!own.isEmpty() && own != QLatin1String("d"))
        bgtype = StrToIntSafe(own, 1);
    else if (pageNode)
        bgtype = StrToIntSafe(pageNode->getExtraValue(QStringLiteral("pbgicontype"), true), 1);
    if (designOne()) {
        if (bgtype == 2)
            bgtype = 1;
        const auto namesPicture = [node](const char *option) {
            const QStringList parts =
                node->getExtraValue(QLatin1String(option), true).split(QLatin1Char('-'));
            return parts.size() >= 3 &&
                   (StrToIntSafe(parts.at(0), 0) != 0 || StrToIntSafe(parts.at(2), 0) != 0);
        };
        if (bgtype == 0 && (namesPicture("pfgicon0") || namesPicture("pfgicon1"))) {
            bgtype = 1;
            sizeset = false;
        }
    }

    if (!node->getExtraValue(QStringLiteral("bgIconColorR"), true).isEmpty())
        iconColor = optionColor(*node, QStringLiteral("bgIconColor"), false) | 0xFF000000;
    else if (pageNode && !ExtraValue(pageNode->extra, QStringLiteral("bgIconColorR")).isEmpty())
        iconColor = optionColor(*pageNode, QStringLiteral("bgIconColor"), true) | 0xFF000000;
    else
        iconColor = defaultIconColor;
    if (istext)
        bgtype = 0;
    if (m_look.colourFill)
        setBGRGBColor(rgbr, rgbg, rgbb);
    else if (designOne())
        iconColor = getButtonBGColor();
    if (m_look.cover || m_look.staticPicture) {
        isicon = false;
        bgtype = 0;
    }

    if (designOne())
        textColor = white;
    else if (!node->getExtraValue(QStringLiteral("fgColorR"), true).isEmpty())
        textColor = optionColor(*node, QStringLiteral("fgColor"), false);
    else
        textColor = pageNode ? pageNode->fgColor : m_pageFG;
}

void TorvixPhotoIcon::makeView(TorvixPageComponent *node, TorvixPageComponent *pageNode)
{
    const bool usebg = !node->extraraw.contains(QLatin1String("usebg=0"));
    // Sizes in thousandths of the plan's width: the view's own design size on a plan 1000
    // pixels wide.
    const auto planSized = [this](qreal width, qreal height) {
        sizex = width;
        sizey = height;
        sizeset = true;
    };
    view = m_page ? m_page->rowKinds.of(kind).viewFor(*node) : View::None;
    switch (view) {
    case View::EnergyOverview:
        bgtype = usebg ? 3 : 0;
        if (!usebg)
            iconColor = defaultIconColor;
        planSized(overviewDesignSize.width(), overviewDesignSize.height());
        break;
    case View::CompactPlayer:
        bgtype = usebg ? 3 : 0;
        planSized(compactPlayerDesignSize.width(), compactPlayerDesignSize.height());
        break;
    case View::Weather:
        bgtype = usebg ? 3 : 0;
        break;
    case View::Camera:
    case View::Chart:
    case View::Web:
        bgtype = 0;
        break;
    case View::None:
        return;
    }
    isicon = false;
    switch (view) {
    case View::CompactPlayer:
        m_compact = new TorvixSonosCompact(node, this);
        m_compact->setFGColor(textColor);
        break;
    case View::EnergyOverview:
        m_overview = new TorvixSEMOverview(node, this);
        m_overview->setExtra(node->extra);
        m_overview->fgColor = iconColor;
        m_overview->updateViewColors();
        break;
    case View::Weather: {
        m_weather = new TWeatherView(this);
        m_weather->shortTextLabel->setText(node->Name);
        m_weather->fgColor = m_pageFG;
        m_weather->setExtra(node->extraraw);
        m_weather->setValue(node->currentSValue());
        const WeatherOptions &o = m_weather->options;
        const int rows = (o.wtype >= 2 ? 2 : 1) + (o.iwf > 0 ? 1 : 0);
        planSized(weatherDesignWidth, getUiScale() * (designOne() ? 80 : 60) * rows);
        break;
    }
    case View::Camera:
        m_camera = new TCameraFrame(this);
        m_camera->setExtra(node->extra);
        m_camera->Connect();
        break;
    case View::Chart:
        m_chart = new TChartView(this, StrToIntSafe(node->value, 0));
        m_chart->title = node->Name;
        m_chart->showTopRowInCell = false;
        m_chart->titleInDesignOne = true;
        m_chart->setExtra(node->extra);
        if (!node->getExtraValue(QStringLiteral("fgColorR"), true).isEmpty())
            m_chart->fgColor = optionColor(*node, QStringLiteral("fgColor"), false);
        else
            m_chart->fgColor = pageNode ? pageNode->fgColor : m_pageFG;
        m_chart->styleChart();
        m_chart->updateData();
        break;
    case View::Web: {
        // The home network's address over the local route, the outside one otherwise.
        const IKanzo *kanzo = Kanzo();
        address = photoWebAddress(node->getExtraValue(QStringLiteral("url"), true),
                                  GetOptionValue(node->extra, QStringLiteral("urlex")),
                                  !kanzo || kanzo->onLocalRoute());
        m_web = new TBrowserFrame(this);
        m_web->FHomepage = address;
        // As in a row: without an address there is no page to start the engine for, and the
        // frame says so.
        if (address.isEmpty())
            m_web->showNoPage(node->Name);
        else
            m_web->CreateBrowser();
        break;
    }
    case View::None:
        break;
    }
}

QImage TorvixPhotoIcon::optionPicture(const QString &option) const
{
    const QStringList parts = pc->getExtraValue(option, true).split(QLatin1Char('-'));
    if (parts.size() < 3)
        return {};
    const int code = StrToIntSafe(parts.at(0), 0);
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
    if (view == View::CompactPlayer || view == View::Weather || view == View::EnergyOverview)
        return;
    fgicon0 = optionPicture(QStringLiteral("pfgicon0"));
    fgicon1 = optionPicture(QStringLiteral("pfgicon1"));
    if (designOne()) {
        if (fgicon0.isNull() && !fgicon1.isNull())
            fgicon0 = fgicon1.copy();
        if (!fgicon0.isNull())
            colorBitmap(fgicon0, getButtonFGColor());
        if (!fgicon1.isNull())
            colorBitmap(fgicon1, getButtonFGSelColor());
    }
    if (m_look.iconRowPicture && fgicon0.isNull()) {
        const QString wit = node->getExtraValue(QStringLiteral("wit"), true);
        islight = (pageNode && isLightColor(pageNode->fgColor)) || wit == QLatin1String("1") ||
                  wit == QLatin1String("2");
        if (LocalImages())
            fgicon0 = LocalImages()->getIcon(475, 0, islight);
        if (designOne())
            colorBitmap(fgicon0, getButtonFGColor());
    }
    if (m_look.thermostat) {
        fgicon0 = TLocalImages::imageNamedOfColor(QStringLiteral("rtc002"), whiteicon ? white : 0);
        if (designOne())
            colorBitmap(fgicon0, getButtonFGColor());
        fgicon1 = fgicon0;
    }
    if (m_look.colourFill && designOne())
        colorBitmap(fgicon0, rgbr + rgbg + rgbb > 637.5 ? getButtonFGColor() : white);
    if (fgicon0.isNull() && !fgicon1.isNull())
        fgicon0 = fgicon1;
}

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
    p.planWidthSize =
        view == View::EnergyOverview || view == View::Weather || view == View::CompactPlayer;
    p.textLength = int(text.size());
    p.leastTextPixels = smallestReadablePixels();
    return p;
}

qreal TorvixPhotoIcon::bleed() const
{
    // The dim sector reaches 3 units beyond the icon, the level bar 5 below it.
    return hasdimstatus ? qMax(shadowBleed, std::ceil(m_content.width() / 20.0 * 5) + 1)
                        : shadowBleed;
}

void TorvixPhotoIcon::place(const QRectF &rect)
{
    m_content = rect;
    const qreal b = bleed();
    setGeometry(rect.adjusted(-b, -b, b, b).toAlignedRect());
}

QRect TorvixPhotoIcon::contentRect() const
{
    return QRectF(m_content.topLeft() - QRectF(geometry()).topLeft(), m_content.size())
        .toAlignedRect();
}

void TorvixPhotoIcon::doLayout()
{
    if (istext) {
        m_font = designOne() ? getPhotoLabelFont() : sharedDefaultFont();
        m_font.setPixelSize(
            qMax(1, qRound(photoTextPixels(fontsize, lenX, smallestReadablePixels()))));
    }
    if (m_compact) {
        m_compact->setGeometry(contentRect());
        m_compact->setLayoutRatio(contentRect().width() / compactPlayerDesignSize.width());
        m_compact->setFGColor(textColor);
    }
    if (m_overview) {
        // The overview is painted at its design size and scaled with the plan, margin and all.
        const qreal scale = contentRect().width() / overviewDesignSize.width();
        const int margin = qRound(overviewMargin * scale);
        m_overview->setGeometry(contentRect().adjusted(margin, margin, -margin, -margin));
        m_overview->setDrawnSize(overviewDesignSize - QSizeF(2, 2) * overviewMargin);
        m_overview->fgColor = iconColor;
        m_overview->updateViewColors();
    }
    if (m_weather) {
        m_weather->setGeometry(contentRect());
        m_weather->setLayoutRatio(contentRect().width() / weatherDesignWidth);
        if (!designOne()) {
            m_weather->fgColor = m_pageFG;
            m_weather->updateViewData();
        }
        m_weather->Layout();
    }
    if (m_camera) {
        m_camera->setGeometry(contentRect());
        m_camera->doLayout();
    }
    if (m_chart) {
        m_chart->setContentScale(shrink());
        m_chart->setGeometry(hostedViewRect());
        m_chart->doLayout();
    }
    if (m_web) {
        m_web->setZoom(shrink());
        m_web->setGeometry(hostedViewRect());
    }
    update();
}

qreal TorvixPhotoIcon::shrink() const
{
    return qMin<qreal>(1, planViewScale(lenX));
}

QRect TorvixPhotoIcon::hostedViewRect() const
{
    const int inset = designOne() ? qRound(cardInset * shrink()) : 0;
    return contentRect().adjusted(inset, inset, -inset, -inset);
}

void TorvixPhotoIcon::HideWebsites()
{
    if (m_web)
        m_web->hide();
}

void TorvixPhotoIcon::ShowWebsites()
{
    if (m_web)
        m_web->show();
}

void TorvixPhotoIcon::willHide()
{
    if (m_camera)
        m_camera->willHide();
    if (longtimer)
        longtimer->stop();
    if (timeticker)
        timeticker->stop();
    mdown = false;
    if (m_web) {
        m_web->StopBtnClick();
        m_web->hide();
    }
}

void TorvixPhotoIcon::didShow()
{
    if (m_camera)
        m_camera->didShow();
}

void TorvixPhotoIcon::pauseDemoVideo()
{
    if (m_camera)
        m_camera->pauseDemoVideo();
}

void TorvixPhotoIcon::showDemoVideo()
{
    if (m_camera)
        m_camera->showDemoVideo();
}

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
        const QRectF area = box.adjusted(u, u, -u, -u);
        const QSizeF fitted = QSizeF(shown.size()).scaled(area.size(), Qt::KeepAspectRatio);
        drawReadableIcon(
            painter, *this,
            QRectF(area.center() - QPointF(fitted.width(), fitted.height()) / 2, fitted), shown,
            backgroundFill());
    }
}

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
    } else if (view == View::Chart || view == View::Web) {
        // A chart or a page lies on a card of the theme, in the classic design on white.
        const auto shape = classic ? std::nullopt : createBackgroundShape(true, true);
        outline = shape ? shapeOutline(*shape, box, cardScale) : QPainterPath();
        if (!shape)
            outline.addRect(box);
        fill = QBrush(QColor::fromRgba(classic ? white : getCellBGColor()));
    }
    if (outline.isEmpty())
        return;
    if (classic && (bgtype == 1 || bgtype == 2))
        paintSoftShadow(painter, outline, SoftShadow{0xFF000000, 2, {1.5, 1.5}, 0.5});
    painter.fillPath(outline, fill);
}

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
    if (view == View::Chart || view == View::Web)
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
        const QRectF ring(box.left() - 3 * u, box.top() - 3 * u, 26 * u, 26 * u);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // Angles run clockwise from three o'clock; Qt counts them the other way.
        painter.drawPie(ring, qRound(-level.startAngle * 16),
                        qRound(-(level.endAngle - level.startAngle) * 16));
    } else if (bgtype == 0 || bgtype == 1) {
        painter.fillRect(QRectF(box.left() - 2 * u, box.top() + 21 * u, level.barUnits * u, 4 * u),
                         color);
    }
}

int TorvixPhotoIcon::shownFlags(const FittedText &shown) const
{
    return shown.flags | Qt::AlignVCenter | (textLook.alignRight ? Qt::AlignRight : Qt::AlignLeft);
}

QRectF TorvixPhotoIcon::textBox() const
{
    const FittedText shown = shownText();
    return QFontMetricsF(shown.font).boundingRect(m_content, shownFlags(shown), shown.text);
}

bool TorvixPhotoIcon::textRaised() const
{
    return istext &&
           photoTextPixels(fontsize, lenX, smallestReadablePixels()) > fontsize * lenX / 4000;
}

void TorvixPhotoIcon::setTextCrowded(bool crowded)
{
    if (crowded == m_textCrowded)
        return;
    m_textCrowded = crowded;
    update();
}

void TorvixPhotoIcon::paintText(QPainter &painter, const QRectF &box) const
{
    if (text.isEmpty() || m_textCrowded)
        return;
    const FittedText shown = shownText();
    painter.setFont(shown.font);
    const int flags = shownFlags(shown);
    const QRectF drawn = painter.boundingRect(box, flags, shown.text);
    const ArgbColor under =
        CompositeColor(backgroundFill(), backdropBelow(*this, drawn.toAlignedRect()));
    painter.setPen(
        QColor::fromRgba(contrastingOnBackdrop(textColor, under, contrastFor(shown.font))));
    painter.drawText(box, flags, shown.text);
}

FittedText TorvixPhotoIcon::shownText() const
{
    // A text raised to the readable size is not made smaller again: it keeps one line, and
    // gives way to the icons it would run into (the page's giveWayToIcons).
    if (textRaised())
        return fitText(m_font, text, QSize(QWIDGETSIZE_MAX, contentRect().height()), {});
    return fitText(m_font, text, contentRect().size(),
                   {.wordWrap = textLook.wraps, .shrink = true});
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

void TorvixPhotoIcon::leaveEvent(QEvent *)
{
    mdown = false;
    if (longtimer)
        longtimer->stop();
}
