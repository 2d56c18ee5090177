/*
 * Checks that messages and questions reach the hooks of the user interface and that answers find
 * their way back. A question passes its texts and an answer function to a hook, which may call it
 * at once or much later. Without a hook, a message vanishes and a question is answered with no.
 * The hooks are one shared object, so each test starts from and returns to an empty set.
 */
#include "core/DialogHooks.h"

#include <QObject>
#include <QStringList>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class DialogHooksTest : public ::testing::Test
{
protected:
    // The hooks capture test locals or the fixture itself, so they must be gone before those are
    // destroyed.
    void TearDown() override { dialogHooks() = DialogHooks(); }
};

TEST_F(DialogHooksTest, MessagesGoToTheirHookAndWithoutOneNowhere)
{
    ShowWarning(QStringLiteral("w"));
    QStringList shown;
    // The + binds tighter than <<, so each message becomes one joined entry.
    dialogHooks().messagePopup = [&](const QString &t, const QString &m) { shown << t + '|' + m; };
    ShowWarning(QStringLiteral("w"));
    ShowMessageText(QStringLiteral("t"), QStringLiteral("m"));
    EXPECT_EQ(shown, QStringList({"Warning|w", "t|m"}));
}

// Every question form once, with what its hook should be handed.
struct QuestionCase
{
    const char *name;
    std::function<void(const QObject *, DialogHooks::Answered)> ask;
    // The first part names the hook, so a question sent to the wrong one fails even if its texts
    // are right.
    QString handed;
};

std::vector<QuestionCase> questionCases()
{
    return {
        {"warning",
         [](const QObject *c, DialogHooks::Answered a) { AskWarning(c, "w", std::move(a)); },
         "yn|Warning|w"},
        {"yes/no",
         [](const QObject *c, DialogHooks::Answered a) { AskYesNo(c, "t", "m", std::move(a)); },
         "yn|t|m"},
        {"confirm",
         [](const QObject *c, DialogHooks::Answered a) { AskConfirm(c, "c", std::move(a)); },
         "oc|Confirm|c"},
        {"ok/cancel",
         [](const QObject *c, DialogHooks::Answered a) {
             AskOkCancel(c, "t", "m", std::move(a));
         },
         "oc|t|m"},
        {"pin",
         [](const QObject *c, DialogHooks::Answered a) {
             AskAuthentication(c, "1234", std::move(a));
         },
         "pin|Authentication required|1234"},
        {"choice",
         [](const QObject *c, DialogHooks::Answered a) {
             // AskChoice() takes the message before the title, but the hook gets the title first,
             // hence "title|msg" in the expected text.
             AskChoice(c, "msg", "title", "one", "two", std::move(a));
         },
         "choice|title|msg|one|two"},
        {"code",
         [](const QObject *c, DialogHooks::Answered a) {
             AskValidationCode(c, "t", "m", 4711, std::move(a));
         },
         "code|t|m|4711"},
    };
}

// Hooks that note what they were handed and keep the answers for later.
class AnswerLaterTest : public DialogHooksTest
{
protected:
    void SetUp() override
    {
        DialogHooks &hooks = dialogHooks();
        hooks.askYesNo = [this](const QString &t, const QString &m, DialogHooks::Answered a) {
            keep("yn|" + t + '|' + m, std::move(a));
        };
        hooks.askOkCancel = [this](const QString &t, const QString &m, DialogHooks::Answered a) {
            keep("oc|" + t + '|' + m, std::move(a));
        };
        hooks.askPin = [this](const QString &t, const QString &pin, DialogHooks::Answered a) {
            keep("pin|" + t + '|' + pin, std::move(a));
        };
        hooks.askChoice = [this](const QString &t, const QString &m, const QString &b1,
                                 const QString &b2, DialogHooks::Answered a) {
            keep("choice|" + t + '|' + m + '|' + b1 + '|' + b2, std::move(a));
        };
        hooks.askCode = [this](const QString &t, const QString &m, qint32 code,
                               DialogHooks::Answered a) {
            keep("code|" + t + '|' + m + '|' + QString::number(code), std::move(a));
        };
    }
    void keep(const QString &handed, DialogHooks::Answered answered)
    {
        this->handed << handed;
        // Answers are kept in the order asked, so open[0] belongs to the first question.
        open.push_back(std::move(answered));
    }

    QStringList handed;
    std::vector<DialogHooks::Answered> open;
};

TEST_F(DialogHooksTest, WithoutHooksEveryQuestionAnswersNoAtOnce)
{
    QObject context;
    for (const QuestionCase &c : questionCases()) {
        SCOPED_TRACE(c.name);
        // A list instead of a flag also shows an answer that comes twice or not at all.
        std::vector<bool> answers;
        c.ask(&context, [&](bool yes) { answers.push_back(yes); });
        EXPECT_EQ(answers, std::vector<bool>({false}));
    }
}

TEST_F(AnswerLaterTest, QuestionsReturnAtOnceAndAnswerLaterWhileTheirContextExists)
{
    for (const QuestionCase &c : questionCases()) {
        SCOPED_TRACE(c.name);
        // The fixture lives through the whole loop, so the entries of the previous form must go
        // first.
        handed.clear();
        open.clear();
        auto context = std::make_unique<QObject>();
        auto gone = std::make_unique<QObject>();
        std::vector<bool> answers;
        c.ask(context.get(), [&](bool yes) { answers.push_back(yes); });
        // The same question with a second context, which is destroyed before its answer arrives.
        c.ask(gone.get(), [&](bool) { ADD_FAILURE() << "answer after the context went"; });
        EXPECT_TRUE(answers.empty());
        EXPECT_EQ(handed, QStringList({c.handed, c.handed}));
        ASSERT_EQ(open.size(), 2u);
        // The hook still holds this question's answer function and may call it; the call must then
        // do nothing.
        gone.reset();
        open[1](true);
        // Answered after the dead one, to show that the lost context does not affect the question
        // still open.
        open[0](true);
        EXPECT_EQ(answers, std::vector<bool>({true}));
    }
}

TEST_F(AnswerLaterTest, HooksReplacedWhileAQuestionIsOpenStillDeliverItsAnswer)
{
    QObject context;
    bool answer = false;
    AskYesNo(&context, "t", "m", [&](bool yes) { answer = yes; });
    // This destroys the hook that took the question, so the answer function must not depend on it.
    dialogHooks() = DialogHooks(); // as a closing main window does
    // at() makes the test fail with an exception if the question never reached the hook.
    open.at(0)(true);
    EXPECT_TRUE(answer);
}

} // namespace
