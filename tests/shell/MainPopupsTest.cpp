/*
 * Checks the queue of popups over the main window: which one is shown, what comes back when it
 * closes, and when questions are answered. Each test drives a MainPopups on a bare panel, operates
 * the layer's own buttons, keys and PIN field, and compares the callbacks' answers with the queue.
 * A question does not block; its answer arrives through the callback once a button is pressed or
 * the waits are ended. The layout tests measure the message label at several widths, languages and
 * designs.
 */
#include "shell/MainPopups.h"

#include "core/Localisation.h"
#include "core/SettingsPin.h"
#include "shell/TPopupLayer.h"
#include "support/LanguageScope.h"
#include "widgets/oDesign.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <vector>

namespace {

class MainPopupsTest : public ::testing::Test
{
protected:
    MainPopupsTest()
    {
        // Sized before the popups are built on it. The fixture never shows the panel, which is why
        // visibility is asked with isVisibleTo(&panel).
        panel.resize(800, 600);
        popups = new MainPopups(&panel);
    }

    TPopupLayer &layer() { return *popups->layer(); }
    QString shownMessage() { return layer().messageLabel()->text(); }
    void pressKeys(const QString &keys)
    {
        // Each character is matched with the caption of a key, and one without a key is passed
        // over silently. A PIN or code prompt has to be up, since the key pad is made only for the
        // first of them.
        for (const QChar key : keys) {
            for (auto *button : layer().keyPad()->findChildren<QPushButton *>()) {
                if (button->text() == QString(key))
                    button->click();
            }
        }
    }
    void pressReturn()
    {
        // Sent straight to the field, because a panel that is not shown has no keyboard focus to
        // deliver it.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QCoreApplication::sendEvent(layer().pinField(), &key);
    }
    QWidget panel;
    MainPopups *popups;
};

// The loading notice came first and stays up while the others wait behind it; each close then
// brings up the oldest one left. Ids are handed out in sequence, so the notice has 1 and the
// popups 2, 3 and 4.
TEST_F(MainPopupsTest, QueuedPopupsComeUpOldestFirst)
{
    popups->ShowLoadingWithText(QStringLiteral("busy"));
    const int first = popups->showPopup({}, {}, "one", "OK", {}, {}, {}, false);
    const int second = popups->showPopup({}, {}, "two", "OK", {}, {}, {}, false);
    const int third = popups->showPopup({}, {}, "three", "OK", {}, {}, {}, false);
    EXPECT_EQ(popups->loadingID, 1);
    EXPECT_EQ(std::vector<int>({first, second, third}), std::vector<int>({2, 3, 4}));
    EXPECT_EQ(popups->currentId(), popups->loadingID);
    for (const char *next : {"one", "two", "three"}) {
        popups->defaultClosePopup();
        EXPECT_EQ(shownMessage(), QString::fromLatin1(next));
    }
    popups->defaultClosePopup();
    EXPECT_FALSE(popups->isShowing());
    EXPECT_FALSE(layer().isVisibleTo(&panel));
}

TEST_F(MainPopupsTest, PopupCoveredByAFrontPopupComesBackTranslatedAndLaidOutFromItsRecord)
{
    orvixtest::LanguageScope german(QStringLiteral("de"));
    const QString longText(140, QLatin1Char('x'));
    popups->showPopup({}, QStringLiteral("Warning"), longText, "OK", {}, {}, {}, false);
    popups->popupOK(QStringLiteral("Confirm"), QStringLiteral("front"));
    // The height of the short front popup. The different height after closing shows that the
    // covered popup was laid out anew and did not inherit this one's size.
    EXPECT_EQ(layer().panel()->height(), 130);
    popups->defaultClosePopup();
    // The long word wraps whole over five lines.
    EXPECT_EQ(layer().panel()->height(), 188);
    // Five lines in 90 pixels, 18 for each.
    EXPECT_EQ(layer().messageLabel()->height(), 90);
    // The title was handed over as "Warning" and is translated when shown. It is looked for among
    // all labels of the panel.
    bool titleTranslated = false;
    for (auto *label : layer().panel()->findChildren<QLabel *>())
        titleTranslated |= label->text() == QStringLiteral("Warnung");
    EXPECT_TRUE(titleTranslated);
}

// The lines of a word-wrapped label as it sets them in its width.
QStringList shownLines(const QLabel &label)
{
    // QTextLayout does not break at a newline, only at the line separator, so the label's own
    // breaks are converted first and removed again from the returned lines.
    QString text = label.text();
    text.replace(u'\n', QChar::LineSeparator);
    QTextLayout layout(text, label.font());
    QTextOption option(Qt::AlignHCenter);
    // Breaks between words only, so a word that is too long sticks out of its line instead of
    // being split. The caller can then find it by its width.
    option.setWrapMode(QTextOption::WordWrap);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width has to be set before the next line is created, since it decides how much text
        // this line takes. An invalid line marks the end of the text.
        line.setLineWidth(label.width());
        lines << text.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator);
    }
    layout.endLayout();
    return lines;
}

