#include "pages/TorvixListPage.h"

#include "core/TapDebounce.h"
#include "gateway/IKanzo.h"
#include "pages/BackgroundPicture.h"
#include "pages/DockLayout.h"
#include "pages/StatusLines.h"
#include "pages/TorvixBaseCell.h"
#include "pages/TorvixPageCell.h"
#include "pages/TorvixPageComponent.h"
#include "pages/TorvixPageController.h"
#include "pages/oDesign.h"

#include <QEvent>
#include <QScrollBar>

namespace {

constexpr int statusDepth = 15;
constexpr int refreshDepth = 2;

// The scrolling content of a list page: the rows docked at the top, together as high as
// they need and at least as high as the visible area.
class RowsContent : public QWidget
{
public:
    explicit RowsContent(QScrollArea *area)
        : m_area(area)
        , m_dock(new DockLayout(this))
    {}

    void fitHeight()
    {
        // A row the layout squashed before the content grew still needs its height.
        const int needed = m_dock->wantedExtent(Dock::Top);
        const QSize fitted(m_area->viewport()->width(), qMax(needed, m_area->viewport()->height()));
        if (fitted != size())
            resize(fitted);
    }

    DockLayout *dock() const { return m_dock; }

protected:
    bool event(QEvent *event) override
    {
        // A row that changed its height asks for a new layout: the content follows first.
        if (event->type() == QEvent::LayoutRequest)
            fitHeight();
        return QWidget::event(event);
    }

private:
    QScrollArea *m_area;
    DockLayout *m_dock;
};

} // namespace

// Changes to many rows (sizes, controls shown or hidden, rows shown or hidden) would each
// lay out the whole page again; within the bracket the rows' layout waits, and the
// outermost bracket lays them out once when it closes.
class TorvixListPage::UpdateBracket
{
public:
    explicit UpdateBracket(QWidget *rows)
        : m_rows(static_cast<RowsContent *>(rows))
        , m_outermost(m_rows->dock()->isEnabled())
    {
        if (!m_outermost)
            return;
        m_rows->setUpdatesEnabled(false);
        m_rows->dock()->setEnabled(false);
    }
    ~UpdateBracket()
    {
        if (!m_outermost)
            return;
        m_rows->dock()->setEnabled(true);
        m_rows->fitHeight();
        m_rows->dock()->activate();
        m_rows->setUpdatesEnabled(true);
    }

private:
    RowsContent *m_rows;
    bool m_outermost;
};

TorvixListPage::TorvixListPage(TorvixPageController *owner, TorvixPageComponent *page)
    : pc(page)
    , pageIconColor(page ? page->pageIconColor : 0)
    , xOwner(owner)
    , m_rows(new RowsContent(this))
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidgetResizable(false);
    setWidget(m_rows);
    viewport()->setAutoFillBackground(true);
    setPageBGColor(FbgColor);
    if (pc)
        pc->setGrouping();
    BGimage = new BackgroundPicture(m_rows);
    BGimage->lower();
    RebuildPage();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TorvixListPage::ViewPortPositionChange);
    doLayout(nullptr);
    // Bound to the page, and not cancelled when a page opens in another frame meanwhile:
    // this page's hidden rows would stay in view.
    delayedtask = RunDelayedMethod(
        this, [this] { DelayedInit(); }, firstLayoutDelayMs, false);
}

TorvixListPage::~TorvixListPage()
{
    if (!dodi)
        CancelDelayed(delayedtask);
    m_rows->setUpdatesEnabled(false);
    removeCells();
}

void TorvixListPage::DelayedInit()
{
    dodi = true;
    delayedtask = {};
    DoRealign();
    MarkTapTime();
    verticalScrollBar()->setValue(0);
    doLayout(nullptr);
    update();
    iconsVisibilityUpdate();
}

void TorvixListPage::addCell(TorvixBaseCell *cell)
{
    cell->setParent(m_rows);
    if (auto *rows = qobject_cast<DockLayout *>(m_rows->layout()))
        rows->addWidget(cell, Dock::Top, cell->outerMargins());
    cell->show();
    cells.append(cell);
    m_statusIndexStale = true;
}

void TorvixListPage::removeCells()
{
    m_statusIndexStale = true;
    // All at once: the layout would look for each row it loses among all the others.
    static_cast<RowsContent *>(m_rows)->dock()->takeAll();
    const QList<TorvixBaseCell *> rows = std::exchange(cells, {});
    for (TorvixBaseCell *cell : rows) {
        cell->RemoveFromSenders();
        delete cell;
    }
}

