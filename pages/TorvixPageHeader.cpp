#include "pages/TorvixPageHeader.h"

#include "core/Contrast.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/DockLayout.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QtMath>

namespace {

constexpr ArgbColor classicTop = 0xFF0A0A0A;
constexpr ArgbColor classicBottom = 0xFF000000;
constexpr ArgbColor bottomLineColor = 0x30808080;
constexpr int statusIconMargin = 10;
constexpr int backButtonX = 10;
constexpr int gapBeforeTitle = 10;
// Room at the end of the classic back button's caption: the caption's own, and the least the
// button keeps free beside a caption shown whole.
constexpr int backCaptionEndAir = 4;
constexpr int backCaptionAir = 12;

// The classic back button: its caption on a dark body that points to the left. The caption
// is set smaller where the button is too narrow for it, and trimmed only below its floor.
class BackToolButton : public QAbstractButton
{
public:
    explicit BackToolButton(QWidget *parent)
        : QAbstractButton(parent)
        , m_caption(new ToLabel(this))
    {
        m_caption->setAlignment(Qt::AlignCenter);
        m_caption->setShrinkToFit(true);
        m_caption->setTextColor(0xFFFFFFFF);
    }

    void setCaption(const QString &caption)
    {
        setText(caption);
        m_caption->setText(caption);
    }

    void setCaptionFont(const QFont &font)
    {
        setFont(font);
        m_caption->setFont(font);
    }

    // Beside the tip, with a little air at the end. A hidden button is resized without a
    // resize event: its header places the caption after it sets the button's size.
    void placeCaption()
    {
        const int tip = height() / 2;
        m_caption->setGeometry(rect().adjusted(tip, 0, -backCaptionEndAir, 0));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF body = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const qreal tip = body.height() / 2;
        QPainterPath outline;
        outline.moveTo(body.left(), body.center().y());
        outline.lineTo(body.left() + tip, body.top());
        outline.lineTo(body.right(), body.top());
        outline.lineTo(body.right(), body.bottom());
        outline.lineTo(body.left() + tip, body.bottom());
        outline.closeSubpath();
        painter.setPen(QColor(255, 255, 255, isDown() ? 200 : 120));
        painter.setBrush(QColor(255, 255, 255, isDown() ? 90 : 40));
        painter.drawPath(outline);
    }

    void resizeEvent(QResizeEvent *) override { placeCaption(); }

private:
    ToLabel *m_caption;
};

QFont titleFont(bool designOne)
{
    if (designOne)
        return getTitleFont();
    QFont bold = sharedDefaultFont();
    bold.setBold(true);
    return bold;
}

} // namespace

QRect statusIconPlace(int headerWidth, int headerHeight, int minSide)
{
    const int side = qMax(headerHeight - 2 * statusIconMargin, minSide);
    const int inset = qMin(statusIconMargin, qMax(0, (headerHeight - side) / 2));
    return QRect(headerWidth - inset - side, (headerHeight - side) / 2, side, side);
}

int smallIconSide()
{
    return QApplication::style()->pixelMetric(QStyle::PM_SmallIconSize);
}

PageHeaderHooks &pageHeaderHooks()
{
    static PageHeaderHooks hooks;
    return hooks;
}

