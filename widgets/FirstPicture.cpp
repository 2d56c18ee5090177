#include "widgets/FirstPicture.h"

#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

// Watches the window for its first expose, for as long as its owner lives.
class ExposeWatch : public QObject
{
public:
    ExposeWatch(QWindow *window, QObject *owner, std::function<void()> then)
        : QObject(owner)
        , m_window(window)
        , m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && m_window && m_window->isExposed() && m_then) {
            // The picture is drawn as the event is handled: the work follows it.
            QTimer::singleShot(0, parent(), std::exchange(m_then, {}));
            m_window->removeEventFilter(this);
            deleteLater();
        }
        return false;
    }

private:
    QPointer<QWindow> m_window;
    std::function<void()> m_then;
};

} // namespace

bool awaitsFirstPicture(const QWidget &widget)
{
    const QWindow *window = widget.window()->windowHandle();
    return window && !window->isExposed();
}

void afterFirstPicture(QWidget &widget, std::function<void()> then)
{
    QWindow *window = widget.window()->windowHandle();
    if (!window || window->isExposed()) {
        QTimer::singleShot(0, &widget, std::move(then));
        return;
    }
    new ExposeWatch(window, &widget, std::move(then));
}
