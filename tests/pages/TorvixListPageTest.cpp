#include "pages/TorvixListPage.h"
#include "cells/RowCellMakers.h"
#include "cells/RowKindTable.h"
#include "cells/TorvixClockCell.h"
#include "cells/TorvixFlexTextCell.h"
#include "cells/TorvixFreeControlCell.h"
#include "cells/TorvixFreeValueCell.h"
#include "cells/TorvixIconRowCell.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/OrvixConfig.h"
#include "core/StatusStore.h"
#include "pages/BackgroundPicture.h"
#include "pages/DockedRows.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "support/ConfigScope.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "support/model/FakeKanzo.h"
#include "support/model/PageTreeBuilder.h"
#include "widgets/DockLayout.h"
#include "widgets/ToLabel.h"
#include "widgets/TorvixBaseCell.h"
#include "widgets/oDesign.h"

#include <QCoreApplication>
#include <QImage>
#include <QPointer>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QTime>
#include <functional>
#include <gtest/gtest.h>

namespace {

using orvixtest::addNode;

// A switch row that counts the layouts of all such rows.
class CountingSwitchCell : public TorvixSwitchCell
{
public:
    using TorvixSwitchCell::TorvixSwitchCell;
    void doLayout(QObject *sender) override
    {
        ++layouts;
        TorvixSwitchCell::doLayout(sender);
    }
    static inline int layouts = 0;
};

// The program's row kinds, with counting switch rows.
const RowKind &countingSwitchKinds(const QString &keyword)
{
    if (keyword != QLatin1String("switch"))
        return RowKindTable().of(keyword);
    static const RowKind counting = [] {
        RowKind kind = RowKindTable().of(QStringLiteral("switch"));
        kind.listCell = MakeCaptionedCell<CountingSwitchCell>;
        return kind;
    }();
    return counting;
}

class RecordingCell : public TorvixBaseCell
{
public:
    RecordingCell(QObject *owner, TorvixPageComponent *pc)
        : TorvixBaseCell(owner, pc)
    {}
    CellStatusKeys statusKeys() const override { return {{}, {}, true}; }
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override
    {
        TorvixBaseCell::processStatusString(group, value, ttype);
        lines << QStringLiteral("S %1 %2 %3").arg(group, ttype, value);
    }
    void processGroupString(const QString &group, const QString &value,
                            const QString &ttype) override
    {
        lines << QStringLiteral("G %1 %2 %3").arg(group, ttype, value);
    }
    QStringList lines;
};

// Page 5 with two sections: a group header, a switch and a row bound to status 77 for its
// enable state; then a picture row.
class TorvixListPageTest : public ::testing::Test
{
protected:
    TorvixListPageTest()
    {
        setDesign(0, 0, false, false);
        page = orvixtest::addPage(addNode(&root, "section"), 5);
        TorvixPageComponent *first = page->childeren.first();
        header = addNode(first, "groupheader");
        header->Name = "Living room";
        addNode(first, "switch", {}, {}, "1/1/1")->Name = "Light";
        bound = addNode(first, "text", "en=2,encid=77");
        addNode(addNode(page, "section"), "staticimage");
    }
    ~TorvixListPageTest() override
    {
        delete stack;
        setDesign(0, 0, false, false);
    }

