/*
 * Keeps a list of camera views and lays them out singly, two by two or one after the other, inside
 * the frame or on the full-screen host. Changes of options, count, selection, size, sequence step
 * or full-screen state end in makeLayout, which picks the parent and area and hands them to
 * makeLayoutWH to hide, place and mask the views. The state fields only record what is wanted, so
 * a new state change has to be followed by makeLayout to be seen. Camera numbers count from 1,
 * while the list counts from 0.
 */
#include "views/TCameraFrame.h"

#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "views/TCameraView.h"
#include "widgets/FullScreenViews.h"
#include "widgets/oDesign.h"

#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <cmath>

namespace {

constexpr int designOneRadius = 21;
constexpr int classicInset = 10;
constexpr int fullScreenInset = 10;

} // namespace

TCameraFrame::TCameraFrame(QWidget *parent)
    : QWidget(parent)
{
    const int scheme = getDesignScheme();
    designOne = getDesign() == 1;
    roundedcorners = designOne && scheme != 5 && scheme != 6 ? designOneRadius : 0;
    cams.append(new TCameraView(this, this));
    sti = new QTimer(this);
    sti->setInterval(sequenceStartMs);
    connect(sti, &QTimer::timeout, this, &TCameraFrame::seqTimer);
    // The timer runs in every layout, but seqTimer does nothing outside the sequence.
    sti->start();
}

TCameraFrame::~TCameraFrame()
{
    if (fulls)
        leaveFullScreen(this);
    // Views on the full-screen host are not our children then; they go with us all the same.
    qDeleteAll(cams);
}

void TCameraFrame::setExtra(const QString &options)
{
    // Back to single first, so that a text naming no layout gives the single one; the option
    // reader calls setQuadLayout or setSequenceLayout when it meets such an item.
    m_viewType = Single;
    const CameraOptionStatus status = applyCameraOptions(options, *this);
    // Only the part before the first equals sign is logged, so an item such as a=b leaves just a
    // in the log and its value stays out.
    if (!status.ok)
        Log(QStringLiteral("Camera options: the text ends at an unreadable item (%1)")
                .arg(status.badItem.section(QLatin1Char('='), 0, 0)));
    // The options were written straight into the views' settings through cameraSettings; the
    // decoders and timers take them up only here.
    for (TCameraView *view : std::as_const(cams))
        view->applySettings();
    makeLayout();
}

CameraSettings *TCameraFrame::cameraSettings(int n)
{
    TCameraView *view = getCamera(n);
    return view ? &view->settings() : nullptr;
}

void TCameraFrame::setQuadLayout()
{
    m_viewType = Quad;
}

void TCameraFrame::setSequenceLayout(double seconds)
{
    m_viewType = Sequence;
    m_seqTime = seconds;
}

void TCameraFrame::allowSelect()
{
    setAllowSelect(true);
}

void TCameraFrame::setCameraCount(int n)
{
    n = std::clamp(n, 1, maxCameraViews);
    if (n == cameraCount())
        return;
    // Views are added and removed at the end of the list, so the remaining ones keep their
    // numbers.
    while (cams.size() < n)
        cams.append(new TCameraView(this, this));
    while (cams.size() > n)
        delete cams.takeLast();
    // A number past the shortened list would index beyond its end in makeLayoutWH; -1 means no
    // selection.
    if (seqcamnr > n)
        seqcamnr = 1;
    if (selectedcam > n)
        selectedcam = -1;
    makeLayout();
}

TCameraView *TCameraFrame::getCamera(int n) const
{
    // A quad with fewer than four cameras asks for missing numbers; place accepts the nullptr and
    // leaves that quarter empty.
    return n >= 1 && n <= cams.size() ? cams.at(n - 1) : nullptr;
}

void TCameraFrame::doLayout()
{
    makeLayout();
}

void TCameraFrame::resizeEvent(QResizeEvent *)
{
    makeLayout();
}

void TCameraFrame::makeLayout()
{
    const QPointer<QWidget> host = baseState().fullScreenHost;
    // If the host window has gone, the views return to the frame even while fulls is set.
    if (fulls && host) {
        makeLayoutWH(host, fullScreenInset, fullScreenInset, host->width() - 2 * fullScreenInset,
                     host->height() - 2 * fullScreenInset);
    } else if (designOne) {
        makeLayoutWH(this, 0, 0, width(), height());
    } else {
        makeLayoutWH(this, classicInset, classicInset, width() - 2 * classicInset,
                     height() - 2 * classicInset);
    }
}

void TCameraFrame::place(TCameraView *view, QWidget *parent, const QRect &area)
{
    if (!view)
        return;
    // Changing the parent hides a widget, hence the show below, and is skipped when the parent
    // already fits.
    if (view->parentWidget() != parent)
        view->setParent(parent);
    view->setGeometry(area);
    view->show();
    view->raise();
    // Called explicitly because an unchanged size brings no resize event, though the settings may
    // have changed.
    view->doLayout();
}

