// Each built-in demo, started from the orvix menu in each language the program carries,
// through a real main window: its pages show in that language, a tap on a switch row
// changes the simulated value and the row follows the status line the demo pushes back,
// and the same menu item ends the demo.
#include "cells/SwitchCellPolicy.h"
#include "cells/SwitchImage.h"
#include "cells/ToggleSwitch.h"
#include "cells/TorvixPageCell.h"
#include "cells/TorvixSwitchCell.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TDemoController.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixListPage.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPageHeader.h"
#include "pages/TorvixPages.h"
#include "shell/MainMenus.h"
#include "shell/MainWindowView.h"
#include "shell/StoredLanguage.h"
#include "shell/TMainForm.h"
#include "support/DemoLanguages.h"
#include "support/HomeScope.h"
#include "support/LanguageScope.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

namespace {

struct DemoCase
{
    int demo;
    QString language;
};

void PrintTo(const DemoCase &c, std::ostream *out)
{
    *out << "demo " << c.demo << " in " << c.language.toStdString();
}

std::vector<DemoCase> everyDemoInEveryLanguage()
{
    std::vector<DemoCase> cases;
    for (int demo = 1; demo <= 3; ++demo) {
        for (const QString &language : orvixtest::demoLanguages())
            cases.push_back({demo, language});
    }
    return cases;
}

// The design each demo shows in: design type and colour scheme.
std::pair<int, int> demoDesign(int demo)
{
    static const std::pair<int, int> designs[] = {{1, 4}, {1, 1}, {0, 0}};
    return designs[demo - 1];
}

// Every caption a demo page may show in the language: the demo profiles' translation
// table and, for the texts the table lacks, the program's strings file. Group headers
// show theirs in capitals.
QSet<QString> captionsIn(const QString &language)
{
    const QStringList &columns = orvixtest::demoLanguages();
    QSet<QString> captions;
    QFile table(orvixtest::sourcePath(QStringLiteral("resources/demo/src/texts.tsv")));
    EXPECT_TRUE(table.open(QIODevice::ReadOnly | QIODevice::Text));
    for (const QString &line : QString::fromUtf8(table.readAll()).split(QLatin1Char('\n'))) {
        const QStringList cells = line.split(QLatin1Char('\t'));
        if (!line.startsWith(QLatin1Char('#')) && cells.size() == columns.size())
            captions.insert(cells.at(columns.indexOf(language)));
    }
    QFile strings(orvixtest::sourcePath(QStringLiteral("resources/languages/LS") + language));
    EXPECT_TRUE(strings.open(QIODevice::ReadOnly));
    for (const QString &text : parseStringsFile(strings.readAll()))
        captions.insert(text);
    for (const QString &text : QSet<QString>(captions))
        captions.insert(QLocale().toUpper(text));
    return captions;
}

QMenu *orvixMenu(TMainForm &form)
{
    for (QAction *entry : form.menuBar()->actions()) {
        if (entry->menu() && entry->menu()->title() == QLatin1String("orvix"))
            return entry->menu();
    }
    return nullptr;
}

// Opens the menu and clicks the item that reads text.
void clickMenuItem(QMenu *menu, const QString &text)
{
    menu->popup(QPoint(0, 0));
    ASSERT_TRUE(orvixtest::waitUntil([menu] { return menu->isVisible(); }));
    QAction *item = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            item = action;
    }
    ASSERT_NE(item, nullptr) << "the menu has no item " << qPrintable(text);
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    EXPECT_TRUE(orvixtest::waitUntil([menu] { return !menu->isVisible(); }));
}

// A finger on the widget's middle, once the shared tap debounce lets a tap through: press
// and release go to the window, which hands them to whatever lies at that point.
void tap(QWidget *widget)
{
    ASSERT_TRUE(orvixtest::waitUntil([] { return !IsTapTooSoon(); }));
    QWidget *window = widget->window();
    const QPoint at = widget->mapTo(window, widget->rect().center());
    QWidget *hit = window->childAt(at);
    ASSERT_TRUE(hit == widget || widget->isAncestorOf(hit)) << "something covers the row";
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, at);
}

TorvixListPage *listOf(const TorvixPageController *page)
{
    return qobject_cast<TorvixListPage *>(page->pageView);
}

