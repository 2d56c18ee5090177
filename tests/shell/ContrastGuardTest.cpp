// Every page of the three demos and the main dialogs, rendered in the classic design and in
// every colour scheme of design one: each text and icon drawn must stand out from what lies
// under it (4.5:1 for text, 3:1 for large text and icons).
#include "InkRecorder.h"
#include "MainWindowView.h"
#include "MenuDialogs.h"

#include "core/Localisation.h"
#include "gateway/DemoProfiles.h"
#include "gateway/TKanzo.h"
#include "shell/DialogForms.h"
#include "shell/MainMenus.h"
#include "shell/TAboutForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TSchedulerForm.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "widgets/oDesign.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

struct Look
{
    int design;
    int scheme;
};

struct GuardCase
{
    int demo;
    Look look;
};

void PrintTo(const GuardCase &c, std::ostream *out)
{
    *out << "demo " << c.demo << " design " << c.look.design << " scheme " << c.look.scheme;
}

std::vector<GuardCase> everyDemoInEveryLook()
{
    std::vector<GuardCase> cases;
    for (int demo = 1; demo <= 3; ++demo) {
        cases.push_back({demo, {0, 0}});
        // Schemes 0 and 1 are the same look.
        for (int scheme = 1; scheme <= 6; ++scheme)
            cases.push_back({demo, {1, scheme}});
    }
    return cases;
}

// Long enough for every delayed layout pass of a page or dialog and the demo's answers to
// the lists a dialog asks for when it opens (these chain: the dialog's delayed start asks,
// the demo answers later). The clock is the test's, so this costs no real time.
constexpr int lateWorkMs = 3000;

QAction *menuItem(TMainForm &form, const QString &text)
{
    for (QAction *title : form.menuBar()->actions()) {
        for (QAction *item : title->menu() ? title->menu()->actions() : QList<QAction *>()) {
            if (item->text() == text)
                return item;
        }
    }
    return nullptr;
}

bool settled(TorvixLayout &tree)
{
    for (TorvixPages *stack : tree.findChildren<TorvixPages *>()) {
        if (stack->animating)
            return false;
        for (const TorvixPageController *page : stack->pagesL) {
            if (page->animating)
                return false;
        }
    }
    return true;
}

QString hex(ArgbColor color)
{
    return QStringLiteral("#%1").arg(color & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

// What is hard to read on the window now, each line naming where (place).
QStringList hardToRead(QWidget &window, const QString &place)
{
    QStringList faults;
    for (const Ink &ink : inksOf(window)) {
        if (ink.ratio() < ink.needed)
            faults << QStringLiteral("%1: \"%2\" %3 on %4 (%5:1, needs %6:1) at %7,%8")
                          .arg(place, ink.what, hex(ink.ink), hex(ink.under))
                          .arg(ink.ratio(), 0, 'f', 2)
                          .arg(ink.needed)
                          .arg(ink.rect.x())
                          .arg(ink.rect.y());
    }
    return faults;
}

// Every drop-down list the dialog shows, opened as a tap opens it: its list, a window of its
// own over the dialog.
QStringList openDropDownFaults(QWidget &dialog, const QString &place)
{
    QStringList faults;
    for (QComboBox *field : dialog.findChildren<QComboBox *>()) {
        if (!field->isVisible() || field->count() == 0)
            continue;
        field->showPopup();
        QWidget *list = field->view()->window();
        if (!QTest::qWaitForWindowExposed(list)) {
            faults << place + QStringLiteral(": a drop-down list did not open");
            continue;
        }
        faults << hardToRead(*list, place + QStringLiteral(" drop-down list"));
        field->hidePopup();
    }
    return faults;
}

// The schedule editor's target picker, opened on the first action of the first schedule:
// its rows lie on the editor's panel, not on a page.
QStringList targetPickerFaults(TMainForm &form, orvixtest::TestClock &clock)
{
    auto *editor = form.findChild<TSchedulerForm *>();
    if (!editor || editor->SchedulersLV->count() == 0)
        return {QStringLiteral("target picker: no schedule to open")};
    editor->SchedulersLV->setCurrentRow(0);
    clock.advance(lateWorkMs);
    editor->ActionsLBItemClick(0);
    editor->ChangeActionButtonClick();
    clock.advance(lateWorkMs);
    if (editor->SelectItemPanel->isHidden() || !editor->targetChooser())
        return {QStringLiteral("target picker: not shown")};
    QStringList faults = hardToRead(form, QStringLiteral("target picker"));
    editor->CancelButtonClick();
    return faults;
}

class ContrastGuardTest : public ::testing::TestWithParam<GuardCase>
{
protected:
    orvixtest::HomeScope home;
    orvixtest::TestClock clock;
};

TEST_P(ContrastGuardTest, EveryTextAndIconStandsOutFromWhatLiesUnderIt)
{
    const auto [demo, look] = GetParam();
    TMainForm form;
    createDialogForms(form);
    form.resize(400, 650);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QAction *start = menuItem(form, Translate(QStringLiteral("Start demo %1").arg(demo)));
    ASSERT_TRUE(start && start->isEnabled());
    start->trigger();
    TKanzo &kanzo = *form.kanzo();
    ASSERT_TRUE(clock.advanceUntil([&] { return kanzo.demoNumber() == demo; }));
    // The pages are made again in the look, as a change in the design dialog does.
    setDesign(look.design, look.scheme);
    kanzo.profiles().parseProfileXML(*builtinDemoProfile(demo, kanzo.settingsValues().Lang));
    QPointer<TorvixLayout> tree;
    ASSERT_TRUE(clock.advanceUntil([&] { return (tree = orvixtest::shownTree(form)); }));

    QStringList faults;
    for (TorvixPageComponent *page : titledPages(tree->MainPageComponent.data())) {
        tree->GotoPage(nullptr, page, -1);
        ASSERT_TRUE(clock.advanceUntil([&] { return settled(*tree); }, 10000));
        clock.advance(lateWorkMs);
        faults << hardToRead(form, page->Name);
    }
    // The dialogs of the menus, over the demo.
    const MainMenus &menus = form.menus();
    ASSERT_NO_FATAL_FAILURE(orvixtest::forEachMenuDialog(
        form, clock,
        {menus.GeneralSettingsMenu, menus.StyleSettingsMenu, menus.ScenariosMenu,
         menus.SchedulersMenu, menus.AlertLogMenu, menus.DeviceFirmwareMenu},
        [&](const QAction &command, QWidget &dialog) {
            faults << hardToRead(form, command.text());
            faults << openDropDownFaults(dialog, command.text());
            if (&command == menus.SchedulersMenu)
                faults << targetPickerFaults(form, clock);
        }));
    // The about box, a window of its own.
    menus.AboutAction->trigger();
    auto *about = form.findChild<TAboutForm *>();
    ASSERT_TRUE(about);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    clock.advance(lateWorkMs);
    faults << hardToRead(*about, QStringLiteral("about box"));
    about->reject();
    faults.removeDuplicates();
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " hard to read:\n"
                                  << qPrintable(faults.join(QLatin1Char('\n')));
    form.close();
}

INSTANTIATE_TEST_SUITE_P(EveryDemo, ContrastGuardTest, ::testing::ValuesIn(everyDemoInEveryLook()),
                         [](const ::testing::TestParamInfo<GuardCase> &info) {
                             const Look look = info.param.look;
                             return "Demo" + std::to_string(info.param.demo) +
                                    (look.design == 0 ? std::string("_Classic")
                                                      : "_Scheme" + std::to_string(look.scheme));
                         });

} // namespace
