// TorvixBaseCell: construction, the look, layout, grouping, icons, painting and press feedback.
#include "widgets/TorvixBaseCell.h"

#include "core/DelayedCalls.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/ImageControl.h"
#include "widgets/SoftShadow.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QPainter>
#include <QVariantAnimation>
#include <utility>

namespace {

// The classic look flashes a tapped row in steel blue.
constexpr ArgbColor classicHighlight = 0xFF4682B4;
constexpr int pressRunMs = 300;
// Room below a card for its shadow.
constexpr qreal shadowRoom = 6;

// Start and end go in as QColor so that Qt blends channel by channel. The start colour also serves
// as a record: DoAniFinished reads it back through startOf to learn which way a run went. Stopping
// a run halfway does not emit finished, so a restart triggers no follow-up for the run it
// replaces.
void startRun(QVariantAnimation *animation, ArgbColor from, ArgbColor to)
{
    animation->stop();
    animation->setStartValue(QColor::fromRgba(from));
    animation->setEndValue(QColor::fromRgba(to));
    animation->start();
}

// The colour the current or last run began with. Eight bit channels survive the trip through
// QColor unchanged, so comparing the result with == is exact.
ArgbColor startOf(const QVariantAnimation *animation)
{
    return animation->startValue().value<QColor>().rgba();
}

} // namespace

// The runs of the press feedback, all fed by DoAnimation and DelayedReverse: the background, the
// two label texts and the icons in leftBox and rightBox. Only BGani's end leads to a next step.
// reverse holds the pending return from the highlight, so that a new press can cancel it.
struct TorvixBaseCell::Animations
{
    std::unique_ptr<QVariantAnimation> BGani;
    std::unique_ptr<QVariantAnimation> FGaniT1;
    std::unique_ptr<QVariantAnimation> FGAniT2;
    std::unique_ptr<QVariantAnimation> FGaniL;
    std::unique_ptr<QVariantAnimation> FGaniR;
    TTaskDelayed reverse;
};

TorvixBaseCell::TorvixBaseCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent)
    : QWidget(parent)
    , xOwner(AOwner)
    , pagecomponent(pc)
    , m_dock(new DockLayout(this))
{
    // These three fields are set before buildLook, which picks fonts, heights and margins by them.
    // A cell without a node keeps the classic look at scale 1.
    forceClassic = !pc;
    SF = pc ? getUiScale() : 1.0f;
    isHeader = pc && pc->isGroupHeader();
    buildLook();
    // Docking comes after buildLook, so the row enters its parent's layout with its height already
    // set.
    if (auto *rows = parent ? qobject_cast<DockLayout *>(parent->layout()) : nullptr)
        rows->addWidget(this, Dock::Top);
    if (AOwner && pc)
        grabGesture(Qt::TapAndHoldGesture);
    if (pc)
        setEnabledChanged(pc->isEnabled());
}

// Defined here because the unique_ptr members need the full types of Animations and ISceneValue to
// delete them, and the header only declares those.
TorvixBaseCell::~TorvixBaseCell() = default;

// Height and card come before the labels, because the label margins depend on innerHeight.
// applyGroupLook may replace FS on the way, which is why the labels take their font from FS
// afterwards.
void TorvixBaseCell::buildLook()
{
    FS = pagecomponent ? sharedDefaultFont() : sharedFixedSizeFont();
    if (DesignOne() && pagecomponent && pagecomponent->isSpacer())
        setCellHeight(80 * SF);
    else
        applyGroupLook();
    // innerHeight is the visible row without the shadow room. At scale 1 a design one row with
    // BottomShadowMargin is 86 high and its innerHeight is 80.
    innerHeight = height();
    if (bgdesign)
        innerHeight -= bgdesign->bottomInset;

    leftLabel = new ToLabel(this);
    leftLabel->setFont(FS);
    const bool designOneHeader = DesignOne() && isHeader;
    leftLabel->setAlignment(Qt::AlignLeft | (designOneHeader ? Qt::AlignBottom : Qt::AlignVCenter));
    // A caption too long for its line takes a second one where the row is high enough, or
    // is set smaller, rather than being cut.
    leftLabel->setWordWrap(!designOneHeader);
    leftLabel->setShrinkToFit(true);
    m_dock->addWidget(leftLabel, Dock::Client, {DesignOne() ? qRound(25 * SF) : 15, 0, 5, 0});

    rightLabel = new ToLabel(this);
    rightLabel->setFont(FS);
    rightLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_dock->addWidget(rightLabel, Dock::Right, {5, 0, DesignOne() ? qRound(31 * SF) : 5, 0});
    fitLabelsToInnerHeight();
}