    TorvixListPage *build(TorvixPageComponent *shown, const RowKinds &kinds = RowKindTable())
    {
        stack = new TorvixPages(nullptr, kinds, shown);
        stack->setParent(&area);
        stack->resize(320, 480);
        return listPage();
    }
    TorvixListPage *listPage() const
    {
        return qobject_cast<TorvixListPage *>(stack->pagesL.last()->pageView);
    }
    // The page row of a component, or nullptr.
    TorvixPageCell *pageCellOf(const TorvixPageComponent *pc) const
    {
        for (TorvixBaseCell *cell : listPage()->cells) {
            if (cell->pagecomponent == pc)
                return qobject_cast<TorvixPageCell *>(cell);
        }
        return nullptr;
    }
    // Page 8 of switch rows "Light <n>" on group "2/<n / 256>/<n % 256>", then a row of
    // lastKind if given, shown in the area.
    TorvixListPage *buildLarge(int rows, const char *lastKind = nullptr,
                               const RowKinds &kinds = RowKindTable())
    {
        large = orvixtest::addPage(addNode(&root, "section"), 8);
        TorvixPageComponent *section = large->childeren.first();
        for (int n = 0; n < rows; ++n) {
            addNode(section, "switch", {}, {}, QStringLiteral("2/%1/%2").arg(n / 256).arg(n % 256))
                ->Name = QStringLiteral("Light %1").arg(n);
        }
        if (lastKind)
            addNode(section, lastKind)->Name = QStringLiteral("Last");
        area.resize(320, 480);
        area.show();
        TorvixListPage *list = build(large, kinds);
        stack->show();
        clock.advance(TorvixListPage::firstLayoutDelayMs);
        return list;
    }
    // A page of two and a half times the configured refresh round's rows, scrolled to its
    // middle: three refreshes read the round's number of rows each, the rows in view first,
    // each in the refresh's one batch, and every row between them.
    void expectRoundsOfConfiguredRows()
    {
        const int roundRows = OrvixConfig::get().refreshRoundRows;
        const int rows = roundRows * 5 / 2;
        TorvixListPage *list = buildLarge(rows);
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
        const auto rowOf = [](const QString &key) {
            const QStringList parts = key.split('/');
            return parts.size() == 3 && parts[0] == "2" ? parts[1].toInt() * 256 + parts[2].toInt()
                                                        : -1;
        };
        // The rows asked for, in the order of their first read.
        const auto rowsAsked = [&] {
            QList<int> asked;
            QSet<int> seen;
            for (const auto &read : kanzo.reads) {
                const int row = rowOf(read.statusgroup);
                if (row >= 0 && !seen.contains(row)) {
                    seen.insert(row);
                    asked << row;
                }
            }
            return asked;
        };
        QSet<int> read;
        for (int refresh = 0; refresh < 3; ++refresh) {
            kanzo.reads.clear();
            kanzo.calls.clear();
            kanzo.initMultiRequest();
            list->RefreshValues();
            kanzo.doMultiRequest();
            QCoreApplication::processEvents();
            const QList<int> asked = rowsAsked();
            ASSERT_EQ(asked.size(), roundRows);
            EXPECT_NEAR(asked.first(), rows / 2, 30) << "the rows in view and above them";
            EXPECT_EQ(kanzo.calls, (QStringList{"initMultiRequest", "doMultiRequest"}))
                << "in the refresh's batch, and nothing later";
            for (const int row : asked)
                read.insert(row);
        }
        EXPECT_EQ(read.size(), rows) << "every row in three refreshes";
    }
    // Every built cell follows the one before it, in the order of the rows and down the page.
    static bool cellsInDisplayOrder(const TorvixListPage *list)
    {
        const QList<TorvixPageComponent *> &rows = list->pc->childeren.first()->childeren;
        for (qsizetype i = 1; i < list->cells.size(); ++i) {
            const TorvixBaseCell *before = list->cells.at(i - 1);
            const TorvixBaseCell *cell = list->cells.at(i);
            if (rows.indexOf(before->pagecomponent) >= rows.indexOf(cell->pagecomponent) ||
                before->geometry().bottom() > cell->y())
                return false;
        }
        return true;
    }
    QList<TorvixPageComponent *> rowComponents() const
    {
        QList<TorvixPageComponent *> rows;
        for (const TorvixBaseCell *cell : listPage()->cells)
            rows << cell->pagecomponent;
        return rows;
    }

    orvixtest::TestClock clock;
    orvixtest::FakeKanzo kanzo;
    TorvixPageComponent root;
    TorvixPageComponent *page = nullptr;
    TorvixPageComponent *header = nullptr;
    TorvixPageComponent *bound = nullptr;
    TorvixPageComponent *large = nullptr;
    QWidget area;
    TorvixPages *stack = nullptr;
};

TEST_F(TorvixListPageTest, RowsInConfigurationOrder)
{
    TorvixListPage *list = build(page);
    const TorvixPageComponent *second = page->childeren.at(1);
    EXPECT_EQ(rowComponents(),
              QList<TorvixPageComponent *>({header, page->childeren.first()->childeren.at(1), bound,
                                            second->childeren.first()}));
    EXPECT_FALSE(list->cells.first()->isTopSpacer) << "no spacer in the classic design";
    EXPECT_EQ(list->cells.first()->leftLabel->text(), "LIVING ROOM");
    EXPECT_TRUE(list->cells.first()->isHeader);
}

TEST_F(TorvixListPageTest, EachKindGetsItsCell)
{
    TorvixListPage *list = build(page);
    const auto *light = qobject_cast<const TorvixSwitchCell *>(list->cells.at(1));
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->leftLabel->text(), "Light");
}