TorvixPageHeader::TorvixPageHeader(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : QWidget(parent)
    , xOwner(AOwner)
    , pagecomponent(pc)
    , nameLabel(new ToLabel(this))
    , statusIcon(new ImageControl(this))
{
    nameLabel->setAlignment(Qt::AlignCenter);
    // A title too long for its room is set smaller before it is cut short.
    nameLabel->setShrinkToFit(true);
    if (pc)
        nameLabel->setText(pc->Name);
    connect(statusIcon, &ImageControl::clicked, this, [this] { StatusIconClick(statusIcon); });
    applyLook();
    setBGColor(0xFF2B65AD);
    setFGColor(0xFFEEEEDD);
    if (auto *rows = parent ? qobject_cast<DockLayout *>(parent->layout()) : nullptr)
        rows->addWidget(this, Dock::Top);
}

TorvixPageHeader::~TorvixPageHeader()
{
    // The controller must not paint the connection state into a freed header.
    IKanzo *kanzo = Kanzo();
    if (kanzo && kanzo->currentStatusIconHeader() == this)
        kanzo->setStatusIconHeader(nullptr);
}

void TorvixPageHeader::applyLook()
{
    m_designOne = getDesign() == 1;
    resize(width(), qRound(pageHeaderHeight * getUiScale()));
    if (parentWidget() && parentWidget()->layout())
        parentWidget()->layout()->invalidate();
    doLayout(this);
}

void TorvixPageHeader::rescale()
{
    applyLook();
    if (backButtonC)
        setBackButton(backbuttontext);
}

void TorvixPageHeader::doLayout(QObject *)
{
    if (hasStatusIcon())
        rightBox = statusIcon;
    statusIcon->setGeometry(statusIconPlace(width(), height(), smallIconSide()));
    // The title keeps its margins of 5 and ends before the status icon and the icon's own
    // margin, so that a long title is cut short rather than drawn under the icon.
    constexpr int titleMargin = 5;
    int start = titleMargin + (leftBox ? leftBox->width() : 0);
    int end = rightBox ? rightBox->x() - statusIconMargin : width() - titleMargin;
    nameLabel->setFont(titleFont(m_designOne));
    placeBackButton();
    // Nor is it drawn over the back button: it keeps clear of it at both ends, so that it
    // stays centred, and is set smaller where that leaves it too little room.
    if (backButtonC) {
        const int clear = backButtonC->geometry().right() + 1 + gapBeforeTitle;
        start = qMax(start, clear);
        end = qMin(end, width() - clear);
    }
    nameLabel->setGeometry(start, 0, qMax(0, end - start), height());
    update();
}

void TorvixPageHeader::setBackButton(const QString &name)
{
    backbuttontext = name;
    freeBackButton();
    QWidget *made = nullptr;
    if (m_designOne) {
        auto *arrow = new ImageControl(this);
        arrow->setBitmap(
            TLocalImages::imageNamedOfColor(QStringLiteral("design01icon2"), getHeaderIconColor()));
        connect(arrow, &ImageControl::clicked, this, [this, arrow] { back(arrow); });
        made = arrow;
    } else {
        auto *button = new BackToolButton(this);
        QFont font = sharedDefaultFont();
        font.setPointSizeF(12 * getUiScale());
        button->setCaptionFont(font);
        button->setCaption(name);
        connect(button, &QAbstractButton::clicked, this, [this, button] { back(button); });
        made = button;
    }
    backButtonC = made;
    doLayout(this);
    made->show();
}

void TorvixPageHeader::removeBackButton()
{
    freeBackButton();
    doLayout(this);
}

void TorvixPageHeader::freeBackButton()
{
    if (!backButtonC)
        return;
    // It may be the control whose click is being handled: let it go once that is over.
    backButtonC->hide();
    backButtonC->deleteLater();
    backButtonC = nullptr;
}

void TorvixPageHeader::placeBackButton()
{
    if (!backButtonC)
        return;
    const qreal s = getUiScale();
    QSize size(qRound(22 * s), qRound(22 * s));
    if (auto *button = qobject_cast<QAbstractButton *>(backButtonC)) {
        // Both texts as wide as they are set at a share of their fonts' sizes.
        const auto widthAt = [](const QFont &font, const QString &text) {
            return [font, text](qreal share) {
                return QFontMetrics(fontAtShare(font, share)).horizontalAdvance(text);
            };
        };
        BackButtonRoom room;
        room.standard = qRound(80 * s);
        room.captionFrame = size.height() / 2 + backCaptionAir;
        room.captionAt = widthAt(button->font(), button->text());
        room.titleAt = widthAt(nameLabel->font(), nameLabel->text());
        room.headerWidth = width();
        room.left = backButtonX;
        room.gap = gapBeforeTitle;
        size.setWidth(classicBackButtonWidth(room));
    }
    backButtonC->setGeometry(backButtonX, (height() - size.height()) / 2, size.width(),
                             size.height());
    if (auto *button = dynamic_cast<BackToolButton *>(backButtonC.data()))
        button->placeCaption();
}

int classicBackButtonWidth(const BackButtonRoom &room)
{
    const auto buttonAt = [&room](qreal share) {
        return qMax(room.standard, room.captionFrame + room.captionAt(share));
    };
    // The caption and the centred title, both at share of their size, with the gaps on both
    // sides of the title (so that it stays centred).
    for (qreal share = 1; share > smallestTextShare - 0.001; share -= textShareStep) {
        const int button = buttonAt(share);
        if (2 * (room.left + button + room.gap) + room.titleAt(share) <= room.headerWidth)
            return button;
    }
    // The title keeps its floor size; the button takes the room left.
    const int left =
        (room.headerWidth - room.titleAt(smallestTextShare)) / 2 - room.left - room.gap;
    return qMax(room.standard, left);
}

void TorvixPageHeader::setFGColor(ArgbColor c)
{
    // The classic bar is always dark: a page colour that would vanish on it gives way.
    const ArgbColor classic = ReadableTextColor(c, classicTop);
    FfgColor = m_designOne ? getHeaderTextColor() : classic;
    FfgColor2 = m_designOne ? getHeaderIconColor() : classic;
    nameLabel->setTextColor(FfgColor);
}

void TorvixPageHeader::setBGColor(ArgbColor c)
{
    if (!m_designOne)
        FbgColor = c;
    update();
}

void TorvixPageHeader::back(QObject *)
{
    // Going back frees this header and the button being clicked: the owner goes back once
    // the click is over (and not at all when it is gone by then).
    if (!xOwner)
        return;
    QObject *owner = xOwner;
    QMetaObject::invokeMethod(
        owner,
        [owner] {
            if (auto *controller = dynamic_cast<IPageHeaderOwner *>(owner))
                controller->back();
        },
        Qt::QueuedConnection);
}

void TorvixPageHeader::StatusIconClick(QObject *)
{
    if (const auto hook = pageHeaderHooks().StatusIconClickHook)
        hook();
}

void TorvixPageHeader::HeaderClick(QObject *)
{
    if (const auto hook = pageHeaderHooks().HeaderClickHook)
        hook();
}

bool TorvixPageHeader::hasStatusIcon() const
{
    return statusIcon && !statusIcon->bitmap().isNull();
}

void TorvixPageHeader::showStatusIcon(int iconNumber)
{
    const TLocalImages *images = LocalImages();
    QImage icon = images ? images->getIcon(iconNumber, 0, false) : QImage();
    if (icon.isNull())
        return;
    if (FfgColor2 != 0)
        colorBitmap(icon, FfgColor2);
    statusIcon->setBitmap(icon);
    doLayout(this);
}

std::optional<ArgbColor> TorvixPageHeader::backdropAt(const QRect &) const
{
    return m_designOne ? getHeaderBGColor() : classicTop;
}

void TorvixPageHeader::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_designOne) {
        painter.fillRect(rect(), QColor::fromRgba(getHeaderBGColor()));
        painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(bottomLineColor));
        return;
    }
    QLinearGradient gradient(0, 0, 0, height());
    gradient.setColorAt(0, QColor::fromRgba(classicTop));
    gradient.setColorAt(1, QColor::fromRgba(classicBottom));
    painter.fillRect(rect(), gradient);
}

void TorvixPageHeader::resizeEvent(QResizeEvent *)
{
    doLayout(this);
}

void TorvixPageHeader::mousePressEvent(QMouseEvent *event)
{
    m_click.press(event);
}

void TorvixPageHeader::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_click.release(event, rect()))
        HeaderClick(this);
}
