#include "pages/TorvixListPage.h"

#include "core/OrvixConfig.h"
#include "core/TapDebounce.h"
#include "model/IKanzo.h"
#include "model/TorvixPageComponent.h"
#include "pages/BackgroundPicture.h"
#include "pages/DockedRows.h"
#include "pages/RefreshRound.h"
#include "pages/TorvixPageController.h"
#include "widgets/DockLayout.h"
#include "widgets/StatusLines.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QEvent>
#include <QLayoutItem>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <utility>

namespace {

constexpr int statusDepth = 15;
constexpr int refreshDepth = 2;

} // namespace

// Changes to many rows (sizes, controls shown or hidden, rows shown or hidden) would each
// lay out the whole page again; within the bracket the rows' layout waits, and the
// outermost bracket lays them out once when it closes, and has the rows in view drawn
// again: rows that change their look within a bracket need not ask for it themselves.
class TorvixListPage::UpdateBracket
{
public:
    explicit UpdateBracket(QWidget *rows)
        : m_rows(static_cast<DockedRows *>(rows))
        , m_outermost(m_rows->dock()->isEnabled())
    {
        if (m_outermost)
            m_rows->dock()->setEnabled(false);
    }
    ~UpdateBracket()
    {
        if (!m_outermost)
            return;
        m_rows->dock()->setEnabled(true);
        m_rows->layOut();
        m_rows->update();
    }

private:
    DockedRows *m_rows;
    bool m_outermost;
};

// The room of a row that is not in the content: as high as its kind's rows while it is not
// built, as its cell with margins while the cell is parked (and the cell is placed in it);
// none while the row is hidden. The layout tells it where it lies.
class TorvixListPage::RowSpace : public QLayoutItem
{
public:
    explicit RowSpace(const int *kindHeight)
        : m_kindHeight(kindHeight)
    {}
    explicit RowSpace(TorvixBaseCell *parked)
        : m_parked(parked)
    {}

    QSize sizeHint() const override { return {0, height()}; }
    QSize minimumSize() const override { return sizeHint(); }
    QSize maximumSize() const override { return {QWIDGETSIZE_MAX, height()}; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool isEmpty() const override { return m_hidden; }
    void setGeometry(const QRect &rect) override
    {
        m_rect = rect;
        if (m_parked)
            m_parked->setGeometry(rect.marginsRemoved(m_parked->outerMargins()));
    }
    QRect geometry() const override { return m_rect; }
    // True when that changed it.
    bool setHidden(bool hidden) { return std::exchange(m_hidden, hidden) != hidden; }

private:
    int height() const
    {
        if (!m_parked)
            return *m_kindHeight;
        const QMargins margins = m_parked->outerMargins();
        return m_parked->height() + margins.top() + margins.bottom();
    }

    const int *m_kindHeight = nullptr;
    TorvixBaseCell *m_parked = nullptr;
    QRect m_rect;
    bool m_hidden = false;
};

TorvixListPage::TorvixListPage(TorvixPageController *owner, TorvixPageComponent *page)
    : pc(page)
    , pageIconColor(page ? page->pageIconColor : 0)
    , xOwner(owner)
    , rowKinds(owner->rowKinds)
    , m_rows(new DockedRows(this))
    , m_inViewFirst(owner->buildsRowsInViewFirst())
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
    static_cast<DockedRows *>(m_rows)->setUnderlay(BGimage);
    RebuildPage();
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this,
            &TorvixListPage::ViewPortPositionChange);
    doLayout(nullptr);
    // Bound to the page, and not cancelled when a page opens in another frame meanwhile:
    // this page's hidden rows would stay in view.
    delayedtask = RunDelayedMethod(
        this, [this] { DelayedInit(); }, firstLayoutDelayMs, false);
    // Building the rows in view first, the page waits for the size its window gives it.
    if (!m_inViewFirst)
        buildRowsInView();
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
    // Run early (a caller that cannot wait), it is not run again.
    CancelDelayed(std::exchange(delayedtask, {}));
    DoRealign();
    MarkTapTime();
    verticalScrollBar()->setValue(0);
    doLayout(nullptr);
    update();
    iconsVisibilityUpdate();
    buildRowsInView();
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