// The unwritable-settings notice in a narrow window: its path starts a line and breaks only
// where it must, whole, in English and German.
TEST_F(MainPopupsTest, ALongPathInAMessageStartsALineAndIsNeverCut)
{
    panel.resize(400, 650);
    const QString path =
        QStringLiteral("/tmp/orvix-notices.jDPy2h/home-1584811804/.local/share/orvix/settings.ocf");
    for (const char *language : {"en", "de"}) {
        SCOPED_TRACE(language);
        orvixtest::LanguageScope scope(QString::fromLatin1(language));
        const QString message = Translate(QStringLiteral("The settings could not be saved to "
                                                         "%1. Changes are lost when orvix ends."))
                                    .arg(path);
        popups->popupOK(Translate(QStringLiteral("Warning")), message);
        const QStringList lines = shownLines(*layer().messageLabel());
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString &line) {
            return line.startsWith("/tmp/");
        })) << qPrintable(lines.join(" | "));
        const QFontMetricsF metrics(layer().messageLabel()->font());
        for (const QString &line : lines) {
            // A line ending in " /" would mean that the first slash of the path was left behind
            // while the rest moved to the next line.
            EXPECT_FALSE(line.trimmed().endsWith(" /")) << qPrintable(line);
            EXPECT_LE(metrics.horizontalAdvance(line.trimmed()), layer().messageLabel()->width())
                << "not cut at the edge: " << qPrintable(line);
        }
        // Spaces are dropped on both sides because they may differ where a line wraps; all other
        // characters have to be there in order.
        EXPECT_EQ(lines.join(QString()).remove(u' '), QString(message).remove(u' '))
            << "nothing is cut";
        popups->defaultClosePopup();
    }
}

// However many lines a message wraps to (a long sentence in Spanish), its last line stays above
// the buttons, in both designs.
TEST_F(MainPopupsTest, AMessageThatWrapsToManyLinesEndsAboveItsButton)
{
    orvixtest::LanguageScope spanish(QStringLiteral("es"));
    panel.resize(400, 650);
    for (const int design : {1, 0}) {
        setDesign(design, 1, false, false);
        for (const int words : {4, 20, 40, 60}) {
            // Both loop values in one number: 1040 is design 1 with 40 words, 40 is design 0 with
            // as many.
            SCOPED_TRACE(design * 1000 + words);
            popups->popupOK(QStringLiteral("Warning"),
                            QStringList(words, QStringLiteral("dispositivos")).join(u' '));
            const QLabel &message = *layer().messageLabel();
            // The height is worked out from the text, not taken from the label, so a label too
            // small for its message would be noticed as well. The 1 is taken off to get the last
            // pixel row of the text.
            const int textBottom = message.y() + message.heightForWidth(message.width()) - 1;
            EXPECT_LT(textBottom, layer().button1()->y());
            popups->defaultClosePopup();
        }
    }
    // The design is global and would otherwise stay at 0 for the tests that follow.
    setDesign(1, 0, false, false);
}

TEST_F(MainPopupsTest, LoadingNoticeIsNotQueuedTwiceAndGoesOnHide)
{
    popups->ShowLoadingForm();
    const int id = popups->loadingID;
    // A second request while the notice is up keeps the same id, so a single HideLoadingForm() is
    // enough to remove it.
    popups->ShowLoadingForm();
    EXPECT_EQ(popups->loadingID, id);
    popups->HideLoadingForm();
    EXPECT_FALSE(popups->isShowing());
    popups->HideLoadingForm(); // nothing left to remove
    EXPECT_TRUE(popups->queue().isEmpty());
}

