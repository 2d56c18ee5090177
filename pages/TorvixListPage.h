#pragma once

#include "core/DelayedCalls.h"
#include "pages/StatusIndex.h"
#include "widgets/IorvixPage.h"
#include "widgets/RowKinds.h"
#include "widgets/StatusLines.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QScrollArea>
#include <map>
#include <utility>
#include <vector>

class BackgroundPicture;
class TorvixBaseCell;
class TorvixPageComponent;
class TorvixPageController;

// The ordinary page view: a vertically scrolling column of cells, one per row of the page's
// sections in configuration order, over the page colour and an optional background
// picture. It hands the pushed "S" and "G" lines to its cells, refreshes, colours, shows and
// hides them. The page owns its cells.
//
// A page of more than eagerRowLimit rows builds a row's cell when the row comes near the
// visible area; until then the row keeps room of the height its kind's rows had so far, and
// the page remembers the last pushed line of each key, which a row built later takes in
// their order. Its cells are kept once built; those far from the visible area are parked out
// of the content (hidden, their room kept), so that drawing and layout pass them by.
//
// A page made while its layout builds the rows in view first (the window not shown yet)
// builds, whatever its size, only the rows its view shows once laid out, and no row while it
// is hidden; buildRemainingRows then builds the others as its size asks.
class TorvixListPage : public QScrollArea, public IorvixPage
{
    Q_OBJECT
public:
    static constexpr int firstLayoutDelayMs = 300;
    // Pages of more rows build their rows as they come into view.
    static constexpr int eagerRowLimit = 200;
    // Rows this far above and below the visible area are built with it.
    static constexpr int buildMarginPx = 800;

    TorvixListPage(TorvixPageController *owner, TorvixPageComponent *page);
    ~TorvixListPage() override;

    QPointer<TorvixPageComponent> pc;
    QList<TorvixBaseCell *> cells; // the built ones, in display order
    BackgroundPicture *BGimage = nullptr;
    int bgImageMode = 0;
    QRgb FfgColor = 0;
    QRgb FbgColor = 0xFF000000;
    QRgb FspColor = 0;
    int pageIconColor = 0;
    TTaskDelayed delayedtask; // the first layout, 300 ms after creation
    QPointer<TorvixPageController> xOwner;
    const RowKinds rowKinds; // its stack's
    bool dodi = false;       // the delayed first layout has run

    // The cell of one row: the cell class of its kind with that kind's own steps, then the
    // row's options.
    TorvixBaseCell *CreateListCell(TorvixPageComponent *component, bool prevHasShadow);
    void DelayedInit();
    // The rows of the page's sections, built or not.
    qsizetype rowCount() const { return qsizetype(m_pageRows.size()); }
    TorvixPageComponent *rowComponent(qsizetype index) const
    {
        return m_pageRows.at(std::size_t(index)).component;
    }
    // The cell of row index, built now when it was not yet.
    TorvixBaseCell *rowCell(qsizetype index);
    // Ends building only the rows in view: a page of up to eagerRowLimit rows builds all
    // its rows, a larger one those near its view.
    void buildRemainingRows();

    // IorvixPage
    void setPageFGColor(QRgb color) override;
    void setPageBGColor(QRgb color) override;
    void setPageSPColor(QRgb color) override;
    QRgb getPageFGColor() const override { return FfgColor; }
    QRgb getPageBGColor() const override { return FbgColor; }
    QRgb getPageSPColor() const override { return FspColor; }
    void iconsVisibilityUpdate() override;
    void RebuildPage() override;
    void doLayout(QObject *sender) override;
    void doLayoutFR() override;
    void doLayoutFR2() override;
    void doLayoutE(QObject *sender, bool repaint) override;
    void GotoPage(TorvixPageComponent *component) override;
    void GoneToPage(TorvixPageComponent *page) override;
    void Confirm(const QObject *context, const QString &msg,
                 std::function<void(bool)> answered) override;
    void setBGimage(const QImage &bitmap, int mode) override;
    void DoResize(QObject *sender) override;
    void DoRealign() override;
    void processStatusData(const QString &text) override;
    void RefreshValues() override;
    void RefreshImages() override;
    void HideWebsites() override;
    void ShowWebsites() override;
    void pauseDemoVideo() override;
    void showDemoVideo() override;
    void willShow() override;
    void willHide() override;
    void didShow() override;
    void userActive() override {}
    void removeAllSenders() override;
    bool isVis() override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // Bulk changes to the rows realign them once, when the bracket closes.
    class UpdateBracket;
    // The room of a row not in the content: not built yet, or parked.
    class RowSpace;