void TorvixListPage::addRow(TorvixPageComponent *component, bool shadow, bool build)
{
    DockLayout *dock = static_cast<DockedRows *>(m_rows)->dock();
    PageRow &row = m_pageRows.emplace_back(PageRow{component, shadow, dock->count()});
    if (build) {
        TorvixBaseCell *cell = CreateListCell(component, shadow);
        addCell(cell);
        cell->setBGColor(FspColor);
        row.cell = cell;
        return;
    }
    // Until a row of its kind is built, a row is taken to be as high as a plain row.
    const auto kind = m_kindHeights.try_emplace(component->cType, qRound(50 * getUiScale())).first;
    row.space = new RowSpace(&kind->second);
    dock->addSpace(row.space, Dock::Top);
    ++m_unbuilt;
}

void TorvixListPage::buildRow(PageRow &row)
{
    TorvixBaseCell *cell = CreateListCell(row.component, row.prevHasShadow);
    cell->setParent(m_rows);
    const bool hidden = row.space->isEmpty();
    delete static_cast<DockedRows *>(m_rows)->dock()->replaceAt(row.layoutIndex, cell,
                                                                cell->outerMargins());
    row.space = nullptr;
    row.cell = cell;
    --m_unbuilt;
    // What the page gave its rows so far.
    cell->setFGColor(FfgColor);
    cell->setInvertColor(getDesign() == 1 ? getCellBGColor() : FbgColor);
    cell->setBGColor(FspColor);
    cell->setVisible(!hidden);
    m_shownFirst = std::min(m_shownFirst, qsizetype(&row - m_pageRows.data()));
    m_shownEnd = std::max(m_shownEnd, qsizetype(&row - m_pageRows.data()) + 1);
    cell->updategrouping();
    cell->doLayout(nullptr);
    markOpenedPage(cell);
    takeLateLines(cell);
    if (m_valuesRefreshed)
        cell->RefreshValues();
    if (isVis() && !m_inViewFirst) {
        cell->willShow();
        cell->didShow();
    }
    learnKindHeight(row.component->cType,
                    cell->height() + cell->outerMargins().top() + cell->outerMargins().bottom());
}

void TorvixListPage::buildRemainingRows()
{
    if (!m_inViewFirst)
        return;
    if (rowCount() > eagerRowLimit) {
        m_inViewFirst = false;
        buildRowsInView();
        return;
    }
    // Built as the page would have built them when made: no show calls while it shows.
    if (m_unbuilt > 0) {
        const UpdateBracket bracket(m_rows);
        for (PageRow &row : m_pageRows) {
            if (!row.cell)
                buildRow(row);
        }
        listBuiltCells();
    }
    m_inViewFirst = false;
}

void TorvixListPage::learnKindHeight(const QString &kind, int height)
{
    int &known = m_kindHeights[kind];
    if (std::exchange(known, height) == height)
        return;
    // The rows of that kind not built yet change their room.
    DockLayout *dock = static_cast<DockedRows *>(m_rows)->dock();
    for (const PageRow &row : m_pageRows) {
        if (!row.cell && row.component->cType == kind)
            dock->itemChanged(row.layoutIndex);
    }
}

TorvixBaseCell *TorvixListPage::rowCell(qsizetype index)
{
    PageRow &row = m_pageRows.at(std::size_t(index));
    if (!row.cell) {
        const UpdateBracket bracket(m_rows);
        buildRow(row);
        listBuiltCells();
    }
    return row.cell;
}

void TorvixListPage::buildRowsInView()
{
    // Once at a time: the content's new height may scroll the page while rows are built.
    if (m_buildingRows)
        return;
    const QScopedValueRollback building(m_buildingRows, true);
    // A row built lower than its room brings the next rows into view: a few rounds. Before
    // the window shows, one row a round: one built higher than its room pushes the rows below
    // it out of view, and they wait.
    const qsizetype rounds = m_inViewFirst ? rowCount() : 8;
    for (qsizetype round = 0; round < rounds && m_unbuilt > 0; ++round) {
        QList<qsizetype> due = rowsDueInView();
        if (due.isEmpty())
            return;
        if (m_inViewFirst)
            due.resize(1);
        const UpdateBracket bracket(m_rows);
        for (const qsizetype index : due)
            buildRow(m_pageRows[std::size_t(index)]);
        listBuiltCells();
    }
}