void TorvixBaseCell::applyGroupLook()
{
    if (!DesignOne()) {
        if (isHeader)
            setCellFont(getSmallCaptionFont());
        setCellHeight((isHeader ? 35 : 50) * SF);
        return;
    }
    if (isHeader) {
        setCellFont(getSmallCaptionFont());
        // A design one header has neither fill nor card, so the page shows through behind its
        // caption.
        BGfill.attached = false;
        setCellHeight(50 * SF);
        return;
    }
    applyCard();
    const bool shadowMargin = pagecomponent && pagecomponent->BottomShadowMargin;
    bgdesign->bottomInset = shadowMargin ? shadowRoom : 0;
    setCellHeight(80 * SF + bgdesign->bottomInset);
}

// A card that exists keeps its bottomInset and only gets its corners and colours again; a new one
// is made only when createBackgroundShape yields a shape. The fill returns to the normal cell
// colour, whatever a press run had left in it.
void TorvixBaseCell::applyCard()
{
    const bool top = pagecomponent && pagecomponent->topOfGroup;
    const bool bottom = pagecomponent && pagecomponent->bottomOfGroup;
    if (bgdesign) {
        applyBackgroundShape(bgdesign->shape, top, bottom);
    } else if (const auto shape = createBackgroundShape(top, bottom)) {
        bgdesign = Card{*shape};
    } else {
        return;
    }
    bgdesign->fill = getCellBGColor();
    bgdesign->shadow =
        pagecomponent && pagecomponent->inPhotoPage ? getShadowColor() : getCellShadowColor();
    update();
}

void TorvixBaseCell::takeOutCard()
{
    bgdesign.reset();
    update();
}

void TorvixBaseCell::setCellFont(const QFont &font)
{
    FS = font;
    // The labels are still null when buildLook gets here through applyGroupLook.
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (label)
            label->setFont(FS);
    }
}

// Rounds to whole pixels: a classic row at scale 1.25 asks for 62.5 and becomes 63. An unchanged
// height returns early, so repeated layout passes do not keep waking the parent's layout.
void TorvixBaseCell::setCellHeight(qreal h)
{
    const int wanted = qRound(h);
    if (wanted == height())
        return;
    resize(width(), wanted);
    askParentToLayOut();
}

void TorvixBaseCell::setOuterMargins(const QMargins &margins)
{
    // The new margins are stored even when they equal the old ones; only a real change reaches the
    // parent.
    if (std::exchange(m_outerMargins, margins) == margins)
        return;
    QWidget *parent = parentWidget();
    if (auto *dock = parent ? qobject_cast<DockLayout *>(parent->layout()) : nullptr)
        dock->setMargins(this, margins);
    else
        askParentToLayOut();
}

void TorvixBaseCell::askParentToLayOut()
{
    QWidget *parent = parentWidget();
    if (!parent)
        return;
    // A parent without a layout (one holding rows out of view) is told as Qt tells one.
    if (parent->layout())
        parent->layout()->invalidate();
    else
        QCoreApplication::postEvent(parent, new QEvent(QEvent::LayoutRequest));
}

// Lays the children out at once instead of waiting for a posted layout request, so their positions
// are right when the caller continues.
void TorvixBaseCell::placeChildren()
{
    m_dock->invalidate();
    m_dock->setGeometry(rect());
}

QRectF TorvixBaseCell::cardRect() const
{
    if (!bgdesign)
        return {};
    // The card leaves 6 pixels free at each side and the inset at the bottom. A cell of 400 by 86
    // with an inset of 6 gives a card of 388 by 80 at (6, 0).
    return QRectF(6, 0, width() - 12, height() - bgdesign->bottomInset);
}

void TorvixBaseCell::fitLabelsToInnerHeight()
{
    // Both texts centre on the visible row, not on the shadow room below it.
    const int below = qMax(0, height() - qRound(innerHeight));
    // The caption of a design one header is aligned to the bottom; this gap keeps it 5 pixels off
    // the edge.
    const int headerGap = DesignOne() && isHeader ? 5 : 0;
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (!label)
            continue;
        QMargins margins = m_dock->margins(label);
        margins.setTop(0);
        margins.setBottom(below + (label == leftLabel ? headerGap : 0));
        m_dock->setMargins(label, margins);
    }
}