TEST_F(TorvixListPageTest, PageRowsMarkThePageOpenElsewhereInDesignOne)
{
    TorvixPageComponent *rooms = page->childeren.first();
    TorvixPageComponent *kitchen = orvixtest::addPage(rooms, 6);
    TorvixPageComponent *garden = orvixtest::addPage(rooms, 7);
    setDesign(1, 0, false, false);
    TorvixListPage *list = build(page);
    ASSERT_NE(pageCellOf(kitchen), nullptr);
    list->GoneToPage(kitchen);
    EXPECT_TRUE(pageCellOf(kitchen)->pageselected);
    list->GoneToPage(garden);
    EXPECT_FALSE(pageCellOf(kitchen)->pageselected);
    EXPECT_TRUE(pageCellOf(garden)->pageselected);
}

TEST_F(TorvixListPageTest, SubpageRowsMarkThePageTheyName)
{
    TorvixPageComponent *rooms = page->childeren.first();
    TorvixPageComponent *toKitchen = addNode(rooms, "subpage", {}, "6");
    TorvixPageComponent *toGarden = addNode(rooms, "subpage", {}, "7");
    // The pages themselves live elsewhere in the tree.
    TorvixPageComponent *kitchen = orvixtest::addPage(addNode(&root, "section"), 6);
    TorvixPageComponent *garden = orvixtest::addPage(addNode(&root, "section"), 7);
    setDesign(1, 0, false, false);
    TorvixListPage *list = build(page);
    ASSERT_NE(pageCellOf(toKitchen), nullptr);
    list->GoneToPage(kitchen);
    EXPECT_TRUE(pageCellOf(toKitchen)->pageselected);
    EXPECT_FALSE(pageCellOf(toGarden)->pageselected);
    list->GoneToPage(garden);
    EXPECT_FALSE(pageCellOf(toKitchen)->pageselected);
    EXPECT_TRUE(pageCellOf(toGarden)->pageselected);
}

// A clock row wakes nothing while its page waits below another (off screen, yet shown) and
// shows the time at once when the page comes back; hidden with its frame alike.
TEST_F(TorvixListPageTest, AClockRowRestsWhileItsPageIsAwayAndIsRightWhenItComesBack)
{
    TorvixPageComponent *time = addNode(page->childeren.first(), "time", "date=0", {}, "1/1/5");
    TorvixPageComponent *other = orvixtest::addPage(addNode(&root, "section"), 6);
    area.resize(320, 480);
    area.show();
    TorvixListPage *list = build(page);
    stack->show();
    clock.advance(TorvixListPage::firstLayoutDelayMs);
    TorvixClockCell *row = nullptr;
    for (TorvixBaseCell *cell : list->cells) {
        if (cell->pagecomponent == time)
            row = qobject_cast<TorvixClockCell *>(cell);
    }
    ASSERT_NE(row, nullptr);
    stack->processStatusData(QStringLiteral("S 1/1/5 I 3600\n"));
    ClockElapsedTimer sinceTheValue;
    sinceTheValue.start();
    const auto timeNow = [&] {
        return QTime(1, 0).addSecs(int(sinceTheValue.elapsed() / 1000)).toString("hh:mm:ss");
    };
    clock.advance(2000);
    EXPECT_EQ(row->rightLabel->text(), "01:00:02");
    EXPECT_TRUE(row->ticking());

    stack->PushPage(other, false);
    ASSERT_TRUE(clock.advanceUntil([&] { return !stack->animating; }));
    EXPECT_FALSE(row->ticking()) << "its page waits off screen";
    clock.advance(90 * 1000);
    stack->popPage();
    EXPECT_EQ(row->rightLabel->text(), timeNow()) << "the time now, before the next tick";
    EXPECT_TRUE(row->ticking());
    ASSERT_TRUE(clock.advanceUntil([&] { return !stack->animating; }));

    stack->hide();
    EXPECT_FALSE(row->ticking()) << "its frame hidden";
    clock.advance(60 * 1000);
    stack->show();
    EXPECT_EQ(row->rightLabel->text(), timeNow());
    EXPECT_TRUE(row->ticking());
}

TEST_F(TorvixListPageTest, KindsWithoutACellOfTheirOwnGetABaseCell)
{
    TorvixListPage *list = build(page);
    TorvixPageComponent *unknown = addNode(page, "Switch", "colorinvert=0");
    unknown->Name = "Lamp";
    std::unique_ptr<TorvixBaseCell> cell(list->CreateListCell(unknown, false));
    EXPECT_EQ(typeid(*cell), typeid(TorvixBaseCell));
    EXPECT_EQ(cell->leftLabel->text(), "Lamp") << "the row still shows its caption";
    EXPECT_EQ(cell->extra(), "colorinvert=0") << "every cell gets its row's options";
}

