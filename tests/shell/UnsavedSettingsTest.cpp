// A settings file that cannot be written (read-only or immutable): the user is told once, in
// their language, that the settings could not be saved and where the file is; the file stays.
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/TsettingsForm.h"
#include "support/HomeScope.h"
#include "support/ProfileFiles.h"
#include "support/StoredFiles.h"
#include "support/UnwritableFile.h"

#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

TEST(UnsavedSettingsTest, AnUnwritableSettingsFileIsToldOfOnceInTheUsersLanguage)
{
    HomeScope home;
    const QString path = GetAppDataFolder() + settingsFileName;
    {
        // A German user's settings with one account.
        KanzoSettingsValues values;
        values.settings.push_back(std::make_unique<TorvixSettings>());
        values.settings.back()->Accountname = QStringLiteral("Home");
        setCurrentLanguage(QStringLiteral("de"));
        saveSettingsFile(path, values);
    }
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

} // namespace