void TorvixListPage::RebuildPage()
{
    const UpdateBracket bracket(m_rows);
    removeCells();
    if (!pc)
        return;
    if (pc->cType == QLatin1String("emptystartup")) {
        TorvixBaseCell *cell = CreateListCell(pc, false);
        addCell(cell);
        cell->setBGColor(FspColor);
        return;
    }
    if (getDesign() == 1) {
        auto *spacer = new TorvixBaseCell(this, pc);
        spacer->prevHasShadow = false;
        spacer->isTopSpacer = true;
        addCell(spacer);
    }
    const TorvixPageComponent *previous = nullptr;
    for (const TorvixPageComponent *section : std::as_const(pc->childeren)) {
        if (section->cType != QLatin1String("section"))
            continue;
        // The section's rows in order, each looked at once.
        int i = 0;
        for (TorvixPageComponent *component : section->childeren) {
            if (!isRowKind(component->cType))
                continue;
            const bool shadow = i++ > 0 && previous && previous->BottomShadowMargin;
            TorvixBaseCell *cell = CreateListCell(component, shadow);
            addCell(cell);
            cell->setBGColor(FspColor);
            previous = component;
        }
    }
}

void TorvixListPage::setPageFGColor(QRgb color)
{
    const UpdateBracket bracket(m_rows);
    FfgColor = color;
    forCells([color](TorvixBaseCell *cell) { cell->setFGColor(color); });
}

void TorvixListPage::setPageBGColor(QRgb color)
{
    const UpdateBracket bracket(m_rows);
    const bool designOne = getDesign() == 1;
    const QRgb invert = designOne ? getCellBGColor() : color;
    forCells([invert](TorvixBaseCell *cell) { cell->setInvertColor(invert); });
    FbgColor = designOne ? getThemePageBGColor() : color;
    QPalette background = viewport()->palette();
    background.setColor(QPalette::Window, QColor::fromRgba(FbgColor));
    viewport()->setPalette(background);
}

void TorvixListPage::setPageSPColor(QRgb color)
{
    FspColor = color;
    const UpdateBracket bracket(m_rows);
    forCells([color](TorvixBaseCell *cell) { cell->setBGColor(color); });
}

void TorvixListPage::iconsVisibilityUpdate()
{
    const UpdateBracket bracket(m_rows);
    if (pc)
        pc->setGrouping();
    for (auto it = cells.crbegin(); it != cells.crend(); ++it) {
        TorvixBaseCell *cell = *it;
        cell->setVisible(!cell->pagecomponent || cell->pagecomponent->isVisible());
        cell->updategrouping();
        cell->doLayout(nullptr);
    }
}

void TorvixListPage::doLayout(QObject *sender)
{
    doLayoutE(sender, false);
}

void TorvixListPage::doLayoutFR()
{
    doLayoutE(nullptr, true);
}

void TorvixListPage::doLayoutFR2()
{
    doLayoutE(nullptr, false);
}

void TorvixListPage::doLayoutE(QObject *sender, bool repaint)
{
    if (!isVis())
        return;
    const UpdateBracket bracket(m_rows);
    forCells([sender, repaint](TorvixBaseCell *cell) {
        if (repaint)
            cell->update();
        cell->doLayout(sender);
    });
    placeBackground();
    if (repaint)
        viewport()->update();
}

void TorvixListPage::placeBackground()
{
    const bool sliding = xOwner && xOwner->animating;
    QRectF rect(sliding ? BGimage->x() : 0, BGimage->y(), width(), height());
    const auto placed =
        PlaceBackgroundPicture(bgImageMode, viewport()->size(), height(), BGimage->picture().size(),
                               verticalScrollBar()->value(), rect);
    BGimage->setGeometry((placed ? *placed : rect).toRect());
}

void TorvixListPage::GotoPage(TorvixPageComponent *component)
{
    if (xOwner)
        xOwner->gotoRowPage(component);
}

namespace {

bool rowLeadsToPage(const TorvixPageComponent *row, const TorvixPageComponent *page)
{
    if (!row || !page)
        return false;
    // A "subpage" row names its page by number; page numbers are unique in a profile.
    return row == page || (row->cType == QLatin1String("subpage") &&
                           page->cType == QLatin1String("page") && row->value == page->value);
}

} // namespace

