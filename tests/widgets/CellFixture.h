#pragma once

#include "core/DialogHooks.h"
#include "core/TapDebounce.h"
#include "support/WaitUntil.h"
#include "support/model/FakeKanzo.h"
#include "widgets/PageViewStub.h"
#include "widgets/TLocalImages.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QApplication>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace orvixtest {

// A left-button press or release at a point of the widget, delivered as the application
// delivers input (gesture recognition included).
inline void sendMouse(QWidget *widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton;
    QMouseEvent event(type, at, widget->mapTo(widget->window(), at), widget->mapToGlobal(at),
                      Qt::LeftButton, held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

inline void click(QWidget *widget, QPoint at)
{
    const QPointer<QWidget> alive(widget);
    sendMouse(widget, QEvent::MouseButtonPress, at);
    if (alive)
        sendMouse(widget, QEvent::MouseButtonRelease, at);
}

// Sees the toolkit's own tap-and-hold under a widget (the rows time their long presses
// themselves and take no part in it): the parent takes the gesture the rows leave.
class ToolkitHoldWatch : public QObject
{
public:
    explicit ToolkitHoldWatch(QWidget *parent)
        : m_parent(parent)
    {
        parent->grabGesture(Qt::TapAndHoldGesture);
        parent->installEventFilter(this);
    }
    ~ToolkitHoldWatch() override { m_parent->ungrabGesture(Qt::TapAndHoldGesture); }
    // Whether the toolkit recognised a hold since the last call.
    bool waitForHold()
    {
        const bool seen = waitUntil([this] { return m_held; });
        m_held = false;
        return seen;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Gesture) {
            QGesture *hold = static_cast<QGestureEvent *>(event)->gesture(Qt::TapAndHoldGesture);
            m_held = m_held || (hold && hold->state() == Qt::GestureFinished);
        }
        return false;
    }

private:
    QWidget *m_parent;
    bool m_held = false;
};

// Frees what was handed to deleteLater (the test runs outside an event loop's exec).
inline void runDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A page view as the cells see it: it puts questions through the dialog hooks, as the page
// controller does, and counts what the cells tell it.
class FakePage : public QWidget, public PageViewStub
{
public:
    void GotoPage(TorvixPageComponent *pc) override { opened << pc; }
    void Confirm(const QObject *context, const QString &msg,
                 std::function<void(bool)> answered) override
    {
        AskConfirm(context, msg, std::move(answered));
    }
    void userActive() override { ++activity; }
    bool isVis() override { return shown; }

    QList<TorvixPageComponent *> opened;
    int activity = 0;
    bool shown = true;
};

// Every cell test starts from the classic look at scale 1 with a fake controller, an image
// store and a page; the tap debouncer is cleared before each test.
class CellTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        setDesign(0, 0, false, false);
        applyUiScale(1.0f);
        MarkTapTime(TapClockNow() - 10000);
    }
    void TearDown() override
    {
        dialogHooks() = DialogHooks();
        setDesign(0, 0, false, false);
        applyUiScale(1.0f);
    }

    // A node of the given kind with its options read, owned by the test.
    TorvixPageComponent *node(const QString &cType, const QString &extra = QString(),
                              const QString &extraraw = QString())
    {
        auto *pc = new TorvixPageComponent(&nodes);
        pc->cType = cType;
        pc->Name = QStringLiteral("Kitchen");
        pc->extra = extra;
        pc->extraraw = extraraw;
        pc->Init();
        return pc;
    }
    // A cell on the page, 400 wide and laid out.
    template <typename Cell = TorvixBaseCell> Cell *cell(TorvixPageComponent *pc)
    {
        auto *made = new Cell(&page, pc, &page);
        made->resize(400, made->height());
        made->doLayout(nullptr);
        return made;
    }
    // Lets the tap debouncer forget the last tap.
    static void tapLater() { MarkTapTime(TapClockNow() - 500); }

    FakeKanzo kanzo;
    TLocalImages images;
    QObject nodes;
    FakePage page;
};

} // namespace orvixtest
