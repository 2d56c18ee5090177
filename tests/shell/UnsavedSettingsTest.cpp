// A settings file that cannot be written (read-only or immutable, or the disk full): the user is
// told once, in their language, that the settings could not be saved and where the file is;
// the file stays whole.
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/TsettingsForm.h"
#include "support/FileSizeLimit.h"
#include "support/HomeScope.h"
#include "support/StoredFiles.h"
#include "support/UnwritableFile.h"
#include "support/model/ProfileFiles.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// Settings of one account, "Home", for a user of the language given.
void saveOneAccount(const QString &path, const QString &language)
{
    KanzoSettingsValues values;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    values.settings.back()->Accountname = QStringLiteral("Home");
    setCurrentLanguage(language);
    saveSettingsFile(path, values);
}

TEST(UnsavedSettingsTest, AnUnwritableSettingsFileIsToldOfOnceInTheUsersLanguage)
{
    HomeScope home;
    const QString path = GetAppDataFolder() + settingsFileName;
    // A German user's settings with one account.
    saveOneAccount(path, QStringLiteral("de"));
    const QByteArray before = fileBytes(path);
    const UnwritableFile unwritable(path);
    if (!unwritable.made())
        GTEST_SKIP() << "the file cannot be made unwritable here";

    TMainForm form;
    form.show();
    const QString told = QStringLiteral("Die Einstellungen konnten nicht in %1 gespeichert "
                                        "werden. \u00c4nderungen gehen beim Beenden von orvix "
                                        "verloren.")
                             .arg(path);
    const auto shown = [&] {
        const TPopupRec *head = form.popups().queue().head();
        return head ? head->l2 : QString();
    };
    EXPECT_EQ(shown(), told) << "told at the start, in German, with the file's place";
    form.popups().defaultClosePopup();

    // A save later in the run (the settings dialog's OK) fails too, and tells nothing more.
    form.GeneralSettingsMenuClick();
    auto *dialog = dynamic_cast<TsettingsForm *>(form.featureDialog(ShellDialog::Settings));
    ASSERT_NE(dialog, nullptr);
    dialog->DeviceNameEdit->setText(QStringLiteral("Hall"));
    dialog->OK->click();
    EXPECT_NE(shown(), told);
    form.close();

    EXPECT_EQ(fileBytes(path), before);
    const std::optional<StoredSettings> stored = readStoredSettings(path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accounts, QStringList{"Home"});
    EXPECT_EQ(stored->globals.value(0), QString()) << "the device name as it was";
}

// The disk fills while the program runs: the settings dialog's OK cannot write the file. The
// old file stays whole (not cut or emptied) and the user is told.
TEST(UnsavedSettingsTest, AFullDiskLeavesTheOldFileWholeAndIsTold)
{
    HomeScope home;
    const QString path = GetAppDataFolder() + settingsFileName;
    saveOneAccount(path, QStringLiteral("en"));
    const QByteArray before = fileBytes(path);
    TMainForm form;
    form.show();
    ASSERT_FALSE(form.popups().isShowing()) << "nothing to tell at the start";

    form.GeneralSettingsMenuClick();
    auto *dialog = dynamic_cast<TsettingsForm *>(form.featureDialog(ShellDialog::Settings));
    ASSERT_NE(dialog, nullptr);
    dialog->DeviceNameEdit->setText(QStringLiteral("Hall"));
    {
        const FileSizeLimit full(16);
        ASSERT_TRUE(full.made());
        dialog->OK->click();
    }
    EXPECT_EQ(fileBytes(path), before);
    const TPopupRec *head = form.popups().queue().head();
    ASSERT_NE(head, nullptr) << "the user is told";
    EXPECT_EQ(head->l2, QStringLiteral("The settings could not be saved to %1. Changes are lost "
                                       "when orvix ends.")
                            .arg(path));
    const std::optional<StoredSettings> stored = readStoredSettings(path);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->accounts, QStringList{"Home"});
    form.popups().defaultClosePopup();
}

} // namespace