void TorvixListPage::GoneToPage(TorvixPageComponent *page)
{
    // In design one the row of the page open in the other frame stays marked.
    if (getDesign() != 1)
        return;
    forCells([page](TorvixBaseCell *cell) {
        auto *pageCell = qobject_cast<TorvixPageCell *>(cell);
        if (!pageCell)
            return;
        const bool opened = rowLeadsToPage(pageCell->pagecomponent, page);
        if (opened == pageCell->pageselected)
            return;
        pageCell->DoAnimation(opened ? 3 : 4);
        pageCell->pageselected = opened;
    });
}

bool TorvixListPage::Confirm(QObject *Sender, const QString &msg)
{
    return xOwner && xOwner->Confirm(Sender, msg);
}

void TorvixListPage::setBGimage(const QImage &bitmap, int mode)
{
    BGimage->setPicture(QImage(), bgImageMode);
    if (getDesign() == 1)
        return;
    bgImageMode = mode;
    BGimage->setPicture(bitmap, mode);
}

void TorvixListPage::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    DoResize(this);
}

void TorvixListPage::DoResize(QObject *sender)
{
    verticalScrollBar()->setValue(0);
    static_cast<RowsContent *>(m_rows)->fitHeight();
    doLayout(sender);
}

void TorvixListPage::DoRealign()
{
    static_cast<RowsContent *>(m_rows)->fitHeight();
    m_rows->layout()->activate();
}

void TorvixListPage::ViewPortPositionChange()
{
    // A tap that comes with a scroll is no tap.
    MarkTapTime();
    doLayout(nullptr);
    update();
}

void TorvixListPage::processStatusData(const QString &text)
{
    const QPointer<TorvixListPage> alive(this);
    // A receiver may change the rows (the page rebuilt) or free the page.
    const auto goOn = [&alive] { return alive && !alive->m_statusIndexStale; };
    // Held const: a loop over the shared list itself would copy it for every page.
    const QList<StatusLine> lines = sharedStatusLines(text);
    for (const StatusLine &line : lines) {
        if (m_statusIndexStale)
            buildStatusIndex();
        if (!m_statusIndex.dispatch(line, goOn) && !alive)
            return;
    }
}

void TorvixListPage::buildStatusIndex()
{
    m_statusIndex.clear();
    if (pc)
        m_statusIndex.addBindings(pc, statusDepth);
    for (TorvixBaseCell *cell : std::as_const(cells))
        m_statusIndex.addCell(cell);
    m_statusIndexStale = false;
}

void TorvixListPage::RefreshValues()
{
    if (pc)
        pc->refreshValuesDept(refreshDepth);
    forCells([](TorvixBaseCell *cell) { cell->RefreshValues(); });
}

void TorvixListPage::RefreshImages()
{
    const UpdateBracket bracket(m_rows);
    m_statusIndexStale = true; // the rows read their options again
    forCells([](TorvixBaseCell *cell) { cell->RefreshImages(); });
}

void TorvixListPage::HideWebsites()
{
    forCells([](TorvixBaseCell *cell) { cell->HideWebsites(); });
}

void TorvixListPage::ShowWebsites()
{
    forCells([](TorvixBaseCell *cell) { cell->ShowWebsites(); });
}

void TorvixListPage::pauseDemoVideo()
{
    forCells([](TorvixBaseCell *cell) { cell->pauseDemoVideo(); });
}

void TorvixListPage::showDemoVideo()
{
    forCells([](TorvixBaseCell *cell) { cell->showDemoVideo(); });
}

void TorvixListPage::willShow()
{
    forCells([](TorvixBaseCell *cell) { cell->willShow(); });
}

void TorvixListPage::willHide()
{
    forCells([](TorvixBaseCell *cell) { cell->willHide(); });
}

void TorvixListPage::didShow()
{
    forCells([](TorvixBaseCell *cell) { cell->didShow(); });
    bool isNumber = false;
    const int number = pc ? pc->value.toInt(&isNumber) : 0;
    IKanzo *kanzo = Kanzo();
    // A page without a page number (the placeholder page) is not reported.
    if (kanzo && isNumber)
        kanzo->PageOpened(number);
}

void TorvixListPage::removeAllSenders()
{
    forCells([](TorvixBaseCell *cell) { cell->RemoveFromSenders(); });
}

bool TorvixListPage::isVis()
{
    return !isHidden() && parentWidget() && xOwner && xOwner->isVis();
}
