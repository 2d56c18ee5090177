/*
 * Scales a widget tree laid out in fixed design coordinates by one factor. The scaled widgets
 * remember, in dynamic properties, their design geometry and font and what the last scaling made
 * of them, so scaling again starts from the design values and rounding does not add up. The
 * fitting functions derive the factor from the design size and the room, let scaleDesign walk the
 * tree and then set the sizes that follow from it. A DesignLayoutScope takes the tree back to
 * factor 1 for layout code and holds scaleDesign off until the outermost scope ends.
 */
#include "widgets/DesignScale.h"

#include <QAbstractScrollArea>
#include <QLayout>
#include <QRect>
#include <QScrollBar>
#include <QVariant>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

constexpr qreal smallestFactor = 0.4;

// Where a widget keeps its design values and what the last scaling made of them.
// Place and size apart, as the code may move or resize alone.
constexpr char designPlaceKey[] = "orvixDesignPlace";
constexpr char scaledPlaceKey[] = "orvixScaledPlace";
constexpr char designSizeKey[] = "orvixDesignSize";
constexpr char scaledSizeKey[] = "orvixScaledSize";
constexpr char designFontKey[] = "orvixDesignFont";
constexpr char scaledFontKey[] = "orvixScaledFont";
constexpr char keepsFontKey[] = "orvixKeepsFont";
// On the root: the factor of its last scaling, and the depth of open layout scopes.
constexpr char factorKey[] = "orvixDesignFactor";
constexpr char scopeDepthKey[] = "orvixDesignScopes";

int scaled(int value, qreal factor)
{
    return int(std::lround(value * factor));
}

// The value the widget's code set last: the one it holds now unless that is what the last
// scaling left.
template <typename T>
T designValue(QWidget *widget, const char *designKey, const char *scaledKey, const T &now)
{
    const QVariant last = widget->property(scaledKey);
    const QVariant design = widget->property(designKey);
    // A width scaled by 0.5 from 100 to 50 still reads 50 at the next scaling, so 100 is returned;
    // had the code set 80 in between, 80 would become the design value. Without this, a second
    // scaling by 0.5 would give 25.
    if (last.isValid() && design.isValid() && last.value<T>() == now)
        return design.value<T>();
    widget->setProperty(designKey, QVariant::fromValue(now));
    return now;
}

void scaleGeometry(QWidget *widget, qreal factor)
{
    const QPoint designPlace = designValue(widget, designPlaceKey, scaledPlaceKey, widget->pos());
    const QSize designSize = designValue(widget, designSizeKey, scaledSizeKey, widget->size());
    const QRect place(QPoint(scaled(designPlace.x(), factor), scaled(designPlace.y(), factor)),
                      scaledSize(designSize, factor));
    // A fixed size has equal minimum and maximum, which would hold setGeometry to the old size, so
    // the fixed size is changed first.
    if (widget->minimumSize() == widget->maximumSize())
        widget->setFixedSize(place.size());
    widget->setGeometry(place);
    widget->setProperty(scaledPlaceKey, place.topLeft());
    widget->setProperty(scaledSizeKey, place.size());
}

void scaleFont(QWidget *widget, qreal factor)
{
    // A widget without a font of its own inherits its parent's, which would otherwise be scaled
    // twice.
    if (!widget->testAttribute(Qt::WA_SetFont) || widget->property(keepsFontKey).toBool())
        return;
    const QFont design = designValue(widget, designFontKey, scaledFontKey, widget->font());
    QFont font = design;
    if (design.pixelSize() > 0)
        font.setPixelSize(std::max(1, scaled(design.pixelSize(), factor)));
    else
        font.setPointSizeF(design.pointSizeF() * factor);
    widget->setFont(font);
    // Read back from the widget, since setFont fills in inherited attributes and the next
    // comparison is with what font() returns.
    widget->setProperty(scaledFontKey, widget->font());
}

// Scroll areas and what layouts place lay themselves out: they are scaled as a whole, their
// insides are left to them.
bool laysOutItself(const QWidget *widget)
{
    return qobject_cast<const QAbstractScrollArea *>(widget) || widget->layout();
}

void scaleChildren(QWidget *parent, qreal factor)
{
    for (QObject *object : parent->children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow())
            continue;
        scaleGeometry(child, factor);
        scaleFont(child, factor);
        if (!laysOutItself(child))
            scaleChildren(child, factor);
    }
}

} // namespace

void scaleDesign(QWidget *root, qreal factor)
{
    if (root->property(scopeDepthKey).toInt() > 0)
        return; // a layout scope is open: it scales when it ends
    root->setProperty(factorKey, factor);
    scaleFont(root, factor);
    if (!laysOutItself(root))
        scaleChildren(root, factor);
}

