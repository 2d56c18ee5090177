// The main window's modes as a user meets them: kiosk mode from the command line and its
// code, full screen with its buttons, snapping to the screen edges and sliding off them.
#include "core/OrvixBase.h"
#include "core/OrvixConfig.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "pages/TorvixPageHeader.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowModes.h"
#include "shell/TMainForm.h"
#include "shell/TPopupLayer.h"
#include "shell/WindowPolicy.h"
#include "support/HomeScope.h"
#include "support/TestClock.h"
#include "support/WaitUntil.h"
#include "widgets/ImageControl.h"

#include <QAction>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using orvixtest::waitUntil;

// Gives each test a configuration file of its own and the shared steps for driving a TMainForm:
// clicking the status icon, typing a code into the prompt and reading what the popup says. The
// forms are locals of the tests, so they are gone before the destructor puts the process-wide
// state back.
class WindowModesTest : public ::testing::Test
{
protected:
    // The members are constructed before this body runs, so the config folder is there to write
    // into. The configuration is loaded before a test makes its form.
    WindowModesTest()
    {
        // The shortest pause after a wrong kiosk code that outlasts the code's check.
        QFile file(config.file(QStringLiteral("orvix.ini")));
        file.open(QIODevice::WriteOnly);
        file.write("[kiosk]\nretryMinMs=1000\nretryMaxMs=2000\n");
        file.close();
        OrvixConfig::load(file.fileName());
    }
    // Kiosk mode is a flag in the process-wide base state, so a test that ends in kiosk mode would
    // hand it to the next one. Loading a file that was never written brings the defaults back in
    // place of the short retry pauses.
    ~WindowModesTest() override
    {
        baseState().kioskMode = false;
        OrvixConfig::load(config.file(QStringLiteral("absent.ini")));
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    // The hook takes no window, so a test must have made its form before it clicks.
    static void clickStatusIcon() { pageHeaderHooks().StatusIconClickHook(); }
    // Fills in the field and presses the button without looking whether the prompt is open, so
    // callers assert promptShown first.
    static void enterCode(TMainForm &form, const QString &code)
    {
        form.popups().layer()->pinField()->setText(code);
        form.popups().layer()->button2()->click();
    }
    // A popup that only shows a message also counts as showing, so the visible code field is what
    // tells the prompt from such a message.
    static bool promptShown(const TMainForm &form)
    {
        return form.popups().isShowing() && form.popups().layer()->pinField()->isVisible();
    }
    // Empty when no popup is open, so text left in the label from an earlier message is not taken
    // for a current one.
    static QString shownMessage(const TMainForm &form)
    {
        return form.popups().isShowing() ? form.popups().layer()->messageLabel()->text()
                                         : QString();
    }

    orvixtest::HomeScope home;
    orvixtest::ScratchFolder config;
};

// The title bar opens on the screen, where it can be dragged, whatever places the window.
TEST_F(WindowModesTest, TheWholeFrameOpensOnTheScreen)
{
    const struct
    {
        const char *name;
        QStringList arguments;
        int storedTop;
    } cases[] = {
        {"at the top", {"--position=top"}, -1},
        {"larger than the screen", {"--size=5000x5000"}, -1},
        {"stored at the top", {}, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        KanzoSettingsValues values;
        // A negative storedTop writes -1 for both coordinates, while the last case stores the
        // place (10, 0), which leaves no room above it for a title bar.
        values.WinLeft = c.storedTop < 0 ? -1 : 10;
        values.WinTop = c.storedTop;
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        TMainForm form({c.arguments});
        form.showInStoredState();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // Were the two rectangles equal, the window would have no title bar and the check below
        // would say nothing about one.
        EXPECT_NE(form.frameGeometry(), form.geometry()) << "the window has a frame";
        // The window system may move the window after it is exposed, so the place is polled
        // instead of read once.
        EXPECT_TRUE(waitUntil([&] { return screenArea().contains(form.frameGeometry()); }))
            << form.frameGeometry().top() << " " << form.frameGeometry().height();
    }
}

TEST_F(WindowModesTest, KioskModeCoversTheScreenUntilItsCodeIsEntered)
{
    orvixtest::TestClock clock;
    TMainForm form({{"--size=500x400", "--position=center", "--kiosk=4711"}});
    const QRect area = screenArea();
    // The expected place is centred by hand: on an area of 1280 by 1000 at the origin, a window of
    // 500 by 400 starts at (390, 300).
    const QRect asked(area.left() + (area.width() - 500) / 2,
                      area.top() + (area.height() - 400) / 2, 500, 400);
    // Read before the window is shown, while the geometry is still the one asked for. The same
    // rectangle must come back when kiosk mode ends.
    EXPECT_EQ(form.geometry(), asked);
    form.showInStoredState();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_TRUE(baseState().kioskMode);
    EXPECT_TRUE(baseState().fullScreenMode);
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(form.menuBar()->isHidden());
    // Compared with the full geometry of the screen, not the available area, so panels and task
    // bars must be covered too.
    EXPECT_EQ(form.geometry(), form.screen()->geometry());
    // close() returns false when the window refuses its close event, which it must do as long as
    // kiosk mode lasts.
    EXPECT_FALSE(form.close());
    form.MinimizeWinExecute();
    EXPECT_FALSE(form.isMinimized());

    // A wrong code keeps kiosk mode and holds the next try back for a while.
    clickStatusIcon();
    ASSERT_TRUE(promptShown(form));
    enterCode(form, QStringLiteral("1234"));
    EXPECT_TRUE(baseState().kioskMode);
    EXPECT_TRUE(shownMessage(form).startsWith(QStringLiteral("Wrong code. Try again in")))
        << shownMessage(form).toStdString();
    form.popups().defaultClosePopup();
    // The fixture sets the shortest pause to 1000 ms, so this stops at 999 ms after the wrong
    // code. The single millisecond added further down completes the pause and pins its exact end.
    clock.advance(OrvixConfig::get().kioskRetryMinMs - 1);
    clickStatusIcon();
    EXPECT_FALSE(promptShown(form)) << "no prompt during the pause";
    // Closes whatever the click during the pause may have opened, so the next click starts without
    // a popup.
    form.popups().defaultClosePopup();

    clock.advance(1);
    clickStatusIcon();
    ASSERT_TRUE(promptShown(form));
    enterCode(form, QStringLiteral("4711"));
    EXPECT_FALSE(baseState().kioskMode);
    EXPECT_FALSE(baseState().fullScreenMode);
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_FALSE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(form.menuBar()->isHidden());
    // Leaving full screen goes through the window system, which may restore the place later than
    // the flags checked above.
    EXPECT_TRUE(waitUntil([&] { return form.geometry() == asked; }))
        << form.geometry().x() << "," << form.geometry().y();

    // Left for good: the status icon does nothing more, and the window closes.
    clickStatusIcon();
    EXPECT_FALSE(form.popups().isShowing());
    EXPECT_TRUE(form.close());
}

TEST_F(WindowModesTest, KioskModeWithoutCodeIsLeftAtTheFirstClick)
{
    // Without a value there is no code to ask for, so one click must end the mode without a
    // prompt.
    TMainForm form({{"--kiosk"}});
    form.showInStoredState();
    EXPECT_TRUE(form.isFullScreen());
    clickStatusIcon();
    EXPECT_FALSE(baseState().kioskMode);
    EXPECT_FALSE(form.isFullScreen());
}

TEST_F(WindowModesTest, AKioskCodeOtherThanDigitsIsRefused)
{
    // Digits followed by letters: the code must be refused as a whole, not cut down to 12. The
    // window then opens as usual and can be closed.
    TMainForm form({{"--kiosk=12ab"}});
    form.showInStoredState();
    EXPECT_FALSE(baseState().kioskMode);
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_EQ(shownMessage(form),
              QStringLiteral("The kiosk code may hold digits only: kiosk mode is off."));
    EXPECT_TRUE(form.close());
}

TEST_F(WindowModesTest, FullScreenShowsItsButtonsWhenAskedAndReturnsToTheBounds)
{
    TMainForm form;
    const KanzoSettingsValues &options = form.kanzo()->settingsValues();
    // The three options are set together, so the two this test does not care about are passed back
    // as they stand.
    form.kanzo()->setWindowOptions(options.autosnap, options.autohide, true);
    form.show();
    // These bounds are set before full screen is entered, and leaving it must restore exactly
    // them.
    form.setGeometry(60, 70, 500, 400);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    MainWindowModes &modes = form.modes();
    EXPECT_FALSE(modes.closeButton()->isVisible());

    form.menus().FullscreenMenu->trigger();
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_TRUE(baseState().fullScreenMode);
    EXPECT_TRUE(form.menus().FullscreenMenu->isChecked());
    for (ImageControl *button :
         {modes.closeButton(), modes.normalButton(), modes.minimiseButton()}) {
        EXPECT_TRUE(button->isVisible());
        EXPECT_FALSE(button->bitmap().isNull()) << "drawn when first shown";
    }
    // At the top right, left of the page header's status icon.
    EXPECT_TRUE(waitUntil([&] {
        // The buttons are placed when the panel gets its new width, hence the polling. On a panel
        // 1000 wide at scale 1, for example, the close button covers x 920 to 952: beyond 900, and
        // it must end before the icon begins.
        const int width = form.mainPanel()->width();
        return modes.closeButton()->geometry().right() <
                   statusIconPlace(width, pageHeaderHeight, smallIconSide()).left() &&
               modes.closeButton()->x() > width - 100;
    }));

    QTest::mouseClick(modes.normalButton(), Qt::LeftButton);
    EXPECT_TRUE(waitUntil([&] { return !modes.normalButton()->isVisible(); }));
    EXPECT_FALSE(form.isFullScreen());
    EXPECT_FALSE(form.menus().FullscreenMenu->isChecked());
    EXPECT_TRUE(waitUntil([&] { return form.geometry() == QRect(60, 70, 500, 400); }));

    // With the option off, the same menu action still enters full screen, but the close button
    // stays hidden.
    form.kanzo()->setWindowOptions(options.autosnap, options.autohide, false);
    form.menus().FullscreenMenu->trigger();
    EXPECT_TRUE(form.isFullScreen());
    EXPECT_FALSE(modes.closeButton()->isVisible());
}

TEST_F(WindowModesTest, AWindowNearAnEdgeSnapsToItOnceItRests)
{
    orvixtest::TestClock clock;
    TMainForm form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QRect area = screenArea();
    form.setGeometry(area.left() + 200, area.top() + 100, 300, 200);
    // 30 pixels from the left edge is near enough to snap and 100 from the top is not. Waiting 400
    // ms outlasts the 300 ms of rest that snapping needs, so the window stays only because the
    // option is off.
    form.move(area.left() + 30, area.top() + 100);
    clock.advance(400);
    EXPECT_EQ(form.pos(), QPoint(area.left() + 30, area.top() + 100)) << "snapping is off";

    const KanzoSettingsValues &options = form.kanzo()->settingsValues();
    form.kanzo()->setWindowOptions(true, options.autohide, options.FSButtons);
    // One pixel lower than before, because moving a window to the place it already has is no move
    // and would not start the wait for it to rest.
    form.move(area.left() + 30, area.top() + 101);
    clock.advance(299);
    EXPECT_EQ(form.pos(), QPoint(area.left() + 30, area.top() + 101)) << "not before it rests";
    // Completes the 300 ms. Only x changes, as 101 pixels from the top is too far for that edge.
    clock.advance(1);
    EXPECT_EQ(form.pos(), QPoint(area.left(), area.top() + 101));
    // The snapped place becomes the one to return to, not the place where the user let go.
    EXPECT_EQ(form.modes().normalBounds(), form.geometry());
}

TEST_F(WindowModesTest, AWindowSlidOffAnEdgeComesBackToItsBounds)
{
    orvixtest::TestClock clock;
    TMainForm form;
    const KanzoSettingsValues &options = form.kanzo()->settingsValues();
    form.kanzo()->setWindowOptions(options.autosnap, true, options.FSButtons);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    MainWindowModes &modes = form.modes();
    const QRect area = screenArea();
    form.resize(300, 200);
    // Sliding away is decided by the frame, title bar and borders included, so the places are
    // worked out from its size. right() is the last pixel inside the area, hence the + 1: on an
    // area 1280 wide, a frame of 300 starts at 980 and touches the edge.
    const QSize frame = form.frameGeometry().size();
    // Frames against the top edge and against the right one: both come back whole.
    const QPoint places[] = {QPoint(area.left() + 100, area.top()),
                             QPoint(area.right() + 1 - frame.width(), area.top() + 150)};
    QRect bounds;
    for (const QPoint &place : places) {
        SCOPED_TRACE(testing::Message() << place.x() << "," << place.y());
        form.move(place);
        // pos() must have arrived before bounds is read, or the window would be compared with an
        // older place.
        ASSERT_TRUE(waitUntil([&] { return form.pos() == place; }));
        // Declared outside the loop because the check of the stored settings at the end needs the
        // bounds of the last place.
        bounds = form.geometry();
        modes.AutoHide();
        ASSERT_TRUE(modes.autoHiding());
        EXPECT_TRUE(modes.cover()->isVisible());
        EXPECT_TRUE(waitUntil([&] { return !area.contains(form.frameGeometry()); }));
        // The geometry is now off the screen, while normalBounds() still holds the place to return
        // to.
        EXPECT_EQ(modes.normalBounds(), bounds);

        // A click on the strip left on the screen brings it back, but not within a second of
        // sliding away.
        QTest::mouseClick(modes.cover(), Qt::LeftButton);
        clock.advance(autoShowDelayMs - 1);
        EXPECT_TRUE(modes.autoHiding()) << "too soon after sliding away";
        QTest::mouseClick(modes.cover(), Qt::LeftButton);
        // The second click comes one millisecond short of the delay, so the window is given up to
        // another full delay to return.
        EXPECT_TRUE(clock.advanceUntil([&] { return !modes.autoHiding(); }, autoShowDelayMs));
        EXPECT_FALSE(modes.cover()->isVisible());
        EXPECT_TRUE(waitUntil([&] { return form.geometry() == bounds; }));
    }

    // A window slid away when it closes is stored where it comes back to.
    modes.AutoHide();
    ASSERT_TRUE(modes.autoHiding());
    form.close();
    // Read back from the file, so the check covers what closing wrote and not what the form still
    // holds in memory.
    KanzoSettingsValues stored;
    loadSettingsFile(GetAppDataFolder() + settingsFileName, stored);
    EXPECT_EQ(QRect(stored.WinLeft, stored.WinTop, stored.WinWidth, stored.WinHeight), bounds);
    EXPECT_EQ(stored.WinState, 0);
}

TEST_F(WindowModesTest, AWindowAwayFromTheEdgesStaysWhereItIs)
{
    TMainForm form;
    form.show();
    const QRect area = screenArea();
    form.resize(300, 200);
    // A frame must touch an edge to slide off it. At 100 pixels from the left and the top,
    // AutoHide must leave the window alone and keep the cover hidden.
    form.move(area.left() + 100, area.top() + 100);
    ASSERT_TRUE(
        waitUntil([&] { return form.pos() == QPoint(area.left() + 100, area.top() + 100); }));
    const QRect bounds = form.geometry();
    form.modes().AutoHide();
    EXPECT_FALSE(form.modes().autoHiding());
    EXPECT_FALSE(form.modes().cover()->isVisible());
    EXPECT_EQ(form.geometry(), bounds);
}

} // namespace