QList<qsizetype> TorvixListPage::rowsDueInView()
{
    auto *content = static_cast<DockedRows *>(m_rows);
    content->layOut();
    QList<qsizetype> due;
    const auto [first, end] = rowsNearView();
    for (qsizetype i = first; i < end; ++i) {
        const PageRow &row = m_pageRows[std::size_t(i)];
        if (!row.cell && !row.space->isEmpty())
            due.append(i);
    }
    return due;
}

std::pair<qsizetype, qsizetype> TorvixListPage::rowsNearView() const
{
    const DockLayout *dock = static_cast<DockedRows *>(m_rows)->dock();
    const int margin = m_inViewFirst ? 0 : buildMarginPx;
    const int top = verticalScrollBar()->value() - margin;
    const int bottom = verticalScrollBar()->value() + viewport()->height() + margin;
    // The rows lie in the layout in their order.
    const auto rowAt = [this](int layoutIndex) {
        return qsizetype(std::partition_point(m_pageRows.cbegin(), m_pageRows.cend(),
                                              [layoutIndex](const PageRow &row) {
                                                  return row.layoutIndex < layoutIndex;
                                              }) -
                         m_pageRows.cbegin());
    };
    const qsizetype first = rowAt(dock->indexAt(top));
    qsizetype end = first;
    while (end < rowCount() &&
           dock->strip(m_pageRows[std::size_t(end)].layoutIndex).top() <= bottom)
        ++end;
    return {first, end};
}

void TorvixListPage::listBuiltCells()
{
    cells.resize(m_leadingCells);
    for (const PageRow &row : m_pageRows) {
        if (row.cell)
            cells.append(row.cell);
    }
    m_statusIndexStale = true;
    if (m_unbuilt == 0) {
        m_lateStatus.clear();
        m_lateGroups.clear();
    }
}

void TorvixListPage::takeLateLines(TorvixBaseCell *cell)
{
    if (m_lateStatus.isEmpty() && m_lateGroups.isEmpty())
        return;
    const CellStatusKeys keys = cell->statusKeys();
    QList<const LateLine *> due;
    const auto take = [&due](const QHash<QString, LateLine> &lines, const QStringList &keys,
                             bool every) {
        if (every) {
            for (const LateLine &late : lines)
                due.append(&late);
            return;
        }
        for (const QString &key : keys) {
            const auto found = lines.constFind(key);
            if (found != lines.cend() && !due.contains(&*found))
                due.append(&*found);
        }
    };
    take(m_lateStatus, keys.status, keys.everyLine);
    take(m_lateGroups, keys.groups, keys.everyLine);
    std::sort(due.begin(), due.end(),
              [](const LateLine *a, const LateLine *b) { return a->order < b->order; });
    for (const LateLine *late : std::as_const(due))
        cell->processStatusLine(late->line);
}

void TorvixListPage::removeCells()
{
    m_statusIndexStale = true;
    ++m_rowsMade;
    m_nextFarRow = 0;
    m_pageRows.clear();
    m_unbuilt = 0;
    m_shownFirst = m_shownEnd = 0;
    m_leadingCells = 0;
    m_lateStatus.clear();
    m_lateGroups.clear();
    // All at once: the layout would look for each row it loses among all the others.
    static_cast<DockedRows *>(m_rows)->dock()->takeAll();
    const QList<TorvixBaseCell *> rows = std::exchange(cells, {});
    for (TorvixBaseCell *cell : rows) {
        cell->RemoveFromSenders();
        delete cell;
    }
}

TorvixBaseCell *TorvixListPage::CreateListCell(TorvixPageComponent *component, bool prevHasShadow)
{
    TorvixBaseCell *cell =
        rowKinds.of(component->cType).listCell({this, pageIconColor, prevHasShadow}, component);
    cell->setExtra(component->extra);
    return cell;
}