// The order matters: the height is settled first, innerHeight follows from it, then boxes and
// labels get margins computed from innerHeight, and placeChildren applies them. The top spacer
// leaves early, as it shows only an empty strip.
void TorvixBaseCell::doLayout(QObject *)
{
    const bool designOne = DesignOne();
    if (designOne && isTopSpacer) {
        takeOutCard();
        BGfill.attached = false;
        setCellHeight(20 * SF);
        return;
    }
    if (designOne && isHeader)
        setCellHeight(40 * SF - (prevHasShadow ? shadowRoom : 0));
    innerHeight = height();
    const bool shadowMargin = pagecomponent && pagecomponent->BottomShadowMargin;
    if (bgdesign) {
        bgdesign->bottomInset = shadowMargin ? shadowRoom : 0;
        innerHeight = height() - bgdesign->bottomInset;
        // The gap after a group lies outside the cell. At scale 1 its 34 pixels and the 6 of
        // shadow room inside the cell make 40 below the card.
        setOuterMargins({0, 0, 0, shadowMargin ? qRound(34 * SF) : 0});
    }
    // An empty value text gives up its width, which leaves that room to the caption.
    if (rightLabel && rightLabel->text().isEmpty())
        rightLabel->resize(0, rightLabel->height());
    else if (rightLabel)
        rightLabel->setAutoWidth();
    if (designOne)
        placeBoxes(shadowMargin);
    else if (leftLabel)
        setDockMargin(leftLabel, Qt::LeftEdge, leftBox ? 0 : 15);
    fitLabelsToInnerHeight();
    placeChildren();
}

// Centres the boxes on the visible row and adds the shadow room below. For innerHeight 80 at scale
// 1 the side is 36 and the top 22; with the shadow margin the bottom is 28, and 22 + 36 + 28 fills
// the 86 of the cell.
void TorvixBaseCell::placeBoxes(bool shadowMargin)
{
    const int side = qRound(36 * SF);
    const int top = qRound((innerHeight - side) / 2);
    const int bottom = top + (shadowMargin ? int(shadowRoom) : 0);
    if (auto *image = qobject_cast<ImageControl *>(leftBox)) {
        image->resize(side, side);
        m_dock->setMargins(image, {qRound(25 * SF), top, 5, bottom});
    }
    if (auto *image = qobject_cast<ImageControl *>(rightBox)) {
        image->resize(side, side);
        m_dock->setMargins(image, {15, top, qRound(25 * SF), bottom});
    } else if (auto *button = qobject_cast<QAbstractButton *>(rightBox);
               button && button->isCheckable()) {
        // A checkable button is the row's switch.
        const QMargins now = m_dock->margins(button);
        // The switch keeps its own size and left margin.
        m_dock->setMargins(button, {now.left(), top, qRound(20 * SF), bottom});
    }
}

void TorvixBaseCell::setDockMargin(QWidget *child, Qt::Edge edge, int value)
{
    QMargins margins = m_dock->margins(child);
    switch (edge) {
    case Qt::LeftEdge:
        margins.setLeft(value);
        break;
    case Qt::RightEdge:
        margins.setRight(value);
        break;
    case Qt::TopEdge:
        margins.setTop(value);
        break;
    case Qt::BottomEdge:
        margins.setBottom(value);
        break;
    }
    m_dock->setMargins(child, margins);
}

// A design one spacer keeps its height and gets no card. For other cells innerHeight must be taken
// again before the labels are fitted, since the shadow room may have come or gone with the flags.
// The gap outside the cell is left to doLayout.
void TorvixBaseCell::updategrouping()
{
    if (!(DesignOne() && pagecomponent && pagecomponent->isSpacer())) {
        applyGroupLook();
        innerHeight = height() - (bgdesign ? bgdesign->bottomInset : 0);
    }
    fitLabelsToInnerHeight();
    placeChildren();
}