TEST_F(TorvixListPageTest, ValueKindsGetTheirCellsWithDefaultsAndTheLastValue)
{
    statusStore() = StatusStore();
    TorvixListPage *list = build(page);
    struct Row
    {
        const char *kind;
        const char *options;
        const std::type_info &cell;
    };
    const Row rows[] = {
        {"sendvalue", "1.001", typeid(TorvixSendValueCell)},
        {"freevalue", "", typeid(TorvixFreeValueCell)},
        {"tempc", "", typeid(TorvixFreeValueCell)},
        {"inten", "", typeid(TorvixFreeValueCell)},
        {"wind", "", typeid(TorvixFreeValueCell)},
        {"press", "", typeid(TorvixFreeValueCell)},
        {"humid", "", typeid(TorvixFreeValueCell)},
        {"time", "", typeid(TorvixClockCell)},
        {"time", "spacer", typeid(TorvixBaseCell)},
        {"freecontrol", "", typeid(TorvixFreeControlCell)},
        {"tempcontrol", "", typeid(TorvixFreeControlCell)},
        {"iconrow", "nroficons=1", typeid(TorvixIconRowCell)},
        {"flextext", "desc=Hello", typeid(TorvixFlexTextCell)},
        {"Tempc", "", typeid(TorvixBaseCell)},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(std::string(r.kind) + " " + r.options);
        TorvixPageComponent *pc = addNode(page, r.kind, r.options, {}, "9/9/9");
        std::unique_ptr<TorvixBaseCell> cell(list->CreateListCell(pc, false));
        EXPECT_EQ(typeid(*cell), r.cell);
    }

    // The default units stand under the row's own; the cached value shows at once.
    TorvixPageComponent *outside = addNode(page, "tempc", "units=*s;K,decimals=1", {}, "3/3/3");
    outside->Name = "Outside";
    outside->setCurrentFValue(21.25);
    std::unique_ptr<TorvixBaseCell> value(list->CreateListCell(outside, false));
    EXPECT_EQ(value->leftLabel->text(), "Outside");
    EXPECT_EQ(value->rightLabel->text(), "21.3 K");

    // A value never reported shows as unknown, and the row caches nothing for it.
    TorvixPageComponent *unread = addNode(page, "tempc", "", {}, "3/3/9");
    std::unique_ptr<TorvixBaseCell> unknown(list->CreateListCell(unread, false));
    EXPECT_EQ(unknown->rightLabel->text(), unknownValueText());
    EXPECT_EQ(unread->knownFValue(), std::nullopt);

    TorvixPageComponent *humid = addNode(page, "humid", "", {}, "3/3/4");
    humid->setCurrentFValue(48);
    std::unique_ptr<TorvixBaseCell> humidity(list->CreateListCell(humid, false));
    EXPECT_EQ(humidity->rightLabel->text(), "48.00 %");

    // A set point takes the temperature defaults unless its options name those keys.
    TorvixPageComponent *setPoint = addNode(page, "tempcontrol", "decimals=1,st=0.5", {}, "3/3/5");
    std::unique_ptr<TorvixBaseCell> control(list->CreateListCell(setPoint, false));
    const auto &settings = static_cast<TorvixFreeControlCell *>(control.get())->settings();
    EXPECT_EQ(settings.format.decimals, 1);
    EXPECT_EQ(settings.sendEIS, "9.001");
    EXPECT_EQ(settings.format.units, QString::fromUtf8(" \u00B0C"));

    // A clock starts from its cached seconds, past 2038 too.
    TorvixPageComponent *clock = addNode(page, "time", "", {}, "3/3/6");
    clock->setValue("4102444800", {}, 0);
    std::unique_ptr<TorvixBaseCell> clockCell(list->CreateListCell(clock, false));
    EXPECT_EQ(static_cast<TorvixClockCell *>(clockCell.get())->ival, Q_INT64_C(4102444800));
    statusStore() = StatusStore();
}

TEST_F(TorvixListPageTest, DesignOneStartsWithASpacer)
{
    setDesign(1, 0, false, false);
    TorvixListPage *list = build(page);
    ASSERT_EQ(list->cells.size(), 5);
    EXPECT_TRUE(list->cells.first()->isTopSpacer);
    EXPECT_EQ(list->cells.first()->pagecomponent, page);
}

TEST_F(TorvixListPageTest, PlaceholderPageShowsOneRow)
{
    TorvixListPage *list = build(nullptr);
    ASSERT_EQ(list->cells.size(), 1);
    EXPECT_EQ(list->cells.first()->pagecomponent->cType, "emptystartup");
}

