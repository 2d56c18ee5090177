/*
 * Drives rows of tappable icons from an option string to what they cause: group writes, page and
 * account calls, opened web addresses and questions. Options go in through row() and taps as mouse
 * events on the icons; the results are read from the fixture's kanzo and from the lists filled by
 * the replaced opener and dialog hook. Status travels the other way, from the shared store or a
 * delivered value through an icon's rule to its selection, and must not send anything. The store
 * is global, so it is emptied around each test.
 */
#include "cells/TorvixIconRowCell.h"
#include "core/OutsidePrograms.h"
#include "core/StatusStore.h"
#include "support/WaitUntil.h"
#include "widgets/CellFixture.h"

using namespace orvixtest;

namespace {

class IconRowCellTest : public CellTest
{
protected:
    void SetUp() override
    {
        CellTest::SetUp();
        statusStore() = StatusStore();
        // The replacement opener captures this fixture, so the saved one has to go back in
        // TearDown(), before the fixture is destroyed.
        savedOpener = desktopOpener();
        desktopOpener() = [this](const QString &target) { opened << target; };
        dialogHooks().askOkCancel = [this](const QString &, const QString &text,
                                           DialogHooks::Answered answered) {
            questions << text;
            answered(true);
        };
    }
    void TearDown() override
    {
        desktopOpener() = savedOpener;
        statusStore() = StatusStore();
        CellTest::TearDown();
    }

    TorvixIconRowCell *row(const QString &options)
    {
        TorvixPageComponent *pc = node(QStringLiteral("iconrow"), options);
        pc->valueOwner = valueOwner;
        auto *made = cell<TorvixIconRowCell>(pc);
        made->setExtra(options);
        // Applying the same options a second time must change nothing: a row with nroficons=1
        // still has one icon afterwards.
        made->setExtra(options);
        return made;
    }
    QStringList sent() const { return kanzo.sentLines(); }
    static void tap(TRowIcon *icon) { click(icon, {3, 3}); }

