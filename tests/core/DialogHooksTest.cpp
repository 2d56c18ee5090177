#include "core/DialogHooks.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <QStringList>

namespace {

class DialogHooksTest : public ::testing::Test
{
protected:
    void TearDown() override { dialogHooks() = DialogHooks(); }
};

TEST_F(DialogHooksTest, WithoutHooksNothingIsShownAndEveryQuestionAnswersNo)
{
    ShowWarning(QStringLiteral("w"));
    ShowMessageText(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_FALSE(AskWarning(QStringLiteral("w")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("t"), QStringLiteral("m")));
    EXPECT_FALSE(AskConfirm(QStringLiteral("c")));
    EXPECT_FALSE(AskOkCancel(QStringLiteral("t"), QStringLiteral("m")));
    EXPECT_FALSE(AskAuthentication(QStringLiteral("1234")));
    EXPECT_FALSE(AskChoice(QStringLiteral("m"), QStringLiteral("t"), QStringLiteral("a"),
                           QStringLiteral("b")));
}

TEST_F(DialogHooksTest, WrappersPassTitlesAndTextsToTheirHooks)
{
    QStringList calls;
    DialogHooks &hooks = dialogHooks();
    hooks.messagePopup = [&](const QString &t, const QString &m) { calls << t + '|' + m; };
    hooks.yesNoQuestion = [&](const QString &t, const QString &m) {
        calls << t + '|' + m;
        return true;
    };
    hooks.okCancelQuestion = hooks.yesNoQuestion;
    hooks.pinCheck = [&](const QString &t, const QString &pin) {
        calls << t + '|' + pin;
        return pin == QStringLiteral("1234");
    };
    hooks.twoButtonChoice = [&](const QString &t, const QString &m, const QString &b1,
                                const QString &b2) {
        calls << t + '|' + m + '|' + b1 + '|' + b2;
        return false;
    };

    ShowWarning(QStringLiteral("w"));
    EXPECT_TRUE(AskWarning(QStringLiteral("q")));
    EXPECT_TRUE(AskConfirm(QStringLiteral("c")));
    EXPECT_TRUE(AskAuthentication(QStringLiteral("1234")));
    EXPECT_FALSE(AskChoice(QStringLiteral("msg"), QStringLiteral("title"), QStringLiteral("one"),
                           QStringLiteral("two")));
    EXPECT_EQ(calls, QStringList({"Warning|w", "Warning|q", "Confirm|c",
                                  "Authentication required|1234", "title|msg|one|two"}));
}

TEST_F(DialogHooksTest, HookReplacedDuringItsOwnQuestionStillAnswers)
{
    dialogHooks().yesNoQuestion = [](const QString &, const QString &) {
        dialogHooks().yesNoQuestion = nullptr; // as a closing main window would
        return true;
    };
    EXPECT_TRUE(AskYesNo(QStringLiteral("t"), QStringLiteral("m")));
    EXPECT_FALSE(AskYesNo(QStringLiteral("t"), QStringLiteral("m")));
}

} // namespace