void TorvixBaseCell::setIcon(bool left, int NR, int ID, bool inv)
{
    if (iconim) {
        // The old icon may be the one being clicked: let it go once its event is over.
        ImageControl *old = iconim;
        old->hide();
        m_dock->removeWidget(old);
        old->deleteLater();
    }
    const bool designOne = DesignOne();
    auto *image = new ImageControl(this);
    // A classic icon is as wide as a row is high, the usual row's at most: in a taller row
    // it stays in the column of the icons above and below.
    const qreal side = designOne ? 50 * SF : qMin<qreal>(innerHeight, 50 * SF);
    image->resize(qRound(side), qRound(side));
    // In design one these values are provisional: doLayout, called at the end, reaches placeBoxes,
    // which makes the icon 36 * SF square and sets its margins anew. Only a top spacer returns
    // before that.
    const int vertical = designOne ? qRound((innerHeight - side) / 2 + 10) : 5;
    QMargins margins = designOne ? QMargins(15, vertical, 15, vertical) : QMargins(5, 5, 5, 5);
    iconbmp = LocalImages() ? LocalImages()->getIcon(NR, ID, inv) : QImage();
    // Only design one tints the picture in the theme's icon colour; the classic look shows it as
    // loaded.
    if (designOne && !iconbmp.isNull())
        colorBitmap(iconbmp, getIconColor());
    image->setBitmap(iconbmp);
    connect(image, &ImageControl::clicked, this, [this, image] { SelectCell(image); });
    if (left) {
        if (designOne) {
            margins.setRight(0);
            setDockMargin(leftLabel, Qt::LeftEdge, 5);
        }
        m_dock->addWidget(image, Dock::MostLeft, margins);
        leftBox = image;
    } else {
        m_dock->addWidget(image, Dock::MostRight, margins);
        rightBox = image;
    }
    iconim = image;
    image->show();
    doLayout(nullptr);
}

void TorvixBaseCell::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (BGfill.attached && qAlpha(BGfill.fill) != 0)
        painter.fillRect(rect(), QColor::fromRgba(BGfill.fill));
    if (bgdesign) {
        const QRectF card = cardRect();
        // A copy is sized for this paint, so the stored shape stays independent of the cell's
        // current size.
        BackgroundShape shape = bgdesign->shape;
        shape.width = card.width();
        shape.height = card.height();
        if (shape.followsSize)
            resizeBackgroundShapeSize(shape);
        const QPainterPath outline = backgroundShapePath(shape).translated(card.topLeft());
        painter.setRenderHint(QPainter::Antialiasing);
        paintSoftShadow(painter, outline, SoftShadow{bgdesign->shadow});
        painter.fillPath(outline, QColor::fromRgba(bgdesign->fill));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    // Drawn last and in both looks, so it lies over the shadow in the bottom pixel row. A fully
    // transparent FspColor leaves no line.
    painter.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(FspColor));
}

// Only the centre of area is tested, so an area that crosses the card's edge still gets the card's
// colour while its centre is inside. The order mirrors the painting: the card lies over the fill.
std::optional<ArgbColor> TorvixBaseCell::backdropAt(const QRect &area) const
{
    if (bgdesign && cardRect().contains(area.center()))
        return bgdesign->fill;
    if (BGfill.attached && qAlpha(BGfill.fill) != 0)
        return BGfill.fill;
    return std::nullopt;
}

void TorvixBaseCell::makeAnimations()
{
    m_ani = std::make_unique<Animations>();
    const auto make = [this](std::function<void(ArgbColor)> apply) {
        auto animation = std::make_unique<QVariantAnimation>();
        animation->setDuration(pressRunMs);
        animation->setEasingCurve(QEasingCurve::InOutQuad);
        connect(animation.get(), &QVariantAnimation::valueChanged, this,
                [apply](const QVariant &value) { apply(value.value<QColor>().rgba()); });
        return animation;
    };
    // Card or row fill is chosen at every step, so the run follows a card that is made or taken
    // out while it is going on.
    m_ani->BGani = make([this](ArgbColor c) {
        (bgdesign ? bgdesign->fill : BGfill.fill) = c;
        update();
    });
    connect(m_ani->BGani.get(), &QAbstractAnimation::finished, this,
            [this] { DoAniFinished(m_ani->BGani.get()); });
    m_ani->FGaniT1 = make([this](ArgbColor c) {
        if (leftLabel)
            leftLabel->setTextColor(c);
    });
    m_ani->FGAniT2 = make([this](ArgbColor c) {
        if (rightLabel)
            rightLabel->setTextColor(c);
    });
    m_ani->FGaniL = make([this](ArgbColor c) {
        if (auto *icon = dynamic_cast<IconFill *>(leftBox.data()))
            icon->setFillColor(c);
    });
    m_ani->FGaniR = make([this](ArgbColor c) {
        if (auto *icon = dynamic_cast<IconFill *>(rightBox.data()))
            icon->setFillColor(c);
    });
}