TEST_F(MainPopupsTest, ClosingAHiddenPopupLeavesTheShownOneAsItIs)
{
    std::vector<bool> answers;
    popups->askPin(QStringLiteral("t"), QStringLiteral("123"),
                   [&](bool yes) { answers.push_back(yes); });
    const int hidden = popups->showPopup({}, {}, "later", "OK", {}, {}, {}, false);
    pressKeys(QStringLiteral("12"));
    // Closing a popup that waits behind must not set up the shown one again, as that would empty
    // its field. The "12" typed before and the "3" typed after have to add up to the expected
    // "123".
    popups->closePopup(hidden);
    EXPECT_EQ(layer().pinField()->text(), QStringLiteral("12"));
    EXPECT_FALSE(popups->queue().contains(hidden));
    pressKeys(QStringLiteral("3"));
    layer().button2()->click();
    EXPECT_EQ(answers, std::vector<bool>({true}));
}

TEST_F(MainPopupsTest, WebViewsAreHiddenForEveryPopupAndBackWhenTheQueueIsEmpty)
{
    int queued = 0;
    int emptied = 0;
    popups->onPopupQueued = [&] { ++queued; };
    popups->onQueueEmptied = [&] { ++emptied; };
    popups->popupOK(QStringLiteral("a"), QStringLiteral("b"));
    popups->showPopup({}, {}, "waits", "OK", {}, {}, {}, false);
    // The first hook runs for each popup, the waiting one included, but the second only once the
    // last has gone. Web views therefore stay hidden between two popups.
    EXPECT_EQ(queued, 2);
    popups->defaultClosePopup();
    EXPECT_EQ(emptied, 0);
    popups->defaultClosePopup();
    EXPECT_EQ(emptied, 1);
}

TEST_F(MainPopupsTest, QuestionsAnswerLaterAndAnInnerOneLeavesTheOuterOneOpen)
{
    std::vector<QString> answers;
    const auto note = [&](const char *who) {
        // Each answer is noted with the name of its question, so "inner-" is a no to the inner
        // one. This shows both the order and which callback ran.
        return [&answers, who](bool yes) { answers.push_back(who + QString(yes ? "+" : "-")); };
    };
    popups->askYesNo(QStringLiteral("outer"), QStringLiteral("first"), note("outer"));
    popups->askOkCancel(QStringLiteral("inner"), QStringLiteral("second"), note("inner"));
    // Both calls have returned without an answer. The later question lies in front of the earlier
    // one, unlike popups queued with showPopup(), which wait behind.
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(popups->openQuestionCount(), 2);
    EXPECT_EQ(shownMessage(), QStringLiteral("second"));
    layer().button2()->click(); // "Cancel" to the inner question
    EXPECT_EQ(shownMessage(), QStringLiteral("first")) << "the outer question is up again";
    layer().button1()->click(); // "Yes" to the outer question
    EXPECT_EQ(answers, std::vector<QString>({"inner-", "outer+"}));
    EXPECT_EQ(popups->openQuestionCount(), 0);
    EXPECT_TRUE(popups->queue().isEmpty());
}

TEST_F(MainPopupsTest, EndingAllWaitsAnswersEveryQuestionNoOnce)
{
    std::vector<bool> answers;
    const auto note = [&](bool yes) { answers.push_back(yes); };
    popups->askYesNo(QStringLiteral("t"), QStringLiteral("outer"), note);
    popups->askChoice(QStringLiteral("t"), QStringLiteral("inner"), QStringLiteral("Turn off"),
                      QStringLiteral("Close"), note);
    popups->endAllWaits();
    EXPECT_EQ(answers, std::vector<bool>({false, false}));
    EXPECT_TRUE(popups->queue().isEmpty());
    EXPECT_FALSE(popups->isShowing());
    // A second call finds no question left, so no callback may run twice.
    popups->endAllWaits();
    EXPECT_EQ(answers.size(), 2u);
}

