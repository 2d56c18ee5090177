#pragma once

#include "core/DelayedCalls.h"
#include "pages/IorvixPage.h"
#include "pages/StatusIndex.h"

#include <QList>
#include <QPointer>
#include <QScrollArea>

class BackgroundPicture;
class TorvixBaseCell;
class TorvixPageComponent;
class TorvixPageController;

// The ordinary page view: a vertically scrolling column of cells, one per row of the page's
// sections in configuration order, over the page colour and an optional background
// picture. It hands the pushed "S" and "G" lines to its cells, refreshes, colours, shows and
// hides them. The page owns its cells.
class TorvixListPage : public QScrollArea, public IorvixPage
{
    Q_OBJECT
public:
    static constexpr int firstLayoutDelayMs = 300;

    TorvixListPage(TorvixPageController *owner, TorvixPageComponent *page);
    ~TorvixListPage() override;

    QPointer<TorvixPageComponent> pc;
    QList<TorvixBaseCell *> cells; // in display order
    BackgroundPicture *BGimage = nullptr;
    int bgImageMode = 0;
    QRgb FfgColor = 0;
    QRgb FbgColor = 0xFF000000;
    QRgb FspColor = 0;
    int pageIconColor = 0;
    TTaskDelayed delayedtask; // the first layout, 300 ms after creation
    QPointer<TorvixPageController> xOwner;
    bool dodi = false; // the delayed first layout has run

    // The cell of one row: the cell class of its kind with that kind's own steps, then the
    // row's options. Defined beside the table of kinds (ListCellFactory.cpp).
    TorvixBaseCell *CreateListCell(TorvixPageComponent *component, bool prevHasShadow);
    void DelayedInit();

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
    bool Confirm(QObject *Sender, const QString &msg) override;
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

    void ViewPortPositionChange();
    void addCell(TorvixBaseCell *cell);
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
};
