/*
 * Takes in what the controller and the user send to the screen (status text, refresh ticks,
 * alerts, page openings) and passes it down one frame tree. Status text is queued and leaves in
 * slices; alert lines in a slice are acted on first, and their pages open the same way as other
 * pages do. Two kinds of guard recur: calls that can end in a new configuration check a QPointer
 * before touching the layout again, and snapshot answers count only while their id equals
 * lastsnapid. At most one page stack at a time is lifted out of its frame to fill the layout,
 * which doLayout and the destructor both take into account.
 */
#include "pages/TorvixLayout.h"

#include "core/AlertSound.h"
#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/OrvixConfig.h"
#include "core/OrvixLog.h"
#include "core/OutsidePrograms.h"
#include "core/PictureDecode.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"
#include "pages/AlertLines.h"
#include "pages/IAlertBox.h"
#include "pages/TorvixAlertFrame.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPages.h"
#include "widgets/FullScreenViews.h"
#include "widgets/StatusLines.h"
#include "widgets/TLocalImages.h"

#include <QEvent>
#include <QImage>
#include <QPalette>
#include <utility>

namespace {

constexpr int snapshotDelayMs = 200;
constexpr int layoutPageDepth = 20;
constexpr int numberPageDepth = 15;

} // namespace

// The frame tree is attached before anything asks it for a page stack, since page frames get their
// stacks in setLayout. The alert box and then the top panel are made after it, because later
// siblings lie above earlier ones in Qt. m_rowsInViewFirst is set before the pages are made, as
// each list page reads it while it is constructed.
TorvixLayout::TorvixLayout(QWidget *owner, RowKinds kinds, TorvixFrame *frameTree,
                           TorvixPageComponent *mainPage, RowBuilding building)
    : QWidget(owner)
    , frame(frameTree)
    , xOwner(owner)
    , MainPageComponent(mainPage)
    , rowKinds(kinds)
    , m_rowsInViewFirst(building == RowBuilding::RowsInViewFirst)
{
    // Fills the main window's page area, as the area resizes.
    if (owner) {
        owner->installEventFilter(this);
        setGeometry(owner->rect());
    }
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    refreshtimer.setInterval(refreshIntervalMs);
    connect(&refreshtimer, &ClockTimer::timeout, this, &TorvixLayout::RefreshValues);
    refreshtimer.start();
    m_statusSlices.setSingleShot(true);
    connect(&m_statusSlices, &ClockTimer::timeout, this, &TorvixLayout::handOnStatusSlice);

    if (frame) {
        frame->setLayout(this, this);
        frame->setGeometry(rect());
        if (IKanzo *kanzo = Kanzo()) {
            TorvixPages *first = frame->findFirstPages();
            kanzo->setStatusIconHeader(first ? first->getStatusIconHeader() : nullptr);
        }
        frame->InitPages();
    }
    setAlertBox(new TorvixAlertFrame(this));
    FGpanel = new QWidget(this);
    FGpanel->hide();
}

// The parts are deleted here rather than left to QWidget, which frees child widgets only after the
// members of this class are gone; pages still see a whole layout while they go. The senders and
// the status icon header are cleared last, when no page is left.
TorvixLayout::~TorvixLayout()
{
    refreshtimer.stop();
    delete FGpanel;
    delete alertframe;
    delete currentFSpage.data(); // a stack in full view has left its frame
    delete frame;
    if (IKanzo *kanzo = Kanzo()) {
        kanzo->RemoveAllSenders(nullptr);
        kanzo->setStatusIconHeader(nullptr);
    }
}

// The layout owns one box at a time, so the former one is freed first. With nullptr no box
// remains, alertBox() gives nullptr and alerts then run without showing a message.
void TorvixLayout::setAlertBox(QWidget *box)
{
    delete alertframe;
    alertframe = box;
    if (!box)
        return;
    box->setParent(this);
    box->setGeometry(rect());
    box->hide();
}

void TorvixLayout::buildRemainingRows()
{
    // The flag is cleared before the pages are visited, so a second call finds it false and does
    // nothing.
    if (!std::exchange(m_rowsInViewFirst, false))
        return;
    for (TorvixListPage *page : findChildren<TorvixListPage *>())
        page->buildRemainingRows();
}

IAlertBox *TorvixLayout::alertBox() const
{
    // A cast across from QWidget to the interface; it gives nullptr both without a box and for a
    // widget that does not implement IAlertBox.
    return dynamic_cast<IAlertBox *>(alertframe);
}

bool TorvixLayout::eventFilter(QObject *watched, QEvent *event)
{
    // Qt sends the resize event after the parent has its new size, so rect() is already the new
    // one. The event is only watched, not consumed: the parent still handles it itself.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, event);
}

