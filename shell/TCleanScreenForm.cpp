/*
 * Covers the screen with a frameless top-most window and runs a countdown on it. Showing the
 * window clears the tap count, restarts the elapsed clock and starts the tick timer; hiding it
 * stops the timer, so nothing ticks while it is out of sight. Ticks and circle taps both end in
 * updateScreen, which works out bar, countdown and colours from the elapsed time alone, so a late
 * tick shifts nothing. Time running out, a finished tap sequence and Escape close the window
 * through doHide.
 */
#include "shell/TCleanScreenForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "shell/CleanScreenPolicy.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>

namespace {

constexpr int circleSize = 73;
constexpr int circleMargin = 40;
constexpr QRgb grey = 0xffa0a0a0;
constexpr QRgb blue = 0xff147efb;

// A numbered circle that reports taps; its digit does not take the mouse.
class TapCircle : public QWidget
{
public:
    // The callback must not be empty: a press calls it without a test, unlike the one of
    // CloseCross.
    TapCircle(int number, QWidget *parent, std::function<void()> tapped)
        : QWidget(parent)
        , m_number(number)
        , m_tapped(std::move(tapped))
    {
        resize(circleSize, circleSize);
        setCursor(Qt::PointingHandCursor);
    }
    void setColor(QRgb color)
    {
        // updateScreen sets the colour of all four circles on each tick; without this test they
        // would be repainted each time.
        if (color == m_color)
            return;
        m_color = color;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(m_color));
        // One pixel in from each side, 71 of the 73, so that the smoothed edge is not cut off.
        painter.drawEllipse(rect().adjusted(1, 1, -1, -1));
        QFont font = painter.font();
        font.setPointSize(24);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(rect(), Qt::AlignCenter, QString::number(m_number));
    }
    void mousePressEvent(QMouseEvent *event) override
    {
        // An accepted press ends here and is not passed on to the form below.
        event->accept();
        m_tapped();
    }

private:
    int m_number;
    std::function<void()> m_tapped;
    QRgb m_color = grey;
};

// The close button: a rounded square with a cross.
class CloseCross : public QWidget
{
public:
    using QWidget::QWidget;
    std::function<void()> clicked;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(80, 80, 80, 180));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(rect(), 10, 10);
        painter.setPen(QPen(Qt::white, 3));
        // On the 50 pixel button this leaves a cross of about 26 pixels.
        const QRect inner = rect().adjusted(12, 12, -12, -12);
        painter.drawLine(inner.topLeft(), inner.bottomRight());
        painter.drawLine(inner.topRight(), inner.bottomLeft());
    }
    void mousePressEvent(QMouseEvent *) override
    {
        if (clicked)
            clicked();
    }
};

} // namespace

// Qt::Window makes this a window of its own even when it has a parent.
TCleanScreenForm::TCleanScreenForm(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_progress(new QProgressBar(this))
    , m_message(new QLabel(this))
    , m_countdown(new QLabel(this))
{
    setWindowTitle(QStringLiteral("orvix"));
    setAutoFillBackground(true);
    resize(640, 503);
    // The number is captured by value, so circle 3 reports 3 although it is kept at index 2.
    for (int nr = 1; nr <= 4; ++nr)
        m_circles[std::size_t(nr - 1)] = new TapCircle(nr, this, [this, nr] { CircleClick(nr); });
    auto *cross = new CloseCross(this);
    cross->resize(50, 50);
    cross->clicked = [this] { doHide(); };
    m_closeButton = cross;
    m_progress->setRange(0, 100);
    m_progress->setTextVisible(false);
    m_progress->setFixedHeight(19);
    m_progress->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #808080; border-radius: 9px; background: #303030; }"
        "QProgressBar::chunk { background: #147efb; border-radius: 8px; }"));
    QFont font = m_message->font();
    font.setPointSize(30);
    m_message->setFont(font);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    font.setPointSize(20);
    m_countdown->setFont(font);
    m_countdown->setAlignment(Qt::AlignCenter);
    m_countdown->setText(QStringLiteral("60"));
    m_timer.setInterval(cleanScreenTickMs);
    connect(&m_timer, &ClockTimer::timeout, this, &TCleanScreenForm::updateScreen);
}