TEST_F(TorvixListPageTest, StatusLinesReachTheRows)
{
    TorvixListPage *list = build(page);
    auto *recording = new RecordingCell(list, bound);
    list->cells.append(recording);
    TorvixBaseCell *boundCell = list->cells.at(2);
    EXPECT_FALSE(boundCell->isEnabled) << "bound, no value yet";
    list->processStatusData("S 77 I 1\r\nG 1/1/1 1.001 0 extra\ns 77 I 0\nS 1\nA 7 0 x");
    EXPECT_EQ(recording->lines, QStringList({"S 77 I 1", "G 1/1/1 1.001 0"}));
    EXPECT_TRUE(boundCell->isEnabled) << "the page's bindings took the value first";
    list->cells.removeLast();
    delete recording;
}

// The value cache file's bytes.
std::string savedCache()
{
    return statusStore().serialised().toStdString();
}

// The rows keep what they were pushed in the value cache, whose file must read the same
// whatever way the rows find their entries: in the order first written, values replaced in
// place, a key shared by two rows (1/1/1, 1/1/3) written once.
TEST_F(TorvixListPageTest, PushedValuesReachTheValueCacheFile)
{
    statusStore() = StatusStore();
    TorvixPageComponent *rows = addNode(page, "section");
    addNode(rows, "switch", {}, {}, "1/1/1");
    addNode(rows, "dimmer", {}, {}, "1/1/2");
    addNode(rows, "tempc", "decimals=1", {}, "1/1/3");
    addNode(rows, "freevalue", {}, {}, "1/1/3");
    addNode(rows, "freevalue", {}, {}, "1/1/4");
    TorvixListPage *list = build(page);
    const QString burst = "S 1/1/4 F -0,5\nS 1/1/1 I 1\nS 1/1/2 I 55.4\nS 1/1/3 F 21.25\n";
    list->processStatusData(burst);
    // Only what was pushed: a slot the gateway never reported stays out of the file.
    const std::string first = "\xEF\xBB\xBF"
                              "0.1/1/4.F1=-0.5\n0.1/1/1.I1=1\n0.1/1/2.F1=55\n0.1/1/3.F1=21.25\n";
    EXPECT_EQ(savedCache(), first);
    list->processStatusData(QString(burst.constData(), burst.size()));
    EXPECT_EQ(savedCache(), first);
    list->processStatusData("S 1/1/1 I 0\nS 1/1/3 F 19\nS 1/1/2 I 100.5");
    EXPECT_EQ(savedCache(), "\xEF\xBB\xBF"
                            "0.1/1/4.F1=-0.5\n0.1/1/1.I1=0\n0.1/1/2.F1=100\n0.1/1/3.F1=19\n");
    statusStore() = StatusStore();
}

TEST_F(TorvixListPageTest, RefreshAsksForTheRowsValues)
{
    TorvixListPage *list = build(page);
    kanzo.reads.clear();
    list->RefreshValues();
    QStringList keys;
    for (const auto &read : kanzo.reads)
        keys << read.statusgroup;
    EXPECT_TRUE(keys.contains("77"));
}

TEST_F(TorvixListPageTest, HiddenRowsTakeNoRoom)
{
    bound->extra = "vis=0";
    bound->initVisEn();
    TorvixListPage *list = build(page);
    list->iconsVisibilityUpdate();
    EXPECT_TRUE(list->cells.at(2)->isHidden());
    EXPECT_FALSE(list->cells.at(1)->isHidden());
}

TEST_F(TorvixListPageTest, ShownPagesAreReported)
{
    TorvixListPage *list = build(page);
    list->didShow();
    EXPECT_TRUE(kanzo.calls.contains("PageOpened 5"));
}

