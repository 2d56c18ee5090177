// The PIN pad and the PIN set-up of the settings dialog, driven through their keys.
#include "core/DialogHooks.h"
#include "core/SettingsPin.h"
#include "gateway/SettingsFile.h"
#include "shell/PinKeypad.h"
#include "shell/PinSetupPanel.h"
#include "shell/TPINPopupForm.h"
#include "support/WaitUntil.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// Follows the text and the caret together through one field. Each key acts at the field's own
// caret, so moving the caret from outside changes where the next digit lands or which digit is
// erased.
TEST(PinKeypadTest, KeysTypeAtTheCaret)
{
    QLineEdit field;
    PinKeypad keypad(&field, 40);
    keypad.press('1');
    keypad.press('3');
    // The caret moves between the digits of "13", so the next key inserts instead of appending:
    // "1|3" becomes "12|3", with the caret behind the new digit at 2.
    field.setCursorPosition(1);
    keypad.press('2');
    EXPECT_EQ(field.text(), "123");
    EXPECT_EQ(field.cursorPosition(), 2);
    keypad.press(PinKeypad::eraseKey);
    EXPECT_EQ(field.text(), "13") << "the digit before the caret goes";
    EXPECT_EQ(field.cursorPosition(), 1);
    field.setCursorPosition(0);
    keypad.press(PinKeypad::eraseKey);
    EXPECT_EQ(field.text(), "13") << "nothing before the caret";
    field.setCursorPosition(2);
    keypad.press(PinKeypad::eraseKey);
    EXPECT_EQ(field.text(), "1");
    EXPECT_EQ(field.cursorPosition(), 1);
    // A tap on a key does the same.
    const auto keys = keypad.findChildren<QPushButton *>();
    // The button is found by its label, so the test does not depend on the order of the keys. The
    // caret still stands at 1 behind "1", which makes the tap append and give "17".
    const auto seven =
        std::find_if(keys.begin(), keys.end(), [](QPushButton *b) { return b->text() == "7"; });
    ASSERT_NE(seven, keys.end());
    (*seven)->click();
    EXPECT_EQ(field.text(), "17");
}

// The callback gets 1 when the typed text equals PIN and 2 otherwise. ShowModalT returns while the
// pad is still open, so the test itself presses the buttons and the answers collect in order.
TEST(TPINPopupFormTest, AnswersWhetherTheSamePinWasTyped)
{
    QWidget owner;
    owner.resize(400, 900);
    TPINPopupForm pad(&owner);
    QList<int> answers;
    const auto answered = [&](int result) { answers << result; };

    // PIN is set once and serves all three openings; closing the pad empties the typed text, not
    // the PIN to compare with.
    pad.PIN = "4711";
    pad.ShowModalT("Please repeat PIN", answered);
    EXPECT_TRUE(pad.visact());
    EXPECT_EQ(pad.PINlabel->text(), "Please repeat PIN");
    // Integer division: a pad 300 high would stand at (900 - 300) / 3 = 200.
    EXPECT_EQ(pad.y(), (900 - pad.height()) / 3) << "a third of the free height down";
    pad.OKButtonClick();
    pad.ShowModalT("Please repeat PIN", answered);
    for (QChar key : QStringLiteral("4711"))
        pad.keypad->press(key);
    pad.OKButtonClick();
    pad.ShowModalT("Please repeat PIN", answered);
    // The matching PIN is in the field when Cancel is pressed, so the answer 2 shows that
    // cancelling does not compare at all.
    pad.PINEdit->setText("4711");
    pad.CancelButtonClick();
    EXPECT_EQ(answers, (QList<int>{2, 1, 2})) << "empty, the same, cancelled";
    EXPECT_FALSE(pad.visact());
    EXPECT_TRUE(pad.PINEdit->text().isEmpty());
    pad.OKButtonClick();
    EXPECT_EQ(answers.size(), 3) << "a closed pad answers nothing";
}

// Runs the set-up panel on a plain widget and a local settings object. What a test reads from
// values after a confirmation has come through the panel's callback.
class PinSetupTest : public ::testing::Test
{
protected:
    PinSetupTest()
    {
        // Qt reports a widget as visible only while its ancestors are shown too, so the visibility
        // checks on the panel's parts need the dialog on screen.
        dialog.resize(627, 689);
        dialog.show();
    }
    // Goes through the first entry and its repetition. A failing ASSERT leaves only this helper,
    // and the calling test runs on.
    void typeNewPin(const QString &pin, const QString &repeated)
    {
        panel.open();
        for (QChar key : pin)
            panel.keypad->press(key);
        panel.PINPopupOKButtonClick();
        ASSERT_NE(panel.pad(), nullptr);
        ASSERT_TRUE(panel.pad()->visact());
        EXPECT_FALSE(panel.Panel2->isVisible()) << "the pad takes the window's place";
        panel.pad()->PINEdit->setText(repeated);
        panel.pad()->OKButtonClick();
    }
    // The states come in the order of panel.boxes, where 0 guards scenes, 1 the scheduler and 6
    // the energy manager, so one comparison covers the whole set.
    std::vector<bool> boxes() const
    {
        std::vector<bool> checked;
        for (QCheckBox *box : panel.boxes)
            checked.push_back(box->isChecked());
        return checked;
    }