void TorvixListPage::RebuildPage()
{
    const UpdateBracket bracket(m_rows);
    removeCells();
    if (!pc)
        return;
    // The placeholder page of a page stack is its own one row.
    if (rowKinds.of(pc->cType).part == TreePart::Placeholder) {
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
    m_leadingCells = cells.size();
    qsizetype rowCount = 0;
    for (const TorvixPageComponent *section : std::as_const(pc->childeren)) {
        if (section->isSection())
            rowCount += std::count_if(
                section->childeren.cbegin(), section->childeren.cend(),
                [](const TorvixPageComponent *component) { return isRowKind(component->cType); });
    }
    const bool buildAll = rowCount <= eagerRowLimit && !m_inViewFirst;
    m_pageRows.reserve(std::size_t(rowCount));
    const TorvixPageComponent *previous = nullptr;
    for (const TorvixPageComponent *section : std::as_const(pc->childeren)) {
        if (!section->isSection())
            continue;
        // The section's rows in order, each looked at once.
        int i = 0;
        for (TorvixPageComponent *component : section->childeren) {
            if (!isRowKind(component->cType))
                continue;
            const bool shadow = i++ > 0 && previous && previous->BottomShadowMargin;
            addRow(component, shadow, buildAll);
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
    const auto update = [](TorvixBaseCell *cell) {
        cell->updategrouping();
        cell->doLayout(nullptr);
    };
    for (auto row = m_pageRows.crbegin(); row != m_pageRows.crend(); ++row) {
        showRow(*row);
        if (row->cell)
            update(row->cell);
    }
    for (qsizetype i = m_leadingCells - 1; i >= 0; --i) {
        TorvixBaseCell *cell = cells.at(i);
        cell->setVisible(!cell->pagecomponent || cell->pagecomponent->isVisible());
        update(cell);
    }
}

void TorvixListPage::showRow(const PageRow &row)
{
    const bool wanted = row.component->isVisible();
    if (!row.space)
        row.cell->setVisible(wanted);
    else if (row.space->setHidden(!wanted))
        static_cast<DockedRows *>(m_rows)->dock()->itemChanged(row.layoutIndex);
}

QList<TorvixBaseCell *> TorvixListPage::showRowsNear(qsizetype first, qsizetype end)
{
    // Small pages keep every row in the content.
    if (rowCount() <= eagerRowLimit)
        return {};
    const qsizetype shownFirst = std::exchange(m_shownFirst, first);
    const qsizetype shownEnd = std::exchange(m_shownEnd, end);
    for (qsizetype i = shownFirst; i < shownEnd; ++i) {
        PageRow &row = m_pageRows[std::size_t(i)];
        if ((i < first || i >= end) && row.cell && !row.space)
            parkRow(row);
    }
    QList<TorvixBaseCell *> back;
    for (qsizetype i = first; i < end; ++i) {
        PageRow &row = m_pageRows[std::size_t(i)];
        if (row.cell && row.space) {
            unparkRow(row);
            back.append(row.cell);
        }
    }
    return back;
}

void TorvixListPage::parkRow(PageRow &row)
{
    row.space = new RowSpace(row.cell);
    row.space->setHidden(row.cell->isHidden());
    static_cast<DockedRows *>(m_rows)->park(row.layoutIndex, row.cell, row.space);
}

void TorvixListPage::unparkRow(PageRow &row)
{
    const bool hidden = row.space->isEmpty();
    delete static_cast<DockedRows *>(m_rows)->unpark(row.layoutIndex, row.cell,
                                                     row.cell->outerMargins());
    row.space = nullptr;
    row.cell->setVisible(!hidden);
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
    if (!isVis()) {
        m_layoutMissed = true;
        return;
    }
    m_layoutMissed = false;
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
    // The picture covers the visible part of the page: it follows the scroll position.
    const QSize visible(viewport()->width(), qMax(viewport()->height(), height()));
    if (visible.isEmpty())
        return;
    const bool sliding = xOwner && xOwner->animating;
    BGimage->place(
        QRect(QPoint(sliding ? BGimage->x() : 0, verticalScrollBar()->value()), visible));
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
    // A page link names its page by number; page numbers are unique in a profile.
    return row == page || (row->isPageLink() && page->isPage() && row->value == page->value);
}

} // namespace

void TorvixListPage::GoneToPage(TorvixPageComponent *page)
{
    m_openedPage = page;
    forCells([this](TorvixBaseCell *cell) { markOpenedPage(cell); });
}

void TorvixListPage::markOpenedPage(TorvixBaseCell *cell) const
{
    // In design one the row of the page open in the other frame stays marked.
    if (getDesign() == 1)
        cell->showPageOpened(rowLeadsToPage(cell->pagecomponent, m_openedPage));
}

void TorvixListPage::Confirm(const QObject *context, const QString &msg,
                             std::function<void(bool)> answered)
{
    if (xOwner)
        xOwner->Confirm(context, msg, std::move(answered));
    else
        answered(false);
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
    static_cast<DockedRows *>(m_rows)->fitHeight();
    doLayout(sender);
    buildRowsInView();
}

void TorvixListPage::DoRealign()
{
    static_cast<DockedRows *>(m_rows)->layOut();
}

void TorvixListPage::ViewPortPositionChange()
{
    // A tap that comes with a scroll is no tap.
    MarkTapTime();
    buildRowsInView();
    layOutRowsNearView();
    update();
}

void TorvixListPage::layOutRowsNearView()
{
    if (!isVis())
        return;
    // A scroll changes nothing in the rows: those in the content were laid out when built or
    // last changed. Only rows coming back into the content are laid out again (a row set
    // aside may have skipped a layout while it was hidden), and every row near the view once
    // the page was laid out while hidden.
    const auto [first, end] = rowsNearView();
    const UpdateBracket bracket(m_rows);
    QList<TorvixBaseCell *> due = showRowsNear(first, end);
    if (std::exchange(m_layoutMissed, false)) {
        due = cells.first(m_leadingCells);
        for (qsizetype i = first; i < end; ++i) {
            if (TorvixBaseCell *cell = m_pageRows[std::size_t(i)].cell)
                due.append(cell);
        }
    }
    for (TorvixBaseCell *cell : std::as_const(due))
        cell->doLayout(nullptr);
    placeBackground();
}

void TorvixListPage::processStatusData(const QString &text)
{
    const QPointer<TorvixListPage> alive(this);
    // A receiver may change the rows (the page rebuilt) or free the page.
    const auto goOn = [&alive] { return alive && !alive->m_statusIndexStale; };
    // Held const: a loop over the shared list itself would copy it for every page.
    const QList<StatusLine> lines = sharedStatusLines(text);
    for (const StatusLine &line : lines) {
        if (m_unbuilt > 0 && (line.isStatus() || line.isGroup())) {
            QHash<QString, LateLine> &late = line.isStatus() ? m_lateStatus : m_lateGroups;
            late.insert(line.key, {++m_lateLines, line});
        }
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
    m_valuesRefreshed = true;
    // A page of more rows reads, at each refresh, the rows in and near the view and then the
    // others in turn, from where the last refresh stopped, this many rows in all: the rows
    // away from the view are read over several refreshes, and a refresh stays one batch.
    const int refreshRoundRows = OrvixConfig::get().refreshRoundRows;
    if (rowCount() <= refreshRoundRows) {
        if (pc)
            pc->refreshValuesDept(refreshDepth);
        forCells([](TorvixBaseCell *cell) { cell->RefreshValues(); });
        return;
    }
    if (!pc)
        return;
    pc->refreshOwnValues();
    for (TorvixPageComponent *section : std::as_const(pc->childeren)) {
        if (section->isSection())
            section->refreshOwnValues();
    }
    for (qsizetype i = 0; i < m_leadingCells; ++i)
        cells.at(i)->RefreshValues();
    const RefreshRound round =
        PlanRefreshRound(rowCount(), rowsNearView(), m_nextFarRow, refreshRoundRows);
    m_nextFarRow = round.nextFarRow;
    const QPointer<TorvixListPage> alive(this);
    const quint64 rowsMade = m_rowsMade;
    for (const qsizetype index : round.rows) {
        // A value given at once (the demo's) may change the rows: the round then ends.
        if (!alive || m_rowsMade != rowsMade)
            return;
        const PageRow &row = m_pageRows[std::size_t(index)];
        const QPointer<TorvixBaseCell> cell = row.cell;
        row.component->refreshValuesDept(refreshDepth);
        if (cell)
            cell->RefreshValues();
    }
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
