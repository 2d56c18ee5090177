// Demo 1's window taken again and again between a phone's size and a full-HD screen, in both
// designs and in English and German: the texts that swing when they do not fit (such as the free
// text row at the top of its start page) start and stop their swing at every moment of it, and the
// window lives on.
#include "gateway/DemoProfiles.h"
#include "gateway/TKanzo.h"
#include "shell/MainMenus.h"
#include "shell/MainWindowView.h"
#include "shell/StoredLanguage.h"
#include "shell/TMainForm.h"
#include "support/HomeScope.h"
#include "support/LanguageScope.h"
#include "support/TestClock.h"
#include "widgets/ToFlexLabel.h"
#include "widgets/oDesign.h"

#include <QAction>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace orvixtest;

struct ResizeCase
{
    int design; // 1: design one, 0: classic
    QString language;
};

void PrintTo(const ResizeCase &c, std::ostream *out)
{
    *out << "design " << c.design << " in " << c.language.toStdString();
}

const QSize phone(400, 650);
const QSize fullHd(1920, 1080);

class DemoWindowResizeTest : public ::testing::TestWithParam<ResizeCase>
{
protected:
    // The flex texts of the window that swing now.
    int swingingTexts() const
    {
        int swinging = 0;
        for (const ToFlexLabel *text : form->findChildren<ToFlexLabel *>())
            swinging += text->isVisible() && text->swinging();
        return swinging;
    }

    HomeScope home;
    TestClock clock;
    std::unique_ptr<TMainForm> form;
};

TEST_P(DemoWindowResizeTest, GrowsAndShrinksAtEveryMomentOfASwingingText)
{
    LanguageScope texts(GetParam().language);
    storeLanguageSetting(GetParam().language);
    form = std::make_unique<TMainForm>();
    form->resize(phone);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    form->menus().MenuStartDemo[0]->trigger();
    TKanzo &kanzo = *form->kanzo();
    ASSERT_EQ(kanzo.demoNumber(), 1);
    if (getDesign() != GetParam().design) {
        // Chosen in the design dialog: the demo's pages are made again in it.
        setDesign(GetParam().design, GetParam().design == 1 ? 4 : 0);
        kanzo.profiles().parseProfileXML(*builtinDemoProfile(1, GetParam().language));
    }
    ASSERT_TRUE(clock.advanceUntil([&] { return swingingTexts() > 0; }))
        << "no text swings in the narrow window";

    // How long the window stays narrow before it grows, and wide before it shrinks: the
    // growth comes on the way out of a swing and on the way back (a lap takes 10 s).
    const int narrowMs[] = {1000, 3000, 4900, 6000, 7000, 8500, 9900, 12000, 16000};
    const int wideMs[] = {500, 2000};
    for (int round = 0; round < 18; ++round) {
        SCOPED_TRACE(round);
        clock.advance(narrowMs[round % std::size(narrowMs)]);
        ASSERT_GT(swingingTexts(), 0) << "a text of the narrow window swings";
        form->resize(fullHd);
        ASSERT_EQ(form->size(), fullHd);
        clock.advance(wideMs[round % std::size(wideMs)]);
        form->resize(phone);
        ASSERT_EQ(form->size(), phone);
    }
    ASSERT_TRUE(shownTree(*form));
    EXPECT_EQ(kanzo.demoNumber(), 1) << "the demo goes on";
}

INSTANTIATE_TEST_SUITE_P(BothDesigns, DemoWindowResizeTest,
                         ::testing::Values(ResizeCase{1, QStringLiteral("en")},
                                           ResizeCase{1, QStringLiteral("de")},
                                           ResizeCase{0, QStringLiteral("en")},
                                           ResizeCase{0, QStringLiteral("de")}),
                         [](const ::testing::TestParamInfo<ResizeCase> &info) {
                             return std::string(info.param.design == 1 ? "DesignOne" : "Classic") +
                                    "_" + info.param.language.toStdString();
                         });

} // namespace