void TCameraFrame::makeLayoutWH(QWidget *parent, int x, int y, int w, int h)
{
    // A frame narrower than its two insets gives a negative width: 15 - 20 = -5 becomes 0.
    w = qMax(0, w);
    h = qMax(0, h);
    const QRect whole(x, y, w, h);
    if (m_viewType == Quad && selectedcam > 0) {
        for (int i = 1; i <= qMin(4, cameraCount()); ++i) {
            if (i != selectedcam)
                cams.at(i - 1)->hide();
        }
        place(getCamera(selectedcam), parent, whole);
    } else if (m_viewType == Quad) {
        // The right and bottom cells take the odd pixel: a width of 101 splits into 50 and 51.
        const int a = w / 2, b = h / 2;
        place(getCamera(1), parent, QRect(x, y, a, b));
        place(getCamera(2), parent, QRect(x + a, y, w - a, b));
        place(getCamera(3), parent, QRect(x, y + b, a, h - b));
        place(getCamera(4), parent, QRect(x + a, y + b, w - a, h - b));
    } else if (m_viewType == Sequence) {
        for (int i = 1; i <= cameraCount(); ++i) {
            if (i != seqcamnr)
                cams.at(i - 1)->hide();
        }
        place(getCamera(seqcamnr), parent, whole);
    } else {
        place(getCamera(1), parent, whole);
    }
    // Views the layout does not use stay hidden (more views than a quad shows).
    const int used = m_viewType == Quad ? 4 : (m_viewType == Sequence ? cameraCount() : 1);
    for (int i = used + 1; i <= cameraCount(); ++i)
        cams.at(i - 1)->hide();
    roundCorners(whole);
}

// Rounded corners: each view is cut to the part of the frame's rounded rectangle it covers.
void TCameraFrame::roundCorners(const QRect &area)
{
    const bool rounded = roundedcorners >= 2 && !fulls;
    QPainterPath outline;
    if (rounded)
        outline.addRoundedRect(QRectF(area), roundedcorners, roundedcorners);
    for (TCameraView *view : std::as_const(cams)) {
        if (!rounded) {
            view->clearMask();
            continue;
        }
        // A mask is in the view's own coordinates, so a view at x = 100 needs the outline moved
        // 100 to the left.
        const QPainterPath own = outline.translated(-view->pos());
        view->setMask(QRegion(own.toFillPolygon().toPolygon()) & QRegion(view->rect()));
    }
}

void TCameraFrame::Connect()
{
    // Hidden views are connected too, since seqTimer only shows and hides views.
    for (TCameraView *view : std::as_const(cams))
        view->Connect();
}

void TCameraFrame::Disconnect()
{
    for (TCameraView *view : std::as_const(cams))
        view->Disconnect();
}

void TCameraFrame::didShow()
{
    for (TCameraView *view : std::as_const(cams))
        view->didShow();
}

void TCameraFrame::willHide()
{
    for (TCameraView *view : std::as_const(cams))
        view->willHide();
}

void TCameraFrame::pauseDemoVideo()
{
    for (TCameraView *view : std::as_const(cams))
        view->pauseDemoVideo();
}

void TCameraFrame::showDemoVideo()
{
    for (TCameraView *view : std::as_const(cams))
        view->showDemoVideo();
}

void TCameraFrame::setAllowSelect(bool allow)
{
    fallowSelect = allow;
    for (TCameraView *view : std::as_const(cams))
        view->setAllowSelect(allow);
}

void TCameraFrame::BeginSelect(TCameraView *view)
{
    const int index = int(cams.indexOf(view));
    if (index < 0)
        return;
    // Only the quad layout looks at the selection.
    selectedcam = index + 1;
    makeLayout();
}

void TCameraFrame::EndSelect()
{
    selectedcam = -1;
    makeLayout();
    update();
}

void TCameraFrame::seqTimer()
{
    if (m_viewType != Sequence)
        return;
    // The first tick comes after sequenceStartMs; from then on the configured time holds, 2.5
    // seconds being 2500 ms.
    sti->setInterval(int(std::lround(m_seqTime * 1000)));
    seqcamnr = seqcamnr >= cameraCount() ? 1 : seqcamnr + 1;
    makeLayout();
}

void TCameraFrame::MouseDblClick()
{
    if (!baseState().fullScreenHost) {
        makeLayout();
        return;
    }
    if (!fulls) {
        // The host may call back after the frame is destroyed, so the callback checks a guarded
        // pointer.
        const QPointer<TCameraFrame> self(this);
        if (enterFullScreen(this, [self] {
                if (self)
                    self->endFullScreen();
            }))
            fulls = true;
    } else {
        // Cleared before leaving, so that an endFullScreen arriving meanwhile does not toggle
        // again.
        fulls = false;
        leaveFullScreen(this);
    }
    makeLayout();
    update();
}

void TCameraFrame::endFullScreen()
{
    // MouseDblClick toggles, so without this check a close request in the normal state would enter
    // full screen.
    if (fulls)
        MouseDblClick();
}
