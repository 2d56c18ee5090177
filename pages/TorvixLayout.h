#pragma once

#include "widgets/ITopFrameHost.h"
#include "widgets/RowKinds.h"

#include "core/ProgramClock.h"
#include "pages/StatusQueue.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class IAlertBox;
class TorvixFrame;
class TorvixPageComponent;
class TorvixPages;

// The root of the view tree: the panel of the main window's page area that holds the
// account's frame tree (whose page frames hold the page stacks), the alert box and a
// top panel for full-screen views. Pushed status text, the periodic value refresh and
// every page opening enter the view tree here.
//
// The controller builds it inside the main window's page area from the account's frame tree
// and page tree, and frees it before building the next one. It fills the page area.
class TorvixLayout : public QWidget, public ITopFrameHost
{
    Q_OBJECT
public:
    static constexpr int refreshIntervalMs = 3000;

    // Which rows of its pages a layout builds while it is made. The window's first showing
    // waits for every row built before it: then only the rows it will show are, and
    // buildRemainingRows builds the others once it shows.
    enum class RowBuilding { AllRows, RowsInViewFirst };

    // frameTree is taken over (nullptr: no frames); mainPage, the root of the page tree,
    // stays the controller's. The pages make their rows' cells by the row kinds given.
    TorvixLayout(QWidget *owner, RowKinds kinds, TorvixFrame *frameTree,
                 TorvixPageComponent *mainPage, RowBuilding building = RowBuilding::AllRows);
    ~TorvixLayout() override;

    TorvixFrame *frame = nullptr;
    QWidget *FGpanel = nullptr; // top panel for full-screen views, hidden until getTopFrame
    QWidget *alertframe = nullptr;
    QPointer<QWidget> xOwner;
    int snapshotfailedcount = 0;
    int lastsnapshotcam = 0;
    int lastsnapid = -1; // -1: the alert shown has no snapshot
    ClockTimer refreshtimer;
    QPointer<QWidget> currentFSframe;
    QPointer<TorvixPages> currentFSpage;
    QPointer<TorvixPageComponent> MainPageComponent;
    const RowKinds rowKinds;

    // Takes over the alert box, a widget that implements IAlertBox (the layout makes a
    // TorvixAlertFrame), and keeps it hidden until an alert shows.
    void setAlertBox(QWidget *box);

    void doLayout();
    void doLayoutE();
    void pauseDemoVideo();
    void showDemoVideo();
    // The application closes: every shown page hides.
    void appWillClose();
    // Before a dialog covers the page area.
    void HideWebsites();
    void ShowWebsites();
    // ITopFrameHost
    QWidget *getTopFrame() override;
    void hideTopFrame() override;

    // The page a page frame's stack opens with: the frame's own page, so that the start
    // builds no page only to replace it (the first row of the first section where the
    // profile lacks it).
    TorvixPageComponent *getPageComponent(int pageNr);
    // Every page opening ends here: asks for the page's PIN, then chooses the frame. A page
    // with a PIN opens once the user entered it, when page and stack are still there.
    // stack is the page stack that asks (nullptr: none), targetFrameId the frame to open
    // the page in (-1 the asking stack, -2 the base frame).
    void GotoPage(TorvixPages *stack, TorvixPageComponent *page, int targetFrameId);
    // Opens the last page of a path from TorvixPageComponent::findPage.
    void gotoPages(const QList<TorvixPageComponent *> &path);
    // Every page frame back to its start page (after inactivity); not in a demo.
    void returnToPage();
    void processAlert(int alertId, int number, const QString &text, int snapid, int device);
    void getSnapShotDelayed();
    // Asks for the snapshot of the alert shown (lastsnapid) from that camera.
    void askSnapshot(int camera);
    // A page stack takes the whole layout (on) or goes back to its frame (off). True when it
    // left other visible frames behind.
    bool setPreferFullView(TorvixPages *stack, bool on);

    // What the main window hands the tree from the controller.
    // Queues the lines (StatusQueue: a newer line of a key takes the place of one still
    // waiting) and hands them on in slices, the first at once: the configured number of lines
    // at a time until a slice has taken its configured time (pages/statusSliceLines,
    // pages/statusSliceMs), then a turn of the event loop before the next, so that the window
    // answers while a poll of thousands of lines is handed on. Each slice handles its alert
    // lines, then hands the slice down the frame tree. A malformed alert line is logged and
    // skipped.
    void processStatusData(const QString &text);
    // Whether pushed lines still wait for their slice.
    bool statusWaiting() const { return !m_statusWaiting.isEmpty(); }
    // One status batch for every page of every page stack, while connected or in a demo. A
    // refresh whose batch the gateway has not answered yet (nor failed) is not asked again on
    // top of itself: a tick meanwhile does nothing.
    void RefreshValues();
    void RefreshImages();
    void GotoPageNr(int pageNr);
    void iconsVisibilityUpdate();
    // Whether the page tree it shows has any page.
    bool hasPages() const;
    // Whether pages made now build only the rows in their view (RowsInViewFirst, until
    // buildRemainingRows).
    bool buildsRowsInViewFirst() const { return m_rowsInViewFirst; }
    // Every page builds the rows it left for later; pages made from now on build all theirs.
    void buildRemainingRows();
    // An alert box is on screen: warnings about other things keep out of its way.
    bool alertShowing() const;
    void resetVisEnToAppOpen();

    // The alert's snapshot from the gateway, or its failure.
    void snapshotsucces(int snapid, const QByteArray &data);
    void snapshotfailed(int snapid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void openPage(TorvixPages *stack, TorvixPageComponent *page, int targetFrameId);
    void handOnStatusSlice();
    void handOnStatus(const QString &text);
    IAlertBox *alertBox() const;
    void putFullViewBack();

    bool m_rowsInViewFirst = false;
    bool m_refreshing = false; // the last refresh's batch is not answered yet
    StatusQueue m_statusWaiting;
    ClockTimer m_statusSlices; // the next slice of the lines waiting
    bool m_handingOnStatus = false;
};
