// What the main window shows and sends when it starts without a configured account.
#include "cells/TorvixEmptyStartCell.h"
#include "core/OrvixBase.h"
#include "core/TorvixConnector.h"
#include "gateway/TKanzo.h"
#include "shell/FakeDialog.h"
#include "shell/MainWindowView.h"
#include "shell/TMainForm.h"
#include "shell/TsettingsForm.h"
#include "support/HomeScope.h"
#include "support/LanguageScope.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TovButton.h"
#include "widgets/oDesign.h"

#include <QComboBox>
#include <QDate>
#include <QWindow>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

class StartScreenTest : public ::testing::Test
{
protected:
    // The design is set for the whole program and would outlast a test's window, so it is put back
    // for the tests that follow.
    ~StartScreenTest() override { setDesign(0, 0, false, false); }

    // Looks the cell up through the page shown now; the result is null when there is no page or
    // the page holds no such cell. Tests call it again after a page change instead of keeping the
    // pointer.
    static TorvixEmptyStartCell *startCell(const TMainForm &form)
    {
        TorvixPageController *page = shownPageController(form);
        return page ? page->findChild<TorvixEmptyStartCell *>() : nullptr;
    }
    // Lets the tap debouncer forget earlier taps, then clicks the button.
    static void press(TovButton *button)
    {
        // Without this, a press soon after another could be taken for a bounce of the same tap and
        // be dropped.
        MarkTapTime(TapClockNow() - 10000);
        click(button, button->rect().center());
    }
};

// The landscape is wider than a narrow window: the window's first picture waits only for the
// part in view, and the whole landscape, drawn after that picture, has the same pixels there.
TEST_F(StartScreenTest, TheLandscapeInViewComesFirstAndTheWholeAfterTheFirstPicture)
{
    HomeScope home; // a first start: no picture kept
    TMainForm form;
    form.resize(400, 650);
    form.show();
    TorvixEmptyStartCell *cell = startCell(form);
    ASSERT_NE(cell, nullptr);
    // No events have been processed since show(), so the window has not been exposed. The first
    // bitmap has to be read now, before the whole landscape replaces it.
    ASSERT_FALSE(form.windowHandle()->isExposed()) << "the first picture is still to come";
    const QImage first = cell->BGimage->bitmap();
    // The visible part in the picture's own pixels, so the same rectangle can be cut out of both
    // images below.
    const QRect part = seasonPartShown(cell->BGimage->geometry(), cell->size(), first.size());
    // Makes sure that a good share of the picture is out of view, or the comparison would prove
    // little: of a picture 900 pixels wide, less than 600 may be in view.
    EXPECT_LT(part.width(), first.width() * 2 / 3);
    // Drawn at the pixel size of the first bitmap and chosen by today's month, so the two images
    // can be compared pixel by pixel.
    const QImage whole = TLocalImages::getResourceImage(
        startSeason(QDate::currentDate().month()).picture, first.size());
    EXPECT_NE(first, whole) << "only the part in view is drawn";
    EXPECT_EQ(first.copy(part), whole.copy(part));
    // The rest is drawn once events are processed, which happens during this wait.
    EXPECT_TRUE(waitUntil([&] { return cell->BGimage->bitmap() == whole; }));
}

TEST_F(StartScreenTest, FirstStartShowsTheStartScreenAndSendsNothing)
{
    TestClock clock;
    HomeScope home; // no settings file: one empty account
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_EQ(form.kanzo()->accountCount(), 1);
    EXPECT_EQ(shownPage(form), "start screen");
    TorvixEmptyStartCell *cell = startCell(form);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->isVisible());
    EXPECT_GE(cell->height(), 300);
    EXPECT_FALSE(cell->BGimage->bitmap().isNull());
    EXPECT_TRUE(cell->demo1->isVisible());
    EXPECT_TRUE(cell->configButton->isVisible());

    clock.advance(2500); // past the first reconnect
    const TorvixConnector &connector = *form.kanzo()->connector();
    EXPECT_FALSE(form.kanzo()->isConnecting());
    // The three connections and the list of single connectors have to be empty: checking
    // isConnecting() alone would miss an attempt that had already ended.
    EXPECT_TRUE(connector.localCon.isNull() && connector.remoteCon.isNull() &&
                connector.activeCon.isNull() && connector.singleConnectors.isEmpty())
        << "no connection was tried";
    EXPECT_EQ(form.kanzo()->pendingRequestCount(), 0);
}

TEST_F(StartScreenTest, ItsButtonsStartTheDemosAndOpenTheSettings)
{
    HomeScope home;
    TMainForm form;
    // Takes the place of the real settings dialog and counts how often it is shown.
    FakeDialog settings;
    form.setFeatureDialog(ShellDialog::Settings, &settings);
    form.resize(800, 600);
    form.show();
    ASSERT_NE(startCell(form), nullptr);
    press(startCell(form)->demo2);
    ASSERT_TRUE(waitUntil([&] { return form.kanzo()->demoNumber() == 2; }));
    EXPECT_EQ(shownPage(form), "Office");

    // Leaving the demo changes the page, so the cell is looked up again before the next press.
    form.GotoAccount(0); // the account still has nothing to show
    EXPECT_EQ(shownPage(form), "start screen");
    ASSERT_NE(startCell(form), nullptr);
    press(startCell(form)->configButton);
    EXPECT_TRUE(waitUntil([&] { return settings.shown == 1; }));
}

TEST_F(StartScreenTest, FollowsALanguageChosenInTheSettingsAtOnce)
{
    HomeScope home;
    TMainForm form;
    form.resize(800, 600);
    form.show();
    ASSERT_NE(startCell(form), nullptr);
    EXPECT_EQ(startCell(form)->configButton->text->text(), "Setup");
    // Holds the English pixels by value, so they stay as they are when the label gets another
    // bitmap.
    const QImage englishTagline = startCell(form)->logost->bitmap();

    form.GeneralSettingsMenuClick();
    auto *settings = form.findChild<TsettingsForm *>();
    // Finds the entry by its language code, not by the text shown. Setting another index emits the
    // box's change signal, so the dialog reacts without OK being clicked.
    settings->LangCB->setCurrentIndex(settings->LangCB->findData(QStringLiteral("de")));
    EXPECT_TRUE(waitUntil([&] {
        // The cell is looked up at each poll, so the check also holds if the page is built anew
        // for the new language.
        return startCell(form)->configButton->text->text() == "Einrichten";
    })) << "while the settings are still open";
    EXPECT_NE(startCell(form)->logost->bitmap(), englishTagline);
    settings->CancelButtonClick();
    LanguageScope english(QStringLiteral("en")); // back to English when the test ends
}

} // namespace