TEST_F(MainPopupsTest, PinQuestionChecksTheDigitsOnlyWhenConfirmed)
{
    // The expected PIN may be given as plain digits or as the result of HashSettingsPin(). Part of
    // the PIN, "471" for "4711", is refused, and so are the right digits when the prompt is
    // cancelled.
    const struct
    {
        QString expected;
        QString typed;
        bool confirm;
        bool answer;
    } cases[] = {
        {"4711", "4711", true, true},
        {"4711", "4711", false, false},
        {"4711", "471", true, false},
        {HashSettingsPin("2580"), "2580", true, true},
        {HashSettingsPin("2580"), "0852", true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        std::vector<bool> answers;
        popups->askPin(QStringLiteral("Authentication required"), c.expected,
                       [&](bool yes) { answers.push_back(yes); });
        EXPECT_TRUE(layer().pinField()->isVisibleTo(&panel));
        EXPECT_TRUE(layer().keyPad()->isVisibleTo(&panel));
        pressKeys(c.typed);
        if (c.confirm)
            pressReturn();
        else
            layer().button1()->click(); // "Cancel" on the left
        EXPECT_EQ(answers, std::vector<bool>({c.answer}));
    }
}

TEST_F(MainPopupsTest, OnlyAPinPromptShowsTheFieldAndItsKeys)
{
    // The field and its keys are made for the first prompt only (they cost the start time).
    popups->showPopup({}, {}, "plain", "OK", {}, {}, {}, false);
    // Searches for any line edit below the layer instead of asking for pinField(), so the check
    // does not depend on what that call returns before the first prompt.
    EXPECT_TRUE(layer().findChildren<QLineEdit *>().isEmpty());
    popups->defaultClosePopup();
    popups->askPin(QStringLiteral("Authentication required"), QStringLiteral("4711"), [](bool) {});
    EXPECT_TRUE(layer().pinField()->isVisibleTo(&panel));
    EXPECT_TRUE(layer().keyPad()->isVisibleTo(&panel));
    layer().button1()->click(); // "Cancel"
    popups->showPopup({}, {}, "after", "OK", {}, {}, {}, false);
    EXPECT_EQ(shownMessage(), QStringLiteral("after"));
    EXPECT_FALSE(layer().pinField()->isVisibleTo(&panel));
    EXPECT_FALSE(layer().keyPad()->isVisibleTo(&panel));
}

TEST_F(MainPopupsTest, OnlyOneCodeQuestionAtATime)
{
    int prompts = 0;
    popups->onCodePrompt = [&] { ++prompts; };
    std::vector<bool> answers;
    const auto note = [&](bool yes) { answers.push_back(yes); };
    popups->askCode(QStringLiteral("t"), QStringLiteral("m"), 123456, note);
    // Refused at once: the new question gets its no without a prompt, while the first one stays
    // open and can still be answered.
    popups->askCode(QStringLiteral("t"), QStringLiteral("m"), 123456, note);
    EXPECT_EQ(answers, std::vector<bool>({false}));
    // The dash is ignored when the code is compared, so "123-456" matches 123456.
    layer().pinField()->setText(QStringLiteral("123-456"));
    layer().button2()->click();
    EXPECT_EQ(answers, std::vector<bool>({false, true}));
    EXPECT_EQ(prompts, 1);
    popups->askCode(QStringLiteral("t"), QStringLiteral("m"), 123456, note);
    layer().button2()->click(); // nothing typed
    EXPECT_EQ(answers, std::vector<bool>({false, true, false}));
}

TEST_F(MainPopupsTest, PopupsGoingWithOpenQuestionsAnswerNone)
{
    bool answered = false;
    popups->askYesNo(QStringLiteral("t"), QStringLiteral("m"), [&](bool) { answered = true; });
    // An open question is dropped with the popups and not answered, so its callback cannot run
    // into objects that are going away too.
    delete popups;
    EXPECT_FALSE(answered);
}

} // namespace

namespace {

// The local route's code is answered; the remote route's prompt that follows takes the keys.
TEST_F(MainPopupsTest, TheSecondCodePromptHasTheKeyboard)
{
    // Keyboard focus exists only in an active window, so unlike in the other tests the panel is
    // shown and activated.
    panel.show();
    panel.activateWindow();
    QApplication::setActiveWindow(&panel);
    int answered = 0;
    // The second prompt is asked from inside the first one's answer. The first has to be over by
    // then, otherwise the second would be refused at once as a question too many and answered
    // would reach 2.
    popups->askCode(QStringLiteral("Local"), QStringLiteral("m"), 1, [this, &answered](bool) {
        ++answered;
        popups->askCode(QStringLiteral("Remote"), QStringLiteral("m"), 2,
                        [&answered](bool) { ++answered; });
    });
    ASSERT_TRUE(layer().pinField()->hasFocus());
    // click() alone does not move the focus, so it is put on the button by hand, and the new
    // prompt has to take it back.
    layer().button2()->setFocus(); // a tap on OK takes the focus
    layer().button2()->click();
    ASSERT_EQ(answered, 1);
    ASSERT_TRUE(popups->isShowing());
    EXPECT_TRUE(layer().pinField()->hasFocus());
    // The key goes to whichever widget has the focus, not to the field by name, so it arrives only
    // if the second prompt really took the keyboard.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    EXPECT_EQ(layer().pinText(), "2");
}

} // namespace