// The widget's geometry is still scaled. Mark it before its first scaling, since a font already
// scaled stays at that size.
void keepDesignFont(QWidget *widget)
{
    widget->setProperty(keepsFontKey, true);
}

DesignLayoutScope::DesignLayoutScope(QWidget *root)
    : m_root(root)
{
    const int depth = root->property(scopeDepthKey).toInt();
    if (depth == 0) {
        const QVariant factor = root->property(factorKey);
        // This records 1 as the last factor, so the factor read before is put back for the
        // destructor; a root never scaled gets 1. The depth is raised only afterwards, as
        // scaleDesign does nothing while it is above 0.
        scaleDesign(root, 1);
        root->setProperty(factorKey, factor.isValid() ? factor.toReal() : 1.0);
    }
    root->setProperty(scopeDepthKey, depth + 1);
}

DesignLayoutScope::~DesignLayoutScope()
{
    const int depth = m_root->property(scopeDepthKey).toInt() - 1;
    // Stored before scaleDesign runs, which reads the depth again. The root has to outlive the
    // scope.
    m_root->setProperty(scopeDepthKey, depth);
    if (depth == 0)
        scaleDesign(m_root, m_root->property(factorKey).toReal());
}

qreal designFactor(QSize design, QSize room)
{
    if (design.isEmpty() || room.isEmpty())
        return 1;
    // A design of 800 x 600 in a room of 400 x 600 gets 0.5; a room 200 wide would give 0.25,
    // which is raised to 0.4, and the design is then wider than the room.
    const qreal factor = std::min(
        {1.0, qreal(room.width()) / design.width(), qreal(room.height()) / design.height()});
    return std::max(smallestFactor, factor);
}

QSize scaledSize(QSize design, qreal factor)
{
    return {scaled(design.width(), factor), scaled(design.height(), factor)};
}

qreal fitDesignBox(TScrollBoxFix *box, QSize design, QSize room)
{
    const qreal factor = designFactor(design, room);
    scaleDesign(box->widget(), factor);
    const QSize size = scaledSize(design, factor);
    box->preferedWidth = float(size.width());
    box->preferedHeight = float(size.height());
    return factor;
}

int verticalBarWidth(const QAbstractScrollArea *box)
{
    QScrollBar *bar = box->verticalScrollBar();
    // Applies the style sheet before the size hint is read, even for a bar not shown yet.
    bar->ensurePolished();
    return bar->sizeHint().width();
}

void fitDesignWidth(TScrollBoxFix *box, QSize design, QSize room)
{
    // Too large to bound the factor, so the width alone decides. A design of 800 x 1000 in a room
    // of 600 x 500 gets 0.75 and is 750 high; with a bar 10 wide it drops to 590 / 800 = 0.7375.
    constexpr int anyHeight = 1 << 20;
    qreal factor = designFactor(design, {room.width(), anyHeight});
    if (design.height() * factor > room.height()) {
        const int bar = verticalBarWidth(box);
        factor = designFactor(design, {room.width() - bar, anyHeight});
    }
    scaleDesign(box->widget(), factor);
    const QSize size = scaledSize(design, factor);
    box->widget()->setFixedSize(size);
    box->preferedWidth = float(size.width());
    box->preferedHeight = float(size.height());
}

qreal growingFactor(QSize design, QSize room, qreal largeFactor)
{
    if (design.isEmpty() || room.width() < design.width() || room.height() < design.height())
        return 1;
    // A design of 1000 x 600 in a room of 1280 x 800 with largeFactor 1.5 gives the smallest of
    // 1.5, 1.28 and 1.33, so 1.28.
    return std::max(1.0, std::min({largeFactor, qreal(room.width()) / design.width(),
                                   qreal(room.height()) / design.height()}));
}

void fitDesignGrowing(TScrollBoxFix *box, QSize design, QSize room, qreal largeFactor)
{
    const qreal factor = growingFactor(design, room, largeFactor);
    if (factor <= 1) {
        fitDesignWidth(box, design, room);
        return;
    }
    scaleDesign(box->widget(), factor);
    const QSize size = scaledSize(design, factor);
    box->widget()->setFixedSize(size);
    box->preferedWidth = float(size.width());
    box->preferedHeight = float(size.height());
}

DesignScaledPopup::DesignScaledPopup(QSize designSize, QWidget *parent)
    : QWidget(parent)
    , m_designSize(designSize)
{}

QSize DesignScaledPopup::sizeHint() const
{
    return scaledSize(m_designSize, m_scale);
}

void DesignScaledPopup::fitInto(QSize room)
{
    // Set first because sizeHint computes with it. scaleDesign leaves this widget's own size
    // alone, so the resize has to follow.
    m_scale = designFactor(m_designSize, room);
    scaleDesign(this, m_scale);
    resize(sizeHint());
}