void TorvixLayout::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    doLayout();
}

void TorvixLayout::doLayout()
{
    // Both panels are sized even while hidden, so that they fit as soon as they are shown.
    for (QWidget *panel : {FGpanel, alertframe}) {
        if (panel)
            panel->setGeometry(rect());
    }
    if (!frame)
        return;
    // With a stack in full view the frame tree is hidden and not laid out. It catches up in the
    // first doLayout after the stack has gone back, which is why the normal path below shows the
    // frame again.
    if (currentFSpage) {
        frame->hide();
        currentFSpage->setGeometry(rect());
        currentFSpage->doLayout();
        return;
    }
    frame->show();
    frame->setGeometry(rect());
    frame->doLayout(this);
}

void TorvixLayout::iconsVisibilityUpdate()
{
    if (frame)
        frame->iconsVisibilityUpdate();
}

void TorvixLayout::RefreshImages()
{
    if (frame)
        frame->RefreshImages();
}

void TorvixLayout::pauseDemoVideo()
{
    if (frame)
        frame->pauseDemoVideo();
}

void TorvixLayout::showDemoVideo()
{
    if (frame)
        frame->showDemoVideo();
}

void TorvixLayout::doLayoutE()
{
    if (frame)
        frame->doLayoutE();
}

void TorvixLayout::appWillClose()
{
    if (frame)
        frame->willHide();
}

void TorvixLayout::HideWebsites()
{
    if (!frame)
        return;
    frame->HideWebsites();
    frame->setFocus();
    frame->update();
}

void TorvixLayout::ShowWebsites()
{
    if (frame)
        frame->ShowWebsites();
}

QWidget *TorvixLayout::getTopFrame()
{
    FGpanel->show();
    // Raised at each call, because a stack put in full view or a replaced alert box may have come
    // to lie above the panel since.
    FGpanel->raise();
    return FGpanel;
}

void TorvixLayout::hideTopFrame()
{
    FGpanel->hide();
}

bool TorvixLayout::alertShowing() const
{
    // isHidden asks for the box's own state, so a box that was shown counts even while the main
    // window itself is not visible.
    return alertframe && !alertframe->isHidden();
}

bool TorvixLayout::hasPages() const
{
    return MainPageComponent != nullptr;
}

void TorvixLayout::resetVisEnToAppOpen()
{
    if (MainPageComponent)
        MainPageComponent->resetVisEnToAppOpen();
}

TorvixPageComponent *TorvixLayout::getPageComponent(int pageNr)
{
    if (!MainPageComponent)
        return nullptr;
    const QList<TorvixPageComponent *> path =
        MainPageComponent->findPage(pageNr, 0, layoutPageDepth);
    if (!path.isEmpty())
        return path.last();
    const TorvixPageComponent *section = MainPageComponent->getSection(0);
    return section ? section->getCell(0) : nullptr;
}

void TorvixLayout::GotoPage(TorvixPages *stack, TorvixPageComponent *page, int targetFrameId)
{
    if (!page)
        return;
    const QString pin = page->getPIN();
    if (pin.isEmpty()) {
        openPage(stack, page, targetFrameId);
        return;
    }
    // A profile reload may take the page or the stack while the PIN is asked for.
    AskAuthentication(this, pin,
                      [this, asking = QPointer<TorvixPages>(stack), hadStack = stack != nullptr,
                       wanted = QPointer<TorvixPageComponent>(page), targetFrameId](bool passed) {
                          if (passed && wanted && (asking || !hadStack))
                              openPage(asking, wanted, targetFrameId);
                      });
}

// Chooses in this order: the target frame if it exists and is not hidden, the asking stack, the
// first visible frame. So a page meant for a hidden frame opens on top of the asking stack, and
// with neither stack nor visible frame nothing happens. An id of -1 skips the search for a target.
void TorvixLayout::openPage(TorvixPages *stack, TorvixPageComponent *page, int targetFrameId)
{
    TorvixFrame *target =
        frame && targetFrameId != -1 ? frame->getFrameById(targetFrameId) : nullptr;
    if (target && !target->isHidden()) {
        target->gotoPage(page, stack);
        // The page opened by way of the target frame, so the asking stack is told of it
        // separately.
        if (stack)
            stack->GoneToPage(page);
    } else if (stack) {
        stack->PushPage(page, false);
    } else if (TorvixFrame *first = frame ? frame->getFirstVisibleFrame() : nullptr) {
        first->gotoPage(page, nullptr);
    }
}