// The list pages in view: the top page of every page stack that shows, once it has
// settled (no slide running, first layout done).
QList<TorvixPageController *> shownPages(TorvixLayout *tree)
{
    QList<TorvixPageController *> shown;
    for (TorvixPages *stack : tree->findChildren<TorvixPages *>()) {
        TorvixPageController *top = stack->pagesL.last();
        if (stack->isVis(top) && listOf(top))
            shown << top;
    }
    for (const TorvixPageController *page : shown) {
        if (page->xOwner->animating || !listOf(page)->dodi)
            return {};
    }
    return shown;
}

QStringList captionsOf(const QList<TorvixPageController *> &pages)
{
    QStringList captions;
    for (const TorvixPageController *page : pages) {
        if (page->pageHeader && page->pageHeader->nameLabel)
            captions << page->pageHeader->nameLabel->text();
        for (const TorvixBaseCell *cell : listOf(page)->cells) {
            if (!cell->isHidden() && cell->leftLabel)
                captions << cell->leftLabel->text();
        }
    }
    captions.removeAll(QString());
    return captions;
}

void expectCaptionsIn(const QString &language, const QList<TorvixPageController *> &pages)
{
    const QSet<QString> known = captionsIn(language);
    const QStringList shown = captionsOf(pages);
    EXPECT_FALSE(shown.isEmpty()) << "the pages show no captions";
    for (const QString &caption : shown)
        EXPECT_TRUE(known.contains(caption))
            << qPrintable(caption) << " is no " << qPrintable(language)
            << " text of the demo profiles";
}

// A switch row that one tap turns: no question first, no shutter move, not read-only.
bool turnsOnTap(const QString &options)
{
    const SwitchOptions o = parseSwitchOptions(options);
    return !o.confirm && !o.readOnly && !o.stop && !o.isJalz && !o.twoButton;
}

TorvixSwitchCell *switchOn(const QList<TorvixPageController *> &pages)
{
    for (const TorvixPageController *page : pages) {
        for (TorvixBaseCell *cell : listOf(page)->cells) {
            auto *row = qobject_cast<TorvixSwitchCell *>(cell);
            if (row && row->isVis() && row->isEnabled && turnsOnTap(row->extra()))
                return row;
        }
    }
    return nullptr;
}

bool pageHasSwitch(const TorvixPageComponent *page)
{
    for (const TorvixPageComponent *section : page->childeren) {
        for (const TorvixPageComponent *row : section->childeren) {
            if (row->cType == QLatin1String("switch") && turnsOnTap(row->extra))
                return true;
        }
    }
    return false;
}

// The page a page row opens: a link row names it by its number.
const TorvixPageComponent *pageOpenedBy(const TorvixPageCell *link, const TorvixLayout *tree)
{
    const TorvixPageComponent *row = link->pagecomponent;
    if (!row || row->cType != QLatin1String("subpage"))
        return row;
    const QList<TorvixPageComponent *> path =
        tree->MainPageComponent->findPage(row->value.toInt(), 0, 15);
    return path.isEmpty() ? nullptr : path.last();
}

// A page row on the pages in view that opens a page with a switch row.
TorvixPageCell *linkToSwitch(const QList<TorvixPageController *> &pages, const TorvixLayout *tree)
{
    for (const TorvixPageController *page : pages) {
        for (TorvixBaseCell *cell : listOf(page)->cells) {
            auto *link = qobject_cast<TorvixPageCell *>(cell);
            const TorvixPageComponent *opened = link ? pageOpenedBy(link, tree) : nullptr;
            if (opened && link->isVis() && pageHasSwitch(opened))
                return link;
        }
    }
    return nullptr;
}

// What a switch row shows: its state, and the switch or the picture that tells it.
struct Shown
{
    bool on;
    bool checked;
    QImage picture;
    bool looksAlike(const Shown &other) const
    {
        return checked == other.checked && picture == other.picture;
    }
};

Shown shownBy(const TorvixSwitchCell *row)
{
    const SwitchImage *icon = row->onButton(); // none in the toggle look
    return {row->fonoff, row->switchControl()->isChecked(), icon ? icon->picture() : QImage()};
}

// Taps the row and expects the simulated value to become value at once. The row turns
// itself on the tap; it is put back as it was, so that only the status line pushed
// ~100 ms later can show the value again.
void tapAndFollow(TorvixSwitchCell *row, int id, const QString &value)
{
    const bool before = row->fonoff;
    ASSERT_NO_FATAL_FAILURE(tap(row));
    EXPECT_EQ(DemoController()->statusValue(id), value);
    row->setOnOff(before);
    row->updateImages();
    const bool expected = shownStateFromStatus(value, row->inverted);
    EXPECT_TRUE(orvixtest::waitUntil([&] { return row->fonoff == expected; }))
        << "the row does not follow the status line of id " << id;
}

