/*
 * Checks the intro's page data and its set-up rule as plain functions, then clicks through the
 * real form. Closing the overlay and opening the design dialog are replaced by callbacks that only
 * record the call. Whether the account has a user name decides the caption of the last button and
 * what it does.
 */
#include "shell/TIntroForm.h"

#include "core/DialogHooks.h"
#include "core/TorvixSettings.h"
#include "shell/IntroPages.h"
#include "support/LanguageScope.h"
#include "support/gateway/RecordingKanzo.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(IntroPagesTest, PagesTextsPicturesAndColours)
{
    const IntroPage first = introPage(1, false);
    EXPECT_FALSE(first.coloured);
    EXPECT_EQ(first.titleKey, "intro_text001");
    EXPECT_EQ(first.bodyKey, "intro_text002");
    EXPECT_EQ(first.buttonKey, "intro_text009");
    EXPECT_EQ(first.picture, "intro1");
    EXPECT_EQ(first.titleColor, 0xff4a4a4au);
    EXPECT_EQ(first.buttonFill, 0xff2dbecdu);
    EXPECT_EQ(first.buttonText, 0xffffffffu);
    // The darker dot marks the current page: the first here, the third on page 3.
    EXPECT_EQ(first.dots, (std::array<QRgb, 4>{0xff96d6de, 0xffecf8f9, 0xffecf8f9, 0xffecf8f9}));

    const IntroPage third = introPage(3, false);
    EXPECT_TRUE(third.coloured);
    EXPECT_EQ(third.titleKey, "intro_text005");
    // White at alpha 0xd9, 217 of 255, so about 85 % opaque.
    EXPECT_EQ(third.bodyColor, 0xd9ffffffu);
    EXPECT_EQ(third.buttonFill, 0xffffffffu);
    EXPECT_EQ(third.buttonText, 0xff2dbecdu);
    EXPECT_EQ(third.dots, (std::array<QRgb, 4>{0xff41c5d2, 0xff41c5d2, 0xff96d6de, 0xff41c5d2}));

    // On the last page the flag changes the button's key, while the title key stays the same.
    EXPECT_EQ(introPage(4, false).buttonKey, "intro_text011");
    EXPECT_EQ(introPage(4, true).buttonKey, "intro_text010");
    EXPECT_EQ(introPage(4, true).titleKey, "intro_text007");
}

TEST(IntroPagesTest, SetUpMeansTwoAccountsOrOneWithAUserName)
{
    TorvixSettings empty;
    TorvixSettings named;
    named.Username = QStringLiteral("anna");
    EXPECT_FALSE(introHasBeenSetUp(0, nullptr));
    // One account without a user name does not count. With two accounts the name no longer
    // matters, as the last case shows.
    EXPECT_FALSE(introHasBeenSetUp(1, &empty));
    EXPECT_TRUE(introHasBeenSetUp(1, &named));
    EXPECT_TRUE(introHasBeenSetUp(2, &empty));
}

class IntroFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Added without a user name, so the form starts as not set up until a test fills it in.
        kanzo.addAccount(std::make_unique<TorvixSettings>());
        dialogHooks().closeOverlayWindow = [this](QWidget *item) { closed << item; };
        form.onIntroDone = [this] { ++designOpened; };
    }
    // The hooks are shared by the whole program and the one set here captures this fixture, so it
    // must be gone before the fixture is.
    void TearDown() override { dialogHooks() = DialogHooks{}; }
    // Three clicks lead from page 1 to page 4; the click that finishes the intro is left to the
    // test.
    void pageThrough()
    {
        form.FormShow();
        for (int page = 1; page <= 3; ++page) {
            EXPECT_EQ(form.currentpage(), page);
            form.button()->click();
        }
        EXPECT_EQ(form.currentpage(), 4);
    }

    // Built before the form, so that its texts are English from the start. The form also takes a
    // pointer to kanzo and so must come after it.
    orvixtest::LanguageScope english{QStringLiteral("en")};
    RecordingKanzo kanzo;
    TIntroForm form{&kanzo};
    QList<QWidget *> closed;
    int designOpened = 0;
};

TEST_F(IntroFormTest, WithoutAnAccountInUseTheLastButtonBeginsAndOnlyCloses)
{
    pageThrough();
    EXPECT_EQ(form.button()->text(), "BEGIN");
    // Sentences, whatever the letter case of their keys.
    EXPECT_EQ(form.title()->text(), "Select your style");
    EXPECT_EQ(form.body()->text(), "Open preferences and choose the style for you");
    EXPECT_EQ(form.picture()->bitmap(), TLocalImages::getResourceImage(QStringLiteral("intro4")));
    EXPECT_TRUE(closed.isEmpty());
    form.button()->click();
    // The widget handed over for closing is the scroll box, not the form.
    EXPECT_EQ(closed, QList<QWidget *>{form.ScrollBox()});
    EXPECT_EQ(designOpened, 0);
}

TEST_F(IntroFormTest, WithAnAccountInUseTheLastButtonOpensTheDesignDialog)
{
    // Set before paging, so the name is there when page 4 chooses its caption.
    kanzo.account(0)->Username = QStringLiteral("anna");
    pageThrough();
    EXPECT_EQ(form.button()->text(), "CHOOSE STYLE");
    form.button()->click();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_EQ(designOpened, 1);
    // Shown again, it starts at the first page.
    form.FormShow();
    EXPECT_EQ(form.currentpage(), 1);
    EXPECT_EQ(form.button()->text(), "NEXT");
}

} // namespace