    std::function<void(const QString &)> savedOpener;
    QString valueOwner = QStringLiteral("0"); // whose values the next row's tree keeps
    QStringList opened;
    QStringList questions;
};

// One icon with a select send to 3/1/0 and a deselect send to 3/1/1.
const char *const sends = "nroficons=1,icon0bgcu=KnL0,icon0bgcs=KnD1,icon0icim=475-0-0,"
                          "icon0slgr=3/1/0,icon0sles=5.010,icon0slva=4,"
                          "icon0usgr=3/1/1,icon0uses=1.001,icon0usva=0";

TEST_F(IconRowCellTest, EveryActionOfATap)
{
    struct Row
    {
        const char *options;
        int taps;
        QStringList sent;
        QStringList opened;
        bool selectedAfter;
    };
    const QString base = QLatin1String(sends);
    // Without a type, taps alternate between the select and the deselect send. Going to an account
    // leaves the icon unselected, while going to a page or menu selects it. A number that does not
    // parse, such as two or 1x, does nothing at all, but a refused web address still selects. A
    // scene with its own send uses that send, and the unknown type zz acts like no type.
    const Row rows[] = {
        {"", 1, {"3/1/0 5.010 4"}, {}, true},
        {"", 2, {"3/1/0 5.010 4", "3/1/1 1.001 0"}, {}, false},
        {",icon0type=ga,icon0gav=2", 1, {"GotoAccount 2"}, {}, false},
        {",icon0type=ga,icon0gav=two", 1, {}, {}, false},
        {",icon0type=gp,icon0gpv=14", 1, {"GotoPageNr 14"}, {}, true},
        {",icon0type=gp,icon0gpv=1x", 1, {}, {}, false},
        {",icon0type=gm,icon0gmv=3", 1, {"GotoMenu 3"}, {}, true},
        // "https://example.org" and "javascript:alert(1)" in hex digits.
        {",icon0type=gw,icon0gwv=68747470733A2F2F6578616D706C652E6F7267", 1, {},
         {"https://example.org"}, true},
        {",icon0type=gw,icon0gwv=6A6176617363726970743A616C657274283129", 1, {}, {}, true},
        {",icon0type=se,icon0sceneid=4", 1, {"3/1/0 5.010 4"}, {}, true},
        {",icon0type=sc,icon0scv=cmd7", 1, {"cmd7 x x"}, {}, true},
        {",icon0type=sc,icon0scv=cmd7,icon0scev=on", 1, {"cmd7 x on"}, {}, true},
        {",icon0type=zz", 1, {"3/1/0 5.010 4"}, {}, true},
        {",icon0svro=0", 1, {}, {}, false},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        kanzo.writes.clear();
        kanzo.calls.clear();
        opened.clear();
        TorvixIconRowCell *iconRow = row(base + QLatin1String(r.options));
        ASSERT_EQ(iconRow->icons().size(), 1);
        for (int i = 0; i < r.taps; ++i)
            tap(iconRow->icons()[0]);
        EXPECT_EQ(sent(), r.sent);
        EXPECT_EQ(opened, r.opened);
        EXPECT_EQ(iconRow->icons()[0]->FSelected, r.selectedAfter);
        delete iconRow;
    }
}

TEST_F(IconRowCellTest, ASceneWithoutItsOwnSendGoesToTheSceneGroup)
{
    TorvixIconRowCell *iconRow =
        row("nroficons=1,icon0bgcu=KnL0,icon0type=se,icon0sceneid=4,icon0scenelearn=1");
    TRowIcon *icon = iconRow->icons()[0];
    tap(icon);
    // The scene number 4 travels as the value, and 0/0/0 is the group used when the icon has none
    // of its own.
    EXPECT_EQ(sent(), QStringList{"0/0/0 5.010 4"});
    EXPECT_TRUE(icon->FSelected);
    EXPECT_TRUE(waitUntil([&] { return !icon->FSelected; }, 2000)) << "deselected a second later";

    kanzo.writes.clear();
    sendMouse(icon, QEvent::MouseButtonPress, {3, 3});
    // Holding for 1100 ms makes this a long press. The release must not add the ordinary send, so
    // the whole list is compared. The single question also shows that the short tap above asked
    // nothing.
    runEventsFor(1100);
    sendMouse(icon, QEvent::MouseButtonRelease, {3, 3});
    EXPECT_EQ(questions, QStringList{"Are you sure?"});
    EXPECT_EQ(sent(), QStringList{"learnScene 4"}) << "a long press learns instead";
}

TEST_F(IconRowCellTest, PulsesLastTheirTimeInSecondsInBothModes)
{
    // Mode 0 sends the select value and, a second later, the deselect value. Mode 1 is the mirror
    // image, so its icon is first selected with setStatus(), which sends nothing.
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        kanzo.writes.clear();
        TorvixIconRowCell *iconRow =
            row(QLatin1String(sends) + QStringLiteral(",icon0swpuls=%1,icon0swpulst=1").arg(mode));
        TRowIcon *icon = iconRow->icons()[0];
        if (mode == 1)
            icon->setStatus(true);
        tap(icon);
        const QString start = mode == 0 ? "3/1/0 5.010 4" : "3/1/1 1.001 0";
        const QString end = mode == 0 ? "3/1/1 1.001 0" : "3/1/0 5.010 4";
        EXPECT_EQ(sent(), QStringList{start});
        EXPECT_EQ(icon->FSelected, mode == 0);
        runEventsFor(600);
        EXPECT_EQ(sent(), QStringList{start}) << "not after milliseconds";
        EXPECT_TRUE(waitUntil([&] { return kanzo.writes.size() == 2; }, 2000));
        EXPECT_EQ(sent(), (QStringList{start, end}));
        EXPECT_EQ(icon->FSelected, mode == 1);

        // A pulse under way ends with its end value when the row goes.
        kanzo.writes.clear();
        // The finished pulse has put the icon back where it began, so this tap starts the same
        // pulse again. Deleting the row has to send the end value, or the group would stay in its
        // pulsed state.
        tap(icon);
        EXPECT_TRUE(icon->pulseRunning());
        delete iconRow;
        EXPECT_EQ(sent(), (QStringList{start, end}));
    }

    // A tap during the pulse ends it: the end value goes out once.
    kanzo.writes.clear();
    TorvixIconRowCell *iconRow = row(QLatin1String(sends) + ",icon0swpuls=0,icon0swpulst=x");
    TRowIcon *icon = iconRow->icons()[0];
    tap(icon);
    tap(icon);
    // Waits longer than the one-second pulses above, so a timer left running after the second tap
    // would show as a third line.
    runEventsFor(1200);
    EXPECT_EQ(sent(), (QStringList{"3/1/0 5.010 4", "3/1/1 1.001 0"}));
}