void TorvixLayout::gotoPages(const QList<TorvixPageComponent *> &path)
{
    if (!path.isEmpty())
        GotoPage(nullptr, path.last(), -2);
}

void TorvixLayout::GotoPageNr(int pageNr)
{
    if (MainPageComponent)
        gotoPages(MainPageComponent->findPage(pageNr, 0, numberPageDepth));
}

void TorvixLayout::returnToPage()
{
    const IKanzo *kanzo = Kanzo();
    if (kanzo && kanzo->demoNumber() != 0)
        return;
    if (frame)
        frame->InitPages();
}

void TorvixLayout::processStatusData(const QString &text)
{
    m_statusWaiting.append(text);
    handOnStatusSlice();
}

// Runs at least one portion, then goes on until the queue is empty or the time is used up. With
// statusSliceLines at 100 and 250 lines waiting, it hands on 100, 100 and 50 if time allows; if
// the time is up after the first 100, the timer continues with the other 150 in a later turn of
// the event loop.
void TorvixLayout::handOnStatusSlice()
{
    // A receiver that makes more lines arrive meanwhile leaves them to the slice under way.
    if (m_handingOnStatus)
        return;
    const QPointer<TorvixLayout> self(this);
    const OrvixConfig &config = OrvixConfig::get();
    const qint64 start = programClock().steadyMs();
    m_handingOnStatus = true;
    do {
        handOnStatus(m_statusWaiting.take(config.statusSliceLines));
        // Leaves before the flag or the queue is touched: both belong to the freed layout.
        if (!self) // a new configuration replaced the tree
            return;
    } while (!m_statusWaiting.isEmpty() &&
             programClock().steadyMs() - start < config.statusSliceMs);
    m_handingOnStatus = false;
    if (!m_statusWaiting.isEmpty())
        m_statusSlices.start(0);
}

void TorvixLayout::handOnStatus(const QString &text)
{
    const QPointer<TorvixLayout> self(this);
    ForEachStatusLine(text, [this, &self](QStringView line) {
        // self is tested for each line, because an alert earlier in the same text may have led to
        // the layout being freed; the remaining lines are then passed over.
        if (!self || line.size() < 2 || line.at(0) != QLatin1Char('A'))
            return;
        const ParsedAlertLine parsed = ParseAlertLine(line.toString());
        if (parsed.kind == ParsedAlertLine::Malformed)
            Log(QStringLiteral("Layout: alert line skipped, a number field is not a number: ") +
                line.toString());
        if (parsed.kind != ParsedAlertLine::Alert)
            return;
        const AlertLine &alert = parsed.alert;
        processAlert(alert.alertId, alert.number, alert.text, alert.snapshotId, alert.device);
    });
    // An alert's page may have asked for a PIN, and a new configuration may have replaced
    // the layout meanwhile.
    if (self && frame)
        frame->processStatusData(text);
}

// Prepares the snapshot, decides whether the alert may show, then wakes, sounds, shows and opens
// the page, in that order. An alert id without a definition is dropped before any state changes.
void TorvixLayout::processAlert(int alertId, int number, const QString &text, int snapid,
                                int device)
{
    Q_UNUSED(number);
    IKanzo *kanzo = Kanzo();
    TorvixAlerts *alerts = kanzo ? kanzo->alertDefinitions() : nullptr;
    TorvixAlert *definition = alerts ? alerts->FindAlert(alertId) : nullptr;
    if (!definition)
        return;
    if (snapid > 0) {
        lastsnapid = snapid;
        snapshotfailedcount = 0;
        lastsnapshotcam = device;
        // Not cancellable: opening the alert's page cancels the pending calls of the pages,
        // and the alert box would wait for this picture for ever.
        RunDelayedMethod(
            this, [this] { getSnapShotDelayed(); }, snapshotDelayMs, false);
    } else {
        // No answer still under way for an earlier alert matches -1, so a late picture cannot land
        // in the box of an alert that has none.
        lastsnapid = -1;
    }
    // One reading of the clock serves the hold-back check, the message and lastDone, so the three
    // agree.
    const QDateTime now = programClock().now();
    if (AlertHeldBack(*definition, now))
        return;
    RunWakeupHelper();
    BringAppToFront();
    const AlertShowing showing =
        PlanAlertShowing(ExpandAlertMessage(definition->Message, text, now), lastsnapid != -1);
    endFullScreenView(); // so that the alert is seen
    if (showing.playSound)
        PlayAlertSound(definition->Sound);
    TorvixPageComponent *target = nullptr;
    if (definition->gotoPage >= 0 && MainPageComponent) {
        // A negative gotoPage means no page. A number the page tree lacks gives an empty path, and
        // the alert then shows without opening anything.
        const QList<TorvixPageComponent *> path =
            MainPageComponent->findPage(definition->gotoPage, 0, layoutPageDepth);
        target = path.isEmpty() ? nullptr : path.last();
    }
    if (IAlertBox *box = alertBox()) {
        if (showing.box == AlertShowing::Box::MessageWithPicture)
            box->ShowMessageWI(showing.message);
        else if (showing.box == AlertShowing::Box::Message)
            box->ShowMessage(showing.message);
    }
    if (IMainWindow *window = MainWindow())
        window->alertShown();
    // Stored before the page opens: asking for its PIN may outlast this layout, so nothing after
    // GotoPage touches the layout or the definition.
    definition->lastDone = now;
    if (target)
        GotoPage(nullptr, target, -2);
}

