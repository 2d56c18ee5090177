// What the settings dialog leaves on disk after OK, Cancel, Quit and SIGTERM: the settings
// file and the value cache, read by their formats.
#include "SettingsDialogFixture.h"
#include "shell/TerminationSignals.h"
#include "support/StoredFiles.h"

#include <QComboBox>
#include <QTimer>
#include <csignal>

using namespace orvixtest;

namespace {

const QString alphaTemperature = QStringLiteral("0.2/0/1.F1");
const QString bravoTemperature = QStringLiteral("1.2/0/1.F1");

// How the user leaves the open dialog.
enum class Leaving { Cancel, Quit, Sigterm };

class StoredAccountsTest : public SettingsDialogTest
{
protected:
    static QString dataFile(const QString &name) { return GetAppDataFolder() + name; }
    static std::optional<StoredSettings> stored()
    {
        return readStoredSettings(dataFile(settingsFileName));
    }
    static QMap<QString, QString> storedValues()
    {
        return readStoredValues(dataFile(QStringLiteral("status.olf")));
    }
    void peerReports(const QString &value)
    {
        const QString line = QStringLiteral("value 2/0/1 ") + value;
        secure.send(line);
        ASSERT_TRUE(secure.waitForLine(QStringLiteral("DONE ") + line));
    }
    void leave(Leaving how)
    {
        switch (how) {
        case Leaving::Cancel:
            dialog->CancelButton->click();
            break;
        case Leaving::Quit:
            form->QuitMenuClick();
            break;
        case Leaving::Sigterm: {
            // As the program's entry takes the signal: the main loop ends, and the main window
            // saves as the application is about to quit.
            const TerminationSignals termination([](int) { QCoreApplication::exit(0); });
            QTimer::singleShot(0, [] { raise(SIGTERM); });
            QCoreApplication::exec();
            break;
        }
        }
    }
};

// Bravo, shown and connected, moves above Alpha while its pages stay on screen behind the
// dialog: what they report is Bravo's, under Bravo's new place, and Alpha keeps its own.
TEST_F(StoredAccountsTest, AMovedAccountsPagesKeepTheirValuesWithIt)
{
    KanzoSettingsValues values;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    values.settings.back()->Accountname = QStringLiteral("Alpha");
    values.settings.push_back(peerAccount(secure));
    values.settings.back()->Accountname = QStringLiteral("Bravo");
    values.settings.back()->Password = goodPassword;
    values.accountnr = 1;
    peerReports(QStringLiteral("30.5"));
    startWith(values);
    // Both accounts show the sample profile's pages, Alpha with the value it showed last.
    ASSERT_TRUE(form->kanzo()->profiles().parseProfileXML(sampleProfile()));
    for (const char *kind : {"components", "layouts", "alerts"})
        ASSERT_TRUE(QFile::copy(dataFile(QStringLiteral("%1.1.ocf").arg(kind)),
                                dataFile(QStringLiteral("%1.0.ocf").arg(kind))));
    SetStatusString(alphaTemperature, QStringLiteral("21.5"));
    ASSERT_TRUE(waitUntil([&] { return GetStatusString(bravoTemperature) == "30.5"; }, networkMs));

    openDialog();
    select(1);
    peerReports(QStringLiteral("31.5"));
    dialog->UpButton->click();
    ASSERT_EQ(rows(), (QStringList{"Bravo", "Alpha"}));
    EXPECT_TRUE(waitUntil([&] { return GetStatusString(alphaTemperature) == "31.5"; }, networkMs))
        << "Bravo's pages report under Bravo's new place";
    dialog->OK->click();
    form->QuitMenuClick();

    const QMap<QString, QString> kept = storedValues();
    EXPECT_EQ(kept.value(alphaTemperature), "31.5") << "Bravo's value";
    EXPECT_EQ(kept.value(bravoTemperature), "21.5") << "Alpha's value";
    const std::optional<StoredSettings> settings = stored();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->accounts, (QStringList{"Bravo", "Alpha"}));
    EXPECT_EQ(settings->current, 0);
}

// "+" and then no OK: the stored accounts stay as they were, however the dialog is left, and
// however often.
TEST_F(StoredAccountsTest, AnAccountAddedAndLeftWithoutOkIsNotStored)
{
    const struct
    {
        const char *name;
        Leaving how;
    } leavings[] = {
        {"Cancel", Leaving::Cancel}, {"Quit", Leaving::Quit}, {"SIGTERM", Leaving::Sigterm}};
    for (const auto &leaving : leavings) {
        SCOPED_TRACE(leaving.name);
        startWith({"Alpha", "Bravo"}, 1);
        const QByteArray before = fileBytes(dataFile(settingsFileName));
        for (int round = 0; round < 2; ++round) {
            openDialog();
            dialog->PlusButton->click();
            ASSERT_EQ(rows(), (QStringList{"Alpha", "Bravo", "New account"}));
            leave(leaving.how);
            if (leaving.how == Leaving::Cancel) {
                EXPECT_EQ(fileBytes(dataFile(settingsFileName)), before) << "nothing saved";
                EXPECT_EQ(form->kanzo()->currentAccount()->Accountname, "Bravo");
            } else {
                const std::optional<StoredSettings> settings = stored();
                ASSERT_TRUE(settings);
                EXPECT_EQ(settings->accounts, (QStringList{"Alpha", "Bravo"}));
                EXPECT_EQ(settings->current, 1);
                restart();
            }
        }
        openDialog();
        EXPECT_EQ(rows(), (QStringList{"Alpha", "Bravo"})) << "the next dialog";
        dialog->CancelButton->click();
    }
}

TEST_F(StoredAccountsTest, ChangingTheLanguageDuringADemoKeepsTheDemo)
{
    startWith({"Alpha", "Bravo"}, 1);
    form->GotoAccount(-1);
    ASSERT_EQ(form->kanzo()->demoNumber(), 1);
    ASSERT_TRUE(pageNames(form->kanzo()->pageTree()).contains("Menu"));

    openDialog();
    dialog->LangCB->setCurrentIndex(dialog->LangCB->findData("de"));
    dialog->OK->click();
    EXPECT_EQ(form->kanzo()->demoNumber(), 1);
    EXPECT_TRUE(pageNames(form->kanzo()->pageTree()).contains(QStringLiteral("Men\u00fc")))
        << "the demo shows in the language chosen";
    EXPECT_EQ(form->kanzo()->currentAccountNr(), 1);

    const std::optional<StoredSettings> settings = stored();
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->accounts, (QStringList{"Alpha", "Bravo"}));
    EXPECT_EQ(settings->current, 1);
    EXPECT_EQ(settings->language(), "de");
}

} // namespace
