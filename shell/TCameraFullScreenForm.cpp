/*
 * Provides the black window, on top of all others, that hosts a view in full screen. The
 * constructor enters it in the shared base state as the host. The close button, Escape and leaving
 * the system's full-screen mode all lead to endFullScreenView. The remaining event handlers keep
 * the button in its corner and above whatever child the window is given.
 */
#include "shell/TCameraFullScreenForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "widgets/FullScreenViews.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

constexpr QSize designedSize(640, 503);
constexpr int buttonSide = 50;
constexpr int buttonTop = 24;
constexpr int buttonRight = 14;
constexpr int crossMargin = 12;

} // namespace

// A rounded square with a white cross; a click ends the full screen.
class TCameraFullScreenForm::CloseButton : public QWidget
{
public:
    explicit CloseButton(QWidget *parent)
        : QWidget(parent)
    {
        resize(buttonSide, buttonSide);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 60));
        p.drawRoundedRect(rect(), 10, 10);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
        // With a side of 50 and a margin of 12, the cross spans 12 to 38 in both directions.
        const QRectF cross =
            QRectF(rect()).adjusted(crossMargin, crossMargin, -crossMargin, -crossMargin);
        p.drawLine(cross.topLeft(), cross.bottomRight());
        p.drawLine(cross.topRight(), cross.bottomLeft());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release is delivered here even when the pointer has moved off, so sliding away
        // before letting go cancels the click.
        if (rect().contains(event->position().toPoint()))
            endFullScreenView();
    }
};

TCameraFullScreenForm::TCameraFullScreenForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
{
    Rectangle1 = new CloseButton(this);
    setWindowTitle(Translate(QStringLiteral("Camera")));
    resize(designedSize);
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    placeCloseButton();
    baseState().fullScreenHost = this;
}

TCameraFullScreenForm::~TCameraFullScreenForm()
{
    // The shared state outlives this window, so the view and the callback for ending it are
    // cleared here.
    BaseState &state = baseState();
    state.fullScreenView = nullptr;
    state.onEndFullScreen = nullptr;
}

void TCameraFullScreenForm::placeCloseButton()
{
    // At a width of 640 the button's left edge is at 640 - 14 - 50 = 576.
    Rectangle1->move(width() - buttonRight - buttonSide, buttonTop);
    Rectangle1->raise();
}

void TCameraFullScreenForm::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeCloseButton();
    // Checked on a resize as well as on a change of window state, whichever shows the new mode
    // first.
    followSystemFullScreen();
}

void TCameraFullScreenForm::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange)
        followSystemFullScreen();
}

// Leaving the system's full-screen mode with its own controls ends the view's full screen,
// as the close button does.
void TCameraFullScreenForm::followSystemFullScreen()
{
    const bool now = isFullScreen();
    // Only the change from full screen to not full screen counts. Resizing an ordinary window
    // finds both values false and ends nothing.
    if (lastFullScreen && !now)
        endFullScreenView();
    lastFullScreen = now;
}

void TCameraFullScreenForm::keyReleaseEvent(QKeyEvent *event)
{
    // Escape is used up here; other keys go on to the default handling.
    if (event->key() == Qt::Key_Escape) {
        endFullScreenView();
        return;
    }
    QWidget::keyReleaseEvent(event);
}

// The view's content never covers the close button.
void TCameraFullScreenForm::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    Rectangle1->raise();
}

void TCameraFullScreenForm::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    Rectangle1->raise();
}

void TCameraFullScreenForm::childEvent(QChildEvent *event)
{
    QWidget::childEvent(event);
    // A new child is stacked above its older siblings, so the button is raised again. Its own
    // added event arrives while it is still being constructed and Rectangle1 is not yet assigned,
    // hence the null test.
    if ((event->added() || event->polished()) && Rectangle1 && event->child() != Rectangle1)
        Rectangle1->raise();
}

QWidget *TCameraFullScreenForm::closeButton() const
{
    return Rectangle1;
}
