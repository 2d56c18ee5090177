// The dialogs of the menus, shown over demo 1 in each colour scheme of design one: their lists,
// fields, headers and scroll bars take the scheme's grounds, as the pages do.
#include "MenuDialogs.h"
#include "SchemeBoxes.h"

#include "core/Localisation.h"
#include "gateway/TKanzo.h"
#include "shell/DialogForms.h"
#include "shell/MainMenus.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The parameter is the scheme number that the test body hands to setDesign.
class DialogSchemeTest : public ::testing::TestWithParam<int>
{
protected:
    // Both fields outlive the form, which is a local of the test body and so is destroyed before
    // them.
    orvixtest::HomeScope home;
    orvixtest::TestClock clock;
};

TEST_P(DialogSchemeTest, EveryBoxOfEveryDialogTakesTheSchemesGrounds)
{
    TMainForm form;
    createDialogForms(form);
    form.resize(400, 650);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const MainMenus &menus = form.menus();
    // Triggering the action is not enough: the clock has to be advanced until demo 1 is the
    // current one, and only then is the scheme set.
    menus.MenuStartDemo[0]->trigger();
    ASSERT_TRUE(clock.advanceUntil([&] { return form.kanzo()->demoNumber() == 1; }));
    setDesign(1, GetParam());
    // Faults are gathered over the whole walk, so one run names each command with its off-scheme
    // boxes.
    QStringList faults;
    ASSERT_NO_FATAL_FAILURE(orvixtest::forEachMenuDialog(
        form, clock,
        {menus.GeneralSettingsMenu, menus.StyleSettingsMenu, menus.ScenariosMenu,
         menus.SchedulersMenu, menus.AlertLogMenu, menus.DeviceFirmwareMenu, menus.SimulationMenu},
        [&](const QAction &command, QWidget &dialog) {
            for (const QString &fault : offSchemeBoxes(dialog))
                faults << command.text() + QStringLiteral(": ") + fault;
        }));
    EXPECT_TRUE(faults.isEmpty()) << qPrintable(faults.join(QLatin1Char('\n')));
    // setDesign takes no form, so the choice would outlast this one.
    setDesign(1, 0);
    form.close();
}

// Range leaves out its end, so this gives schemes 1 to 6, named Scheme1 to Scheme6.
INSTANTIATE_TEST_SUITE_P(EveryScheme, DialogSchemeTest, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Scheme" + std::to_string(info.param);
                         });

} // namespace