class DemoFromMenuTest : public ::testing::TestWithParam<DemoCase>
{
protected:
    orvixtest::HomeScope home;
};

TEST_P(DemoFromMenuTest, ShowsItsPagesAndItsSwitchesFollowTheSimulatedValues)
{
    const int demo = GetParam().demo;
    const QString language = GetParam().language;
    orvixtest::LanguageScope texts(language);
    orvixtest::storeLanguageSetting(language);
    TMainForm form;
    TKanzo &kanzo = *form.kanzo();
    ASSERT_EQ(kanzo.settingsValues().Lang, language);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QMenu *menu = orvixMenu(form);
    ASSERT_NE(menu, nullptr);

    ASSERT_NO_FATAL_FAILURE(
        clickMenuItem(menu, Translate(QStringLiteral("Start demo %1").arg(demo))));
    EXPECT_EQ(kanzo.demoNumber(), demo);
    EXPECT_EQ(std::make_pair(getDesign(), getDesignScheme()), demoDesign(demo));
    const QPointer<TorvixLayout> tree = orvixtest::shownTree(form);
    ASSERT_TRUE(tree) << "no view tree in the main panel";
    EXPECT_TRUE(tree->isVisible());
    QList<TorvixPageController *> pages;
    ASSERT_TRUE(orvixtest::waitUntil([&] { return !(pages = shownPages(tree)).isEmpty(); }))
        << "no start page in view";
    expectCaptionsIn(language, pages);

    QPointer<TorvixSwitchCell> row = switchOn(pages);
    if (!row) {
        TorvixPageCell *link = linkToSwitch(pages, tree);
        ASSERT_NE(link, nullptr) << "no switch row in reach of the start pages";
        const TorvixPageComponent *target = pageOpenedBy(link, tree);
        ASSERT_NO_FATAL_FAILURE(tap(link));
        ASSERT_TRUE(orvixtest::waitUntil([&] {
            pages = shownPages(tree);
            return std::any_of(pages.cbegin(), pages.cend(),
                               [target](const TorvixPageController *p) { return p->pc == target; });
        })) << "the page row opens no page";
        expectCaptionsIn(language, pages);
        row = switchOn(pages);
        ASSERT_TRUE(row) << "the opened page shows no switch row";
    }

    const int id = row->pagecomponent->statusgroup.toInt();
    const QString start = DemoController()->statusValue(id);
    ASSERT_EQ(start, QStringLiteral("0")) << "status id " << id << " of the row";
    EXPECT_EQ(row->fonoff, shownStateFromStatus(start, row->inverted));
    const Shown off = shownBy(row);
    tree->refreshtimer.stop(); // the values come back through the status lines only
    ASSERT_NO_FATAL_FAILURE(tapAndFollow(row, id, QStringLiteral("1")));
    EXPECT_NE(row->fonoff, off.on);
    EXPECT_FALSE(shownBy(row).looksAlike(off)) << "on looks like off";
    ASSERT_NO_FATAL_FAILURE(tapAndFollow(row, id, QStringLiteral("0")));
    EXPECT_EQ(row->fonoff, off.on);
    EXPECT_TRUE(shownBy(row).looksAlike(off));

    ASSERT_NO_FATAL_FAILURE(
        clickMenuItem(menu, Translate(QStringLiteral("End demo %1").arg(demo))));
    EXPECT_EQ(kanzo.demoNumber(), 0);
    EXPECT_TRUE(orvixtest::waitUntil([&] { return tree.isNull() && row.isNull(); }))
        << "the demo's pages stay";
    EXPECT_EQ(orvixtest::shownPage(form), QStringLiteral("start screen"))
        << "the account has no configuration yet";
    EXPECT_EQ(form.menus().MenuStartDemo[demo - 1]->text(),
              Translate(QStringLiteral("Start demo %1").arg(demo)));
    form.close();
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, DemoFromMenuTest,
                         ::testing::ValuesIn(everyDemoInEveryLanguage()),
                         [](const ::testing::TestParamInfo<DemoCase> &info) {
                             return "Demo" + std::to_string(info.param.demo) + "_" +
                                    info.param.language.toStdString();
                         });

} // namespace