void TCleanScreenForm::ShowCleanScreen()
{
    // The geometry is set before showing: with the plain show() below it is what makes the window
    // cover the screen.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        setGeometry(screen->geometry());
    const BaseState &base = baseState();
    if (base.kioskMode || base.fullScreenMode) {
        show();
        raise();
    } else {
        showFullScreen();
    }
    activateWindow();
}

void TCleanScreenForm::showEvent(QShowEvent *event)
{
    // What a former showing left is reset before updateScreen reads it; an old start time could
    // count as run out and close the window at once.
    m_bt = 0;
    m_shownAt.start();
    m_timer.start();
    m_message->setText(Translate(QStringLiteral("ScreenCleanText")));
    m_closeButton->hide();
    updateScreen();
    QWidget::showEvent(event);
}

void TCleanScreenForm::hideEvent(QHideEvent *event)
{
    m_timer.stop();
    QWidget::hideEvent(event);
}

void TCleanScreenForm::resizeEvent(QResizeEvent *event)
{
    layoutControls();
    QWidget::resizeEvent(event);
}

void TCleanScreenForm::layoutControls()
{
    const int w = width();
    const int h = height();
    // The distance from the right or bottom edge to a circle's near corner: on a 1920 by 1080
    // screen far is 113, so circle 2 goes to 1807, 967.
    const int far = circleMargin + circleSize;
    circle(1)->move(circleMargin, circleMargin);
    circle(2)->move(w - far, h - far);
    circle(3)->move(w - far, circleMargin);
    circle(4)->move(circleMargin, h - far);
    m_closeButton->move(w - 64, 24);
    const int barWidth = std::max(w / 2, 100);
    m_progress->setGeometry((w - barWidth) / 2, (h - 19) / 2, barWidth, 19);
    // At least 400 pixels where there is room, but kept out of the circles' columns: a window 500
    // wide leaves 500 - 226 = 274.
    const int textWidth = std::min(std::max(400, w / 2), w - 2 * far);
    m_message->setGeometry((w - textWidth) / 2, (h - 140) / 2 - 50, textWidth, 100);
    // With a height of 1080 the message ends at 520, the bar runs from 530 to 549 and the
    // countdown starts at 550.
    m_countdown->setGeometry((w - 200) / 2, 70 + (h - 70) / 2 - 25, 200, 50);
}

void TCleanScreenForm::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape)
        doHide();
    else
        QWidget::keyReleaseEvent(event);
}

void TCleanScreenForm::CircleClick(int circleNr)
{
    // m_bt is how far the tap order has come: updateScreen draws circles 1 to m_bt in blue.
    m_bt = cleanScreenSequence(m_bt, circleNr);
    updateScreen();
    if (m_bt == 4)
        doHide();
}

void TCleanScreenForm::doHide()
{
    // A second call changes nothing, as when time runs out on the fourth tap: updateScreen closes
    // first, then CircleClick does.
    m_timer.stop();
    hide();
}

void TCleanScreenForm::updateScreen()
{
    for (int nr = 1; nr <= 4; ++nr)
        static_cast<TapCircle *>(circle(nr))->setColor(nr <= m_bt ? blue : grey);
    // The clock is not valid before the first showing; a tap that early counts as time 0.
    const CleanScreenFrame frame = cleanScreenFrame(m_shownAt.isValid() ? m_shownAt.elapsed() : 0);
    if (frame.close) {
        doHide();
        return;
    }
    m_progress->setValue(frame.progress);
    m_countdown->setText(QString::number(frame.secondsLeft));
    m_white = frame.white;
    // This colour fills the window because the constructor turned on autoFillBackground.
    QPalette colours = palette();
    colours.setColor(QPalette::Window, m_white ? Qt::white : Qt::black);
    setPalette(colours);
    const QString text =
        m_white ? QStringLiteral("color: black;") : QStringLiteral("color: white;");
    m_message->setStyleSheet(text);
    m_countdown->setStyleSheet(text);
}