    // A row of the page's sections: its cell once built; its room while it is not built or
    // its cell is parked.
    struct PageRow
    {
        TorvixPageComponent *component;
        bool prevHasShadow;
        int layoutIndex; // its place in the rows' docking
        TorvixBaseCell *cell = nullptr;
        RowSpace *space = nullptr;
    };
    // The last pushed "S" or "G" line of a key, numbered in the order of arrival.
    struct LateLine
    {
        quint64 order;
        StatusLine line;
    };

    void ViewPortPositionChange();
    void addCell(TorvixBaseCell *cell);
    void addRow(TorvixPageComponent *component, bool shadow, bool build);
    void buildRow(PageRow &row);
    // A row of that kind was built this high, margins included.
    void learnKindHeight(const QString &kind, int height);
    // Builds the rows not yet built that lie in or near the visible area.
    void buildRowsInView();
    QList<qsizetype> rowsDueInView();
    // The rows from the first to the one past the last whose room lies in or near the
    // visible area, as last laid out.
    std::pair<qsizetype, qsizetype> rowsNearView() const;
    // What a scroll changes: the rows near the view and the background picture.
    void layOutRowsNearView();
    // Brings the built rows near the view into the content and parks the others there;
    // the cells brought back.
    QList<TorvixBaseCell *> showRowsNear(qsizetype first, qsizetype end);
    void parkRow(PageRow &row);
    void unparkRow(PageRow &row);
    // A row shown, or its room kept, when its component is visible.
    void showRow(const PageRow &row);
    void listBuiltCells();
    void takeLateLines(TorvixBaseCell *cell);
    void markOpenedPage(TorvixBaseCell *cell) const;
    void removeCells();
    void placeBackground();
    void buildStatusIndex();
    // The rows' own calls, on a copy of the list.
    template <typename F> void forCells(F call) const
    {
        const QList<TorvixBaseCell *> rows = cells;
        for (TorvixBaseCell *cell : rows)
            call(cell);
    }

    QWidget *m_rows; // the scrolling content: rows docked at the top, and the picture
    // Who takes which pushed status line; built again after the rows changed.
    StatusIndex m_statusIndex;
    bool m_statusIndexStale = true;
    std::vector<PageRow> m_pageRows;
    qsizetype m_leadingCells = 0; // cells before the rows (the top spacer of design one)
    qsizetype m_unbuilt = 0;
    // Room of an unbuilt row by kind: the height with margins of the last row of that kind
    // built (a node-based map: rooms point at their entry).
    std::map<QString, int> m_kindHeights;
    QHash<QString, LateLine> m_lateStatus;
    QHash<QString, LateLine> m_lateGroups;
    quint64 m_lateLines = 0;
    QPointer<TorvixPageComponent> m_openedPage; // the page last opened in the other frame
    bool m_valuesRefreshed = false;
    // The row away from the view that a large page's next refresh reads first.
    qsizetype m_nextFarRow = 0;
    quint64 m_rowsMade = 0; // counts the times the rows were made anew
    bool m_buildingRows = false;
    // Only the rows in view are built until buildRemainingRows (no margin around the view).
    bool m_inViewFirst = false;
    // On a large page: the rows from the first to the one past the last that may be in the
    // content, the built rows around them parked.
    qsizetype m_shownFirst = 0;
    qsizetype m_shownEnd = 0;
    // A layout of the rows was asked for while the page was hidden: the next scroll lays out
    // the rows near the view.
    bool m_layoutMissed = false;
};