TEST_F(TorvixListPageTest, BackgroundPictureOnlyInTheClassicDesign)
{
    TorvixListPage *list = build(page);
    QImage picture(8, 8, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    list->setBGimage(picture, 4);
    EXPECT_FALSE(list->BGimage->picture().isNull());
    setDesign(1, 0, false, false);
    list->setBGimage(picture, 4);
    EXPECT_TRUE(list->BGimage->picture().isNull());
}

TEST_F(TorvixListPageTest, BackgroundPictureCoversTheVisiblePage)
{
    TorvixListPage *list = buildLarge(60);
    QImage picture(64, 64, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    for (const int mode : {2, 3, 5}) {
        list->setBGimage(picture, mode);
        for (const int scrolled : {0, 400}) {
            list->verticalScrollBar()->setValue(scrolled);
            list->doLayout(nullptr);
            const QRect visible(QPoint(0, list->verticalScrollBar()->value()),
                                list->viewport()->size());
            EXPECT_TRUE(list->BGimage->geometry().contains(visible))
                << "mode " << mode << " scrolled " << scrolled;
        }
    }
}

TEST_F(TorvixListPageTest, ColoursReachTheRows)
{
    TorvixListPage *list = build(page);
    list->setPageFGColor(0xFF112233);
    list->setPageSPColor(0xFF445566);
    list->setPageBGColor(0xFF778899);
    EXPECT_EQ(list->getPageBGColor(), 0xFF778899);
    for (const TorvixBaseCell *cell : list->cells) {
        EXPECT_EQ(cell->fgColor(), 0xFF112233u);
        EXPECT_EQ(cell->spColor(), 0xFF445566u) << "the cell colour";
        EXPECT_EQ(cell->bgColor(), 0xFF778899u) << "the page colour";
    }
    setDesign(1, 0, false, false);
    list->setPageBGColor(0xFF778899);
    EXPECT_EQ(list->getPageBGColor(), getThemePageBGColor()) << "design one takes the theme's";
}

TEST_F(TorvixListPageTest, FirstLayoutRunsOnceLater)
{
    TorvixListPage *list = build(page);
    clock.advance(TorvixListPage::firstLayoutDelayMs - 1);
    EXPECT_FALSE(list->dodi);
    clock.advance(1);
    EXPECT_TRUE(list->dodi);
    QPointer<TorvixListPage> gone = build(page);
    delete stack;
    stack = nullptr;
    clock.advance(TorvixListPage::firstLayoutDelayMs);
    EXPECT_TRUE(gone.isNull());
}

} // namespace

namespace {

TEST_F(TorvixListPageTest, LargePagesBuildTheRowsAsTheyComeIntoView)
{
    TorvixListPage *list = buildLarge(1000);
    EXPECT_EQ(list->rowCount(), 1000);
    ASSERT_GT(list->cells.size(), 480 / 60) << "the visible rows";
    EXPECT_LT(list->cells.size(), 100);
    EXPECT_EQ(list->cells.first()->leftLabel->text(), "Light 0");
    EXPECT_GT(list->widget()->height(), 1000 * 30) << "room for every row";
    EXPECT_TRUE(cellsInDisplayOrder(list));

    const qsizetype built = list->cells.size();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum() / 2);
    EXPECT_GT(list->cells.size(), built);
    EXPECT_TRUE(cellsInDisplayOrder(list));
    const QRect visible(0, list->verticalScrollBar()->value(), 320, list->viewport()->height());
    int shown = 0;
    for (const TorvixBaseCell *cell : list->cells)
        shown += cell->geometry().intersects(visible) ? 1 : 0;
    EXPECT_GE(shown, 480 / 60) << "the rows now in view are built";
}

// A page of thousands of rows reads, at each refresh, the rows in and near its view first,
// then the others in turn from where the last refresh stopped, a thousand rows in all
// (pages/refreshRoundRows) and in the one batch of the refresh: the gateway answers it before
// the next is due, and every row is read over a few refreshes.
TEST_F(TorvixListPageTest, LargePagesReadTheRowsInViewFirstAndTheOthersInTurn)
{
    expectRoundsOfConfiguredRows();
}

// A configured round size takes effect: a page of 750 rows, which the default reads whole at
// each refresh, reads 300 of them at a time.
TEST_F(TorvixListPageTest, AConfiguredRoundSizeIsWhatARefreshReads)
{
    orvixtest::ConfigScope config("[pages]\nrefreshRoundRows=300\n");
    ASSERT_TRUE(config.problems.isEmpty());
    expectRoundsOfConfiguredRows();
}

TEST_F(TorvixListPageTest, RowsBuiltLaterShowTheStatusPushedBefore)
{
    TorvixListPage *list = buildLarge(1000);
    ASSERT_LT(list->cells.size(), 900);
    list->processStatusData("S 2/3/132 I 0\r\nS 2/3/132 I 1\r\nS 2/3/133 I 1\r\nS 2/3/133 I 0");
    const auto *row900 = qobject_cast<TorvixSwitchCell *>(list->rowCell(900));
    const auto *row901 = qobject_cast<TorvixSwitchCell *>(list->rowCell(901));
    ASSERT_NE(row900, nullptr);
    ASSERT_NE(row901, nullptr);
    EXPECT_EQ(row900->leftLabel->text(), "Light 900");
    EXPECT_TRUE(row900->fonoff) << "the last line of its key";
    EXPECT_FALSE(row901->fonoff);
    EXPECT_TRUE(cellsInDisplayOrder(list));
    list->processStatusData("S 2/3/132 I 0\r\nS 2/3/133 I 1");
    EXPECT_FALSE(row900->fonoff) << "a built row takes its lines at once";
    EXPECT_TRUE(row901->fonoff);
}

// A Page Down on a long page lays out the rows it builds, each once, and none of the rows
// that were in the content already: a scroll changes nothing in them. Rows that come back
// from far away are laid out again (they may have missed a layout while set aside).
TEST_F(TorvixListPageTest, APageDownLaysOutOnlyTheRowsItBringsIntoTheContent)
{
    TorvixListPage *list =
        buildLarge(3000, nullptr, {countingSwitchKinds, RowKindTable().placeholder});
    QScrollBar *scroll = list->verticalScrollBar();
    for (int page = 0; page < 4; ++page)
        QTest::keyClick(list, Qt::Key_PageDown);
    ASSERT_GT(scroll->value(), 3 * list->viewport()->height());
    CountingSwitchCell::layouts = 0;
    const qsizetype built = list->cells.size();
    QTest::keyClick(list, Qt::Key_PageDown);
    const qsizetype builtNow = list->cells.size() - built;
    ASSERT_GT(builtNow, 0);
    EXPECT_EQ(CountingSwitchCell::layouts, builtNow);

    CountingSwitchCell::layouts = 0;
    scroll->setValue(0);
    EXPECT_EQ(list->cells.size(), built + builtNow) << "the rows at the top were built before";
    EXPECT_GT(CountingSwitchCell::layouts, 0) << "the rows coming back";
    const int nearView = (list->viewport()->height() + 2 * TorvixListPage::buildMarginPx) / 50 + 2;
    EXPECT_LE(CountingSwitchCell::layouts, nearView);
}

// A long page lays out again only what changed: as rows are built while it scrolls, and when
// a row above the view changes height, every row still starts where the one before it ends.
TEST_F(TorvixListPageTest, LargePageRowsStayStackedAsTheyAreBuiltAndChange)
{
    for (const int design : {0, 1}) {
        setDesign(design, 0, false, false);
        TorvixListPage *list = buildLarge(3000);
        QScrollBar *scroll = list->verticalScrollBar();
        const auto expectStacked = [list](const char *when) {
            DockLayout *dock = static_cast<DockedRows *>(list->widget())->dock();
            int next = 0;
            for (int i = 0; i < dock->count(); ++i) {
                QLayoutItem *item = dock->itemAt(i);
                if (item->isEmpty())
                    continue;
                const QMargins margins =
                    item->widget() ? dock->margins(item->widget()) : QMargins();
                const QRect room = item->geometry().marginsAdded(margins);
                ASSERT_EQ(room.top(), next) << when << ": row " << i;
                if (!item->widget()) // a row not built, or set aside
                    ASSERT_EQ(room.height(), item->sizeHint().height()) << when << ": row " << i;
                next = room.bottom() + 1;
            }
            EXPECT_EQ(list->widget()->height(), qMax(next, list->viewport()->height())) << when;
        };
        expectStacked("first built");
        for (int page = 0; page < 6; ++page)
            scroll->setValue(scroll->value() + list->viewport()->height());
        expectStacked("scrolled down");

        TorvixBaseCell *above = list->rowCell(2);
        TorvixBaseCell *below = list->cells.last();
        const int belowTop = below->y();
        above->setCellHeight(above->height() + 25);
        orvixtest::runPendingEvents();
        expectStacked("a row above the view grew");
        EXPECT_EQ(below->y(), belowTop + 25) << "the rows below moved down";

        // The row before the last, set aside, becomes the last one shown: in design one it
        // then ends its group with the room for its shadow.
        list->rowCell(list->rowCount() - 2);
        scroll->setValue(scroll->value() + 1);
        TorvixPageComponent *lastRow = list->rowComponent(list->rowCount() - 1);
        for (const char *visible : {"vis=0", ""}) {
            lastRow->extra = visible;
            lastRow->initVisEn();
            list->iconsVisibilityUpdate();
            orvixtest::runPendingEvents();
            expectStacked(*visible ? "the last row hidden" : "the last row shown again");
        }

        scroll->setValue(scroll->maximum());
        expectStacked("scrolled to the end");
        const TorvixBaseCell *last = list->cells.last();
        ASSERT_EQ(last->pagecomponent, list->rowComponent(list->rowCount() - 1))
            << "the last row was built as it came into view";
        EXPECT_TRUE(last->geometry().intersects(
            QRect(0, scroll->value(), list->viewport()->width(), list->viewport()->height())))
            << "the last row is built where the view shows it";
        delete std::exchange(stack, nullptr);
    }
}

// Rows far from the view of a long page are set aside while it scrolls. Scrolled back to them,
// the user sees what changed meanwhile (a value pushed, a row hidden), rows hidden before stay
// hidden, and a tap on a row reaches it.
TEST_F(TorvixListPageTest, LargePageRowsComingBackIntoViewShowWhatChangedAndTakeTaps)
{
    const auto hide = [](TorvixListPage *list, int row) {
        list->rowComponent(row)->extra = "vis=0";
        list->rowComponent(row)->initVisEn();
        list->iconsVisibilityUpdate();
    };
    // The shown row after follows the one before with no room between them.
    const auto follows = [](const TorvixBaseCell *after, const TorvixBaseCell *before) {
        return after->y() - after->outerMargins().top() ==
               before->geometry().bottom() + 1 + before->outerMargins().bottom();
    };
    for (const int design : {0, 1}) {
        setDesign(design, 0, false, false);
        TorvixListPage *list = buildLarge(3000);
        QScrollBar *scroll = list->verticalScrollBar();
        auto *pushed = qobject_cast<TorvixSwitchCell *>(list->rowCell(2));
        ASSERT_NE(pushed, nullptr);
        const auto awayAndBack = [&](const std::function<void()> &meanwhile) {
            for (int page = 0; page < 6; ++page)
                scroll->setValue(scroll->value() + list->viewport()->height());
            ASSERT_FALSE(pushed->isVisible());
            meanwhile();
            scroll->setValue(0);
            orvixtest::runPendingEvents();
        };
        const std::string when = "design " + std::to_string(design);
        hide(list, 5);
        awayAndBack([&] { list->processStatusData("S 2/0/2 I 1"); });
        EXPECT_TRUE(pushed->isVisible()) << when;
        EXPECT_TRUE(pushed->fonoff) << when << ": the value pushed while away";
        EXPECT_TRUE(list->rowCell(5)->isHidden()) << when << ": hidden before";
        EXPECT_TRUE(follows(list->rowCell(6), list->rowCell(4))) << when;

        awayAndBack([&] { hide(list, 3); });
        EXPECT_TRUE(list->rowCell(3)->isHidden()) << when << ": hidden while away";
        EXPECT_TRUE(follows(list->rowCell(4), pushed)) << when;

        kanzo.writes.clear();
        list->rowComponent(2)->sendgroup = "3/0/2";
        clock.advance(1000); // no tap right after a scroll
        const QPoint at = pushed->mapTo(&area, QPoint(pushed->width() / 3, pushed->height() / 2));
        QTest::mouseClick(area.windowHandle(), Qt::LeftButton, {}, at);
        ASSERT_EQ(kanzo.writes.size(), 1) << when << ": the tap reached the row";
        EXPECT_EQ(kanzo.writes.first().group, "3/0/2") << when;
        EXPECT_EQ(kanzo.writes.first().value, "0")
            << when << ": switched off from the value pushed";
        delete std::exchange(stack, nullptr);
    }
}

// Scrolled to its end, a long page shows its last row whole, though the rows built there are
// higher than the rows above them were (in design one the last row of a group keeps room for
// its shadow; a thermostat row is higher than a switch row in both designs).
TEST_F(TorvixListPageTest, LargePageScrolledToItsEndShowsTheLastRowWhole)
{
    struct Case
    {
        int design;
        const char *lastKind;
    };
    for (const Case &c : {Case{0, "rtc"}, Case{1, nullptr}, Case{1, "rtc"}}) {
        setDesign(c.design, 0, false, false);
        TorvixListPage *list = buildLarge(3000, c.lastKind);
        QScrollBar *scroll = list->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        orvixtest::runPendingEvents();
        const TorvixBaseCell *last = list->cells.last();
        const std::string when = "design " + std::to_string(c.design) + ", last row " +
                                 (c.lastKind ? c.lastKind : "switch");
        ASSERT_EQ(last->pagecomponent, list->rowComponent(list->rowCount() - 1)) << when;
        EXPECT_EQ(scroll->value(), scroll->maximum()) << when;
        const QRect room = last->geometry().marginsAdded(last->outerMargins());
        EXPECT_EQ(room.bottom() + 1, scroll->value() + list->viewport()->height())
            << when << ": the last row ends where the view ends";
        delete std::exchange(stack, nullptr);
    }
}

} // namespace