// Needs m_ani to exist. A box may be null; the callers' dynamic_cast then yields null and skips
// it.
std::array<std::pair<QVariantAnimation *, QWidget *>, 2> TorvixBaseCell::iconRuns() const
{
    return {{{m_ani->FGaniR.get(), rightBox.data()}, {m_ani->FGaniL.get(), leftBox.data()}}};
}

// Starts the first phase; DoAniFinished and DelayedReverse carry on from there. animationType is
// stored because the hold time is chosen only when the highlight has been reached.
void TorvixBaseCell::DoAnimation(int aniType)
{
    if (!pagecomponent)
        return;
    animationType = aniType;
    // Made at the first press: a page of thousands of rows needs none of them to open.
    if (!m_ani)
        makeAnimations();
    // A return still pending from an earlier tap would otherwise cut the new highlight short.
    CancelDelayed(m_ani->reverse);
    const bool forward = aniType != 4;
    const auto run = [forward](QVariantAnimation *animation, ArgbColor normal, ArgbColor lit) {
        startRun(animation, forward ? normal : lit, forward ? lit : normal);
    };
    // The classic flash moves only the background, from fully transparent to steel blue; texts and
    // icons keep their colours.
    if (!DesignOne()) {
        run(m_ani->BGani.get(), 0, classicHighlight);
        return;
    }
    run(m_ani->FGaniT1.get(), getTextColor(), getHighlightTextColor());
    if (rightLabel && !rightLabel->text().isEmpty()) {
        // A return run goes back to the colour saved when the highlight began.
        if (forward)
            FfgColorRL = rightLabel->textColor();
        run(m_ani->FGAniT2.get(), FfgColorRL, getHighlightTextColor());
    }
    // Every icon takes part, whatever control shows it: one left in the icon colour would
    // vanish into a highlight of that colour.
    for (const auto &[animation, box] : iconRuns()) {
        if (auto *icon = dynamic_cast<IconFill *>(box)) {
            // The icon gets an explicit fill for the length of the feedback; DoAniFinished clears
            // it again after the return.
            icon->setFillColor(getIconColor());
            run(animation, getIconColor(), getHighlightTextColor());
        }
    }
    run(m_ani->BGani.get(), getCellBGColor(), getHighlightBGColor());
}

// Tells the phases apart by the colour the background run began with. In design one, a start in
// the cell colour means the highlight is reached. Type 1 then takes 300 ms in, 700 ms hold and 300
// ms back, 1300 ms in all; type 2 takes 2100 ms. Types without a hold time schedule no return. Any
// other start colour means the return is over and the icon fills can go.
void TorvixBaseCell::DoAniFinished(QObject *)
{
    const ArgbColor started = startOf(m_ani->BGani.get());
    if (!DesignOne()) {
        // A run that began transparent has just reached the highlight, so it turns back at once.
        // The return begins in steel blue and therefore ends here without another run.
        if (started == 0)
            startRun(m_ani->BGani.get(), classicHighlight, 0);
        return;
    }
    if (started == getCellBGColor()) {
        const int holdMs = animationType == 1 ? 700 : animationType == 2 ? 1500 : -1;
        // Not cancelled by a page change: the row must not stay highlighted.
        if (holdMs >= 0)
            m_ani->reverse = RunDelayedMethod(
                this, [this] { DelayedReverse(); }, holdMs, false);
        return;
    }
    m_ani->FGaniT1->stop();
    m_ani->FGAniT2->stop();
    for (const auto &[animation, box] : iconRuns()) {
        // Stopped before the fill is cleared, as a later step of the run would set a fill again.
        animation->stop();
        if (auto *icon = dynamic_cast<IconFill *>(box))
            icon->setFillColor(std::nullopt);
    }
}

// Runs only from the call scheduled in DoAniFinished, so m_ani exists. The value text returns to
// FfgColorRL, the colour DoAnimation saved. Starting the background from the highlight colour
// makes DoAniFinished take its end as the end of the feedback.
void TorvixBaseCell::DelayedReverse()
{
    startRun(m_ani->FGaniT1.get(), getReverseStartColor(), getTextColor());
    if (rightLabel && !rightLabel->text().isEmpty())
        startRun(m_ani->FGAniT2.get(), getReverseStartColor(), FfgColorRL);
    for (const auto &[animation, box] : iconRuns()) {
        if (dynamic_cast<IconFill *>(box))
            startRun(animation, getReverseStartColor(), getIconColor());
    }
    startRun(m_ani->BGani.get(), getHighlightBGColor(), getCellBGColor());
}
