/*
 * Starts the main window from settings files a test has written and gives access to its settings
 * dialog. A test calls one of the startWith helpers, which save the accounts and build the window
 * through restart, then openDialog, and after that works the dialog with select, type and answer.
 * Results can be read in three places: the rows shown, the accounts held by the running window and
 * the files on disk. SetUp only starts the peer, so form and dialog stay null until a start helper
 * has run.
 */
#pragma once

// The settings dialog in the real main window, over a gateway test peer that takes the
// dialog's passwords and serves the sample profile.
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "shell/MainPopups.h"
#include "shell/TMainForm.h"
#include "shell/TOverlayLayer.h"
#include "shell/TPopupLayer.h"
#include "shell/TsettingsForm.h"
#include "support/GatewayPeers.h"
#include "support/HomeScope.h"
#include "support/ProfileFiles.h"
#include "support/WaitUntil.h"

#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace orvixtest {

constexpr int networkMs = 10000;
// Given to the peer at its start and to each account made here, so the two agree unless a test
// types another.
const QString goodPassword = QStringLiteral("secret1");

class SettingsDialogTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        ASSERT_TRUE(startGatewayPeer(secure, {QStringLiteral("--password"), goodPassword,
                                              QStringLiteral("--profiles"), sampleProfileFolder()}))
            << secure.errorText().toStdString();
    }
    void TearDown() override
    {
        form.reset();
        GatewayPeerTest::TearDown();
    }

    // Accounts without hosts (nothing connects), named as given.
    void startWith(const QStringList &names, int current = 0)
    {
        // Builds one account for each name, in the order given; current is the index of the chosen
        // one, counted from 0.
        KanzoSettingsValues values;
        for (const QString &name : names) {
            auto account = std::make_unique<TorvixSettings>();
            account->Accountname = name;
            account->Username = QStringLiteral("u");
            account->Password = goodPassword;
            account->SharedKey = QStringLiteral("k");
            values.settings.push_back(std::move(account));
        }
        values.accountnr = current;
        startWith(values);
    }
    // Takes a reference that is not const, as the accounts are held by unique pointers and the
    // values cannot be copied. The file must be written before restart, since the new window reads
    // its settings from there.
    void startWith(KanzoSettingsValues &values)
    {
        saveSettingsFile(GetAppDataFolder() + settingsFileName, values);
        restart();
    }
    // A main window of its own, started from the files as they are.
    void restart()
    {
        // The old window is destroyed first; the assignment below alone would build the new one
        // while the old still lives.
        form.reset();
        form = std::make_unique<TMainForm>();
        form->resize(900, 800);
        form->show();
        // The dialog belongs to the window just built, so the pointer is fetched again after each
        // restart; one a test kept from before is no longer valid.
        dialog = dynamic_cast<TsettingsForm *>(form->featureDialog(ShellDialog::Settings));
        ASSERT_NE(dialog, nullptr);
    }
    // "Home" and "Barn", each with profiles 3 and 4 (4 chosen) and a value its pages showed.
    void startWithShownValues()
    {
        KanzoSettingsValues values;
        for (const char *name : {"Home", "Barn"}) {
            auto account = std::make_unique<TorvixSettings>();
            account->Accountname = QLatin1String(name);
            account->Username = QStringLiteral("u");
            account->Password = goodPassword;
            account->profiles = {{3, QStringLiteral("House")}, {4, QStringLiteral("Guest")}};
            // Holds the profile's number, not its place in the list: 4 chooses Guest, the second
            // entry.
            account->Profile = 4;
            values.settings.push_back(std::move(account));
        }
        startWith(values);
        SetStatusString(QStringLiteral("0.2/0/1.F1"), QStringLiteral("21.5"));
        SetStatusString(QStringLiteral("1.1/1/2.I1"), QStringLiteral("1"));
    }
    void openDialog()
    {
        form->GeneralSettingsMenuClick();
        ASSERT_EQ(form->overlays().shownContent(), dialog->ScrollBox());
    }
    // Answers the question on the popup: yes is its first button.
    void answer(bool yes)
    {
        // The question may come up only after an answer from the network, so its button is clicked
        // once the popup shows.
        ASSERT_TRUE(waitUntil([&] { return form->popups().isShowing(); }));
        (yes ? form->popups().layer()->button1() : form->popups().layer()->button2())->click();
    }
    QString popupText() const
    {
        // With no popup in the queue the text is empty, so a test can compare it without checking
        // first.
        return form->popups().queue().head() ? form->popups().queue().head()->l2 : QString();
    }
    QStringList rows() const
    {
        QStringList texts;
        for (int i = 0; i < dialog->settingsLV->count(); ++i)
            texts << dialog->settingsLV->item(i)->text();
        return texts;
    }
    // Reads the accounts the running window holds, where storedSettings reads the file; comparing
    // both tells a change that was saved from one that was only made.
    QStringList accountNames() const
    {
        QStringList names;
        for (const auto &account : form->kanzo()->settingsValues().settings)
            names << account->Accountname;
        return names;
    }
    static QString cacheFile(int account)
    {
        // Account 1 has components.1.ocf in the application's data folder.
        return GetAppDataFolder() + QStringLiteral("components.%1.ocf").arg(account);
    }
    // Replaces the whole file with the mark, so cacheOf later tells whether the account's file was
    // kept, moved to another number or removed.
    static void writeCache(int account, const QByteArray &mark)
    {
        QFile file(cacheFile(account));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(mark);
    }
    static QByteArray cacheOf(int account) { return fileBytes(cacheFile(account)); }
    KanzoSettingsValues storedSettings() const
    {
        KanzoSettingsValues values;
        loadSettingsFile(GetAppDataFolder() + settingsFileName, values);
        return values;
    }
    void select(int row) { dialog->settingsLV->setCurrentRow(row); }
    // The keys replace the selected text. An empty text sends no keys and so leaves the field as
    // it was.
    void type(QLineEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // Declared before the peer and the window, so it is destroyed after both.
    HomeScope home;
    PeerProcess secure; // the gateway peer with a password the dialog takes
    std::unique_ptr<TMainForm> form;
    // Owned by the window, not by the fixture.
    TsettingsForm *dialog = nullptr;
};

} // namespace orvixtest
