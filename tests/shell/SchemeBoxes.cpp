#include "SchemeBoxes.h"

#include "core/Contrast.h"
#include "widgets/oDesign.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QWidget>

namespace {

// A box takes a ground as its own when it stands no further from it than this.
constexpr double sameGround = 1.25;
// A scroll bar's handle shows where it stands at least this far from the groove.
constexpr double handleShows = 1.5;

// The colour that covers most of rect.
QRgb mostCommon(const QImage &image, const QRect &rect)
{
    QHash<QRgb, int> counts;
    const QRect inside = rect & image.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[image.pixel(x, y) | 0xFF000000];
    }
    QRgb most = 0;
    int mostCount = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > mostCount) {
            most = it.key();
            mostCount = it.value();
        }
    }
    return most;
}

// The widget that shows a box's ground: an item view's viewport, else the widget itself.
QWidget *boxGround(QWidget *widget)
{
    if (auto *view = qobject_cast<QAbstractItemView *>(widget))
        return view->viewport();
    const bool box = qobject_cast<QLineEdit *>(widget) ||
                     qobject_cast<QAbstractSpinBox *>(widget) ||
                     qobject_cast<QComboBox *>(widget) || qobject_cast<QScrollBar *>(widget);
    return box ? widget : nullptr;
}

// Where a scroll bar's parts lie, in the bar.
QRect scrollBarPart(const QScrollBar &bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(&bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar.orientation();
    if (bar.orientation() == Qt::Horizontal)
        option.state |= QStyle::State_Horizontal;
    option.minimum = bar.minimum();
    option.maximum = bar.maximum();
    option.sliderPosition = bar.sliderPosition();
    option.sliderValue = bar.value();
    option.singleStep = bar.singleStep();
    option.pageStep = bar.pageStep();
    return bar.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &bar);
}

// The rect that shows a box's own ground, in the box: a scroll bar's longer stretch of groove
// beside its handle, else the whole box.
QRect groundPart(const QWidget &box)
{
    const auto *bar = qobject_cast<const QScrollBar *>(&box);
    if (!bar)
        return box.rect();
    const QRect before = scrollBarPart(*bar, QStyle::SC_ScrollBarSubPage);
    const QRect after = scrollBarPart(*bar, QStyle::SC_ScrollBarAddPage);
    const auto area = [](const QRect &r) { return r.isValid() ? r.width() * r.height() : 0; };
    return area(before) > area(after) ? before : after;
}

} // namespace

QStringList offSchemeBoxes(QWidget &content)
{
    // The window as it shows, where the content is shown: a grab of the content alone fills
    // what it leaves clear with its own palette's ground.
    QWidget *canvas = content.window()->isVisible() ? content.window() : &content;
    const QImage picture = canvas->grab().toImage();
    const QRgb grounds[] = {getThemePageBGColor(), getCellBGColor()};
    QStringList faults;
    for (QWidget *widget : content.findChildren<QWidget *>()) {
        QWidget *ground = boxGround(widget);
        // A header is an item view of its own; a line edit inside a spin box or drop-down
        // field is the field's.
        if (!ground || !widget->isVisibleTo(&content) || ground->width() < 4 ||
            ground->height() < 4 || qobject_cast<QAbstractSpinBox *>(widget->parentWidget()) ||
            qobject_cast<QComboBox *>(widget->parentWidget()))
            continue;
        // Boxes scrolled out of sight are left out.
        const QRect rect = QRect(ground->mapTo(canvas, QPoint()), ground->size()) & picture.rect();
        if (rect.width() < 4 || rect.height() < 4)
            continue;
        // So are boxes another widget covers.
        const QWidget *seen = canvas->childAt(rect.center());
        if (seen && seen != ground && !ground->isAncestorOf(seen) && !seen->isAncestorOf(ground))
            continue;
        const QPoint offset = ground->mapTo(canvas, QPoint());
        const QRgb own = mostCommon(picture, groundPart(*ground).translated(offset));
        const QString name =
            QStringLiteral("%1 \"%2\"")
                .arg(QLatin1String(widget->metaObject()->className()), widget->objectName());
        double nearest = 21;
        for (QRgb g : grounds)
            nearest = std::min(nearest, ContrastRatio(own, g));
        if (nearest >= sameGround)
            faults << QStringLiteral("%1: ground #%2 (%3:1 from the scheme's grounds)")
                          .arg(name)
                          .arg(own & 0xFFFFFF, 6, 16, QLatin1Char('0'))
                          .arg(nearest, 0, 'f', 2);
        if (auto *bar = qobject_cast<QScrollBar *>(widget)) {
            const QRect handle = scrollBarPart(*bar, QStyle::SC_ScrollBarSlider).translated(offset);
            if (ContrastRatio(mostCommon(picture, handle), own) < handleShows)
                faults << name + QStringLiteral(": its handle does not show");
        }
    }
    return faults;
}