void TorvixLayout::getSnapShotDelayed()
{
    // The camera and the id are read when the delay ends, not when the alert came. If an alert
    // with snapshot 8 follows one with snapshot 7 within the 200 ms, the earlier call already asks
    // for 8.
    askSnapshot(lastsnapshotcam);
}

void TorvixLayout::askSnapshot(int camera)
{
    IKanzo *kanzo = Kanzo();
    if (!kanzo)
        return;
    // The id is copied for the answer, since lastsnapid may belong to another alert by the time it
    // arrives.
    const int snapid = lastsnapid;
    kanzo->getSnapShot(snapid, camera, {this, [this, snapid](std::optional<QByteArray> data) {
                                            if (data)
                                                snapshotsucces(snapid, *data);
                                            else
                                                snapshotfailed(snapid);
                                        }});
}

void TorvixLayout::snapshotsucces(int snapid, const QByteArray &data)
{
    if (snapid != lastsnapid)
        return;
    const QImage picture = decodePicture(data, OrvixConfig::get().snapshotLimitMB);
    // Data that does not decode to a picture counts as a failed snapshot and goes through the same
    // counting.
    if (picture.width() <= 0 || picture.height() <= 0) {
        snapshotfailed(snapid);
        return;
    }
    if (IAlertBox *box = alertBox())
        box->setImage(picture);
}

// The first failure only marks the picture as missing in the box; later ones ask again up to the
// limit. With snapshotRetries at 3, failures 2, 3 and 4 each ask again and failure 5 does not. The
// count starts anew with each alert that has a snapshot.
void TorvixLayout::snapshotfailed(int snapid)
{
    if (snapid != lastsnapid)
        return;
    ++snapshotfailedcount;
    if (snapshotfailedcount == 1) {
        if (IAlertBox *box = alertBox())
            box->setImageMissing();
        return;
    }
    // A gateway that keeps failing must not be asked for ever.
    if (snapshotfailedcount - 1 > OrvixConfig::get().snapshotRetries)
        return;
    askSnapshot(0);
}

void TorvixLayout::RefreshValues()
{
    IKanzo *kanzo = Kanzo();
    if (!kanzo || m_refreshing)
        return;
    kanzo->initMultiRequest();
    if (frame && (kanzo->isConnected() || kanzo->demoNumber() != 0))
        frame->RefreshValues();
    // Set before the callback is registered, and the callback before the batch is sent: an answer
    // that came at once would otherwise be missed or overwritten, and no later tick would refresh
    // again.
    m_refreshing = true;
    kanzo->whenBatchSettles({this, [this] { m_refreshing = false; }});
    kanzo->doMultiRequest();
}

bool TorvixLayout::setPreferFullView(TorvixPages *stack, bool on)
{
    if (!on) {
        if (!currentFSpage)
            return false;
        putFullViewBack();
        doLayout();
        return false;
    }
    // Also needed when this same stack is already in full view: its parent is then the layout, and
    // only after it has gone back does parentWidget() give the frame to remember.
    if (currentFSpage)
        putFullViewBack();
    const bool others = frame && frame->hasMultipleFrames();
    currentFSframe = stack->parentWidget();
    currentFSpage = stack;
    stack->setParent(this);
    // setParent hides a widget, so the stack has to be shown again.
    stack->show();
    stack->raise();
    doLayout();
    return others;
}

// Expects a stack in full view, which both branches of setPreferFullView check first. It does not
// lay anything out; the caller runs doLayout once the fields are in their new state.
void TorvixLayout::putFullViewBack()
{
    TorvixPages *stack = currentFSpage;
    if (auto *pageFrame = qobject_cast<TorvixFrame *>(currentFSframe)) {
        pageFrame->dockPageStack(stack);
    } else {
        stack->setParent(currentFSframe);
        stack->show();
    }
    currentFSpage = nullptr;
    currentFSframe = nullptr;
}