    // dialog and values stand before panel because its initializer uses both; members are
    // destroyed in reverse order, so both outlive it.
    QWidget dialog;
    KanzoSettingsValues values;
    PinSetupPanel panel{values,
                        [this](const SettingsPinGuard &chosen) {
                            // Assigning through the base class reference replaces only the PIN and
                            // its flags; the other settings in values keep their contents.
                            static_cast<SettingsPinGuard &>(values) = chosen;
                        },
                        &dialog};
};

TEST_F(PinSetupTest, ANewPinIsTypedTwiceAndKeptAsItsHash)
{
    values.PINreqScene = true; // without a PIN the boxes open unchecked
    panel.open();
    EXPECT_TRUE(panel.PINEdit->text().isEmpty());
    EXPECT_EQ(boxes(), std::vector<bool>(7, false));
    EXPECT_FALSE(panel.removePinButton->isVisible());
    panel.PINPopupCancelButtonClick();

    panel.open();
    panel.boxes[1]->setChecked(true); // scheduler
    panel.boxes[6]->setChecked(true); // energy manager
    for (QChar key : QStringLiteral("2580"))
        panel.keypad->press(key);
    panel.PINPopupOKButtonClick();
    panel.pad()->PINEdit->setText("2580");
    panel.pad()->OKButtonClick();
    EXPECT_FALSE(panel.isOpen());
    EXPECT_TRUE(IsHashedSettingsPin(values.SetupPIN));
    EXPECT_TRUE(SettingsPinMatches(values.SetupPIN, "2580"));
    EXPECT_TRUE(values.PINreqScheduler);
    EXPECT_TRUE(values.PINreqSEM);
    // The flag was true at the start and its box stayed unchecked, so confirming also writes the
    // cleared boxes and does not merely add the checked ones.
    EXPECT_FALSE(values.PINreqScene);

    // Opened again, the field does not show the PIN; the boxes show what it guards.
    panel.open();
    EXPECT_TRUE(panel.PINEdit->text().isEmpty());
    EXPECT_TRUE(panel.removePinButton->isVisible());
    EXPECT_EQ(boxes(), (std::vector<bool>{false, true, false, false, false, false, true}));
    panel.boxes[0]->setChecked(true);
    panel.PINPopupOKButtonClick(); // an empty field keeps the PIN
    EXPECT_TRUE(SettingsPinMatches(values.SetupPIN, "2580"));
    EXPECT_TRUE(values.PINreqScene);
}

TEST_F(PinSetupTest, AnotherPinOnThePadChangesNothing)
{
    values.SetupPIN = HashSettingsPin("1111");
    values.PINreqAlert = true;
    // The stored hash itself is compared afterwards, which is stricter than asking whether "1111"
    // still matches.
    const QString before = values.SetupPIN;
    int warnings = 0;
    auto &hooks = dialogHooks();
    hooks.messagePopup = [&](const QString &, const QString &text) {
        EXPECT_EQ(text, "PIN is not the same.");
        ++warnings;
    };
    typeNewPin("2222", "2223");
    // The hooks are shared and the lambda refers to the local counter, so they return to their
    // defaults before the counter goes out of scope.
    hooks = DialogHooks{};
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(panel.isOpen());
    EXPECT_TRUE(panel.Panel2->isVisible());
    EXPECT_TRUE(panel.PINEdit->text().isEmpty());
    EXPECT_EQ(values.SetupPIN, before);
    EXPECT_TRUE(values.PINreqAlert);
}

TEST_F(PinSetupTest, RemovingThePinClearsWhatItGuarded)
{
    values.SetupPIN = HashSettingsPin("1111");
    values.PINreqAlert = values.PINreqStyle = true;
    panel.open();
    // Removal takes effect on the click, without OK or a repeated PIN, and goes through the same
    // callback that clears both flags set above.
    panel.removePinButton->click();
    EXPECT_TRUE(values.SetupPIN.isEmpty());
    EXPECT_FALSE(values.PINreqAlert || values.PINreqStyle);
    EXPECT_FALSE(panel.isOpen());
}

TEST_F(PinSetupTest, EnterInThePinFieldConfirmsAsOkDoes)
{
    panel.open();
    panel.PINEdit->setFocus();
    QTest::keyClicks(panel.PINEdit, "31");
    QTest::keyClick(panel.PINEdit, Qt::Key_Return);
    ASSERT_NE(panel.pad(), nullptr);
    EXPECT_TRUE(panel.pad()->visact());
    // The pad is open and empty while "31" was typed in the panel. Enter therefore answers "not
    // the same", which closes the pad but leaves the panel open and stores nothing.
    panel.enterPressed(); // the dialog's Enter goes to the open pad
    EXPECT_FALSE(panel.pad()->visact());
    EXPECT_TRUE(panel.isOpen()) << "the empty pad was not the same PIN";
    EXPECT_TRUE(values.SetupPIN.isEmpty());

    // Enter as the dialog's default button while the field did not have it cancels.
    panel.enterPressed();
    EXPECT_FALSE(panel.isOpen());
}

} // namespace