TEST_F(IconRowCellTest, StatusRulesSelectIcons)
{
    valueOwner = QStringLiteral("3");
    SetStatusInt("3.78.I1", 2);
    // A rule reads group, comparison, value, type: 78-eq-2-i selects icon 1 for the stored 2. Icon
    // 3 lies past nroficons=3 and iconX has no number, so neither makes an icon.
    TorvixIconRowCell *iconRow = row(
        "nroficons=3,icon0bgcu=KnL0,icon0stat=78-eq-1-i,icon1bgcu=KnL0,icon1stat=78-eq-2-i,"
        "icon2bgcu=KnL0,icon2stat=79-gt-20.5-f,icon3bgcu=KnL0,iconXbgcu=KnL0");
    const auto selected = [iconRow] {
        QList<bool> states;
        for (TRowIcon *icon : iconRow->icons())
            states << icon->FSelected;
        return states;
    };
    EXPECT_EQ(selected(), (QList<bool>{false, true, false})) << "the stored value shows at once";
    iconRow->processStatusString("78", "1", "x");
    iconRow->processStatusString("79", "21", "x");
    EXPECT_EQ(selected(), (QList<bool>{true, false, true}));
    EXPECT_EQ(GetStatusInt("3.78.I1"), 1);
    // 20.5 is not greater than 20.5, so icon 2 goes off; icon 0 follows group 78 and stays.
    iconRow->deliverStatusValue("79", "20.5", 0);
    EXPECT_EQ(selected(), (QList<bool>{true, false, false}));
    EXPECT_TRUE(kanzo.writes.isEmpty()) << "status never sends";

    iconRow->RefreshValues();
    QStringList asked;
    for (const auto &read : kanzo.reads)
        asked << read.statusgroup;
    // There is one read for each rule, so group 78, used by two icons, is asked for twice.
    EXPECT_EQ(asked, (QStringList{"78", "78", "79"}));
}

TEST_F(IconRowCellTest, VisibleIconsSpreadOverTheRow)
{
    // Icon 1 has no icon1bgcu, so it is hidden but keeps its place in the list; icon 4 is beyond
    // the count.
    TorvixIconRowCell *iconRow = row("nroficons=3,icon0bgcu=KnL0,icon2bgcu=KnL0,icon4bgcu=KnL0");
    ASSERT_EQ(iconRow->icons().size(), 3);
    TRowIcon *first = iconRow->icons()[0];
    TRowIcon *last = iconRow->icons()[2];
    EXPECT_TRUE(iconRow->icons()[1]->isHidden());
    EXPECT_FALSE(first->isHidden());
    EXPECT_EQ(first->width(), first->height());
    // Two icons, each in the middle of its half.
    EXPECT_NEAR(first->geometry().center().x(), 100, 2);
    EXPECT_NEAR(last->geometry().center().x(), 300, 2);
    EXPECT_GE(first->y(), 0);
    EXPECT_LE(first->geometry().bottom(), iconRow->height());

    iconRow->setExtra("nroficons=1");
    EXPECT_EQ(iconRow->icons().size(), 3) << "icons are never removed";
}

TEST_F(IconRowCellTest, ReadOnlyAndDisabledIconsAreGreyInClassic)
{
    TorvixIconRowCell *iconRow = row(QLatin1String(sends) + ",icon0shro=1");
    TRowIcon *icon = iconRow->icons()[0];
    tap(icon);
    EXPECT_TRUE(kanzo.writes.isEmpty());
    const QImage picture = icon->shownIcon();
    ASSERT_FALSE(picture.isNull());
    // One fully opaque pixel of exactly 0xFF808080 is enough; the search stops at the first, as
    // blended edges would not match.
    bool grey = false;
    for (int y = 0; y < picture.height() && !grey; ++y) {
        for (int x = 0; x < picture.width() && !grey; ++x)
            grey = qAlpha(picture.pixel(x, y)) == 255 && picture.pixel(x, y) == 0xFF808080;
    }
    EXPECT_TRUE(grey);
}

} // namespace
