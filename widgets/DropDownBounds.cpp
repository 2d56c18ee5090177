/*
 * Waits for a combo box's list to be shown anywhere in the application and fits it into the part
 * of the field's window that is on the screen. The event filter finds the field and the bounds,
 * and dropDownListPlace() works out the new rectangle.
 */
#include "widgets/DropDownBounds.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QScreen>
#include <QWindow>
#include <algorithm>

QRect dropDownListPlace(const QRect &list, const QRect &bounds)
{
    QRect place(list.topLeft(), QSize(std::min(list.width(), bounds.width()),
                                      std::min(list.height(), bounds.height())));
    // Cutting the size first keeps the upper limit from falling below the lower one, which
    // std::clamp requires. In bounds 400 high from 0, a list 120 high at 350 moves up to 280.
    place.moveLeft(std::clamp(place.left(), bounds.left(), bounds.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), bounds.top(), bounds.bottom() + 1 - place.height()));
    return place;
}

namespace {

// The window of field and the screen it is on, in screen coordinates.
QRect windowOnItsScreen(const QWidget &field)
{
    const QWidget *window = field.window();
    QRect bounds(window->mapToGlobal(QPoint(0, 0)), window->size());
    // A window wholly outside the screen's available area leaves an invalid rectangle, and the
    // filter then leaves the list alone.
    if (const QScreen *screen = window->screen())
        bounds &= screen->availableGeometry();
    return bounds;
}

} // namespace

DropDownBounds::DropDownBounds(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

bool DropDownBounds::eventFilter(QObject *watched, QEvent *event)
{
    // The open list is a window of its own, a child of its field, placed before it shows.
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *list = static_cast<QWidget *>(watched);
        auto *field = list->isWindow() ? qobject_cast<QComboBox *>(list->parentWidget()) : nullptr;
        if (field) {
            const QRect bounds = windowOnItsScreen(*field);
            if (bounds.isValid() && !bounds.contains(list->geometry())) {
                list->setGeometry(dropDownListPlace(list->geometry(), bounds));
                // A shortened list may have lost its current item from view.
                field->view()->scrollTo(field->view()->currentIndex());
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
