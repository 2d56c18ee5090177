/*
 * Takes a controller through receiving a profile configuration, showing it, caching it in files
 * and reading it back. Tests hand the sample XML to parseProfileXML or put it into a recorded
 * request as the gateway's answer, then look at the page tree, the frames, the alerts, the files
 * on disk and what the layout probe has counted. The data folder, design, status values and
 * current controller are shared by the whole process, so the fixture sets them up before each test
 * and puts them back or clears them afterwards.
 */
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "core/THTTPcall.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/RequestKind.h"
#include "gateway/TKanzo.h"
#include "model/FrameRecord.h"
#include "model/TorvixAlerts.h"
#include "support/ProgramState.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "support/gateway/LayoutProbe.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/ProfileFiles.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <functional>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// Beginnings of file names, dot included: with the account number and .ocf they give names such as
// components.0.ocf.
const QStringList cacheKinds = {"components.", "layouts.", "alerts."};

// The controller taking profile configurations into a scratch data folder, with a
// probe in place of the view tree and the image store beside it.
class KanzoProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The real folder is remembered and replaced before the log is opened and the controller
        // started, so both find the scratch folder.
        savedFolder = baseState().appDataFolder;
        baseState().appDataFolder = folder.path();
        ASSERT_TRUE(OpenLogFile(folder.file(QStringLiteral("log.txt"))));
        savedDesign = {getDesign(), getDesignScheme()};
        startController();
    }
    void TearDown() override
    {
        // The controller goes first, while the log and the scratch folder are still in place; the
        // real folder comes back last.
        stopController();
        statusStore().clearAccount(0);
        statusStore().clearAccount(1);
        setDesign(savedDesign.first, savedDesign.second);
        CloseLogFile();
        baseState().appDataFolder = savedFolder;
    }
    // A controller as the program starts one: two accounts of profile 3.
    void startController()
    {
        kanzo = std::make_unique<RecordingKanzo>();
        for (int i = 0; i < 2; ++i) {
            auto account = std::make_unique<TorvixSettings>();
            account->Profile = 3;
            // With -1 the profile's own design is taken over, while -2, used in a later test,
            // keeps the user's.
            account->preferedDesign = -1;
            kanzo->addAccount(std::move(account));
        }
        // The probe has to watch from the start, or it would miss the first layout in its counts.
        views.watch(*kanzo);
        setKanzo(kanzo.get());
    }
    void stopController()
    {
        // The views are dropped while the controller and the trees they point to still exist.
        views.drop();
        kanzo.reset();
        setKanzo(nullptr);
    }
    QString cacheFile(const QString &kind, int account) const
    {
        return folder.file(kind + QString::number(account) + QStringLiteral(".ocf"));
    }
    QList<TorvixRequest *> sentOfKind(int kind) const
    {
        QList<TorvixRequest *> found;
        // The lists of requests and kinds run in parallel, one entry each per request. The result
        // keeps the order of sending, so callers can skip earlier rounds with mid().
        for (qsizetype i = 0; i < kanzo->sent.size(); ++i) {
            if (kanzo->kinds.at(i) == kind)
                found << kanzo->sent.at(i);
        }
        return found;
    }
    // Answers every picture the store asks for, one after the other, as the gateway would.
    void answerPictureRequests()
    {
        // The list is fetched anew on each pass because an answer can make the store ask for its
        // next picture. The counter belongs to the fixture, so a second call goes on after the
        // pictures already answered.
        while (answeredPictures < sentOfKind(RequestKind::GatewayImage).size()) {
            const TorvixRequest *request =
                sentOfKind(RequestKind::GatewayImage).at(answeredPictures++);
            store.parseData(request->nid,
                            fileBytes(sampleProfileFolder() +
                                      QStringLiteral("/images/%1.png").arg(request->nid)));
        }
    }
    // The cache files and image index of an account, by file name.
    QMap<QString, QByteArray> accountFiles(int account) const
    {
        QMap<QString, QByteArray> files;
        for (const QString &kind : cacheKinds)
            files[kind] = fileBytes(cacheFile(kind, account));
        // Only the index of the pictures is compared here; the pictures themselves lie under
        // LImages in a folder for each account.
        files["images"] = fileBytes(folder.file(QStringLiteral("ImageInfo.%1.dat").arg(account)));
        return files;
    }

    // Members are destroyed from the last to the first, so the folder outlives the store and the
    // controller, and the store outlives the controller.
    ScratchFolder folder;
    QString savedFolder;
    // The design comes first, its colour scheme second.
    std::pair<int, int> savedDesign;
    TLocalImages store;
    std::unique_ptr<RecordingKanzo> kanzo;
    LayoutEvents views;
    qsizetype answeredPictures = 0;
    const QString sample = sampleProfile();
};

TEST_F(KanzoProfileTest, ATakenConfigurationIsShownCachedAndStored)
{
    // A status key starts with the account number, so these two differ only in whose value they
    // are. The first must be gone after the new configuration and the second must not.
    SetStatusString(QStringLiteral("0.1/1/2.I1"), QStringLiteral("1"));
    SetStatusString(QStringLiteral("1.1/1/2.I1"), QStringLiteral("1"));
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));

    ASSERT_EQ(views.made.size(), 1);
    EXPECT_EQ(views.layoutChanges, 1);
    EXPECT_EQ(views.current(), views.made[0].data());
    EXPECT_EQ(views.made[0]->pages, kanzo->pageTree());
    EXPECT_EQ(views.made[0]->frames, kanzo->startFrame());
    EXPECT_EQ(pageNames(kanzo->pageTree()).mid(0, 3),
              (QStringList{"Home", "Living room", "Ground floor"}));
    EXPECT_EQ(kanzo->startFrame()->frameType, "h");
    EXPECT_EQ(kanzo->startFrame()->childeren.size(), 3);
    EXPECT_EQ(kanzo->alertDefinitions()->alerts.size(), 2u);

    for (const QString &kind : cacheKinds)
        EXPECT_TRUE(QFile::exists(cacheFile(kind, 0))) << kind.toStdString();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("settings.ocf"))));
    const TorvixSettings &account = *kanzo->account(0);
    EXPECT_EQ(account.MD5, "5f1c0a9e3b7d42c68e0f1a2b3c4d5e6f");
    EXPECT_EQ(account.returnToPage, 1);
    EXPECT_EQ(account.returnToPageTime, 120);
    EXPECT_TRUE(account.deviceHasSEMSetup);
    EXPECT_TRUE(account.mainConfigSEMEnabled);
    // The fixture's -1 has given way to the profile's preference, and design and scheme reach both
    // the account and the program-wide setting.
    EXPECT_EQ(account.preferedDesign, 1004);
    EXPECT_EQ(account.designType, 1);
    EXPECT_EQ(account.designColorScheme, 4);
    EXPECT_TRUE(account.autoDarkMode);
    EXPECT_EQ(getDesign(), 1);
    EXPECT_EQ(getDesignScheme(), 4);

    // The old configuration's cached values go; another account's stay.
    EXPECT_TRUE(GetStatusString(QStringLiteral("0.1/1/2.I1")).isEmpty());
    EXPECT_EQ(GetStatusString(QStringLiteral("1.1/1/2.I1")), "1");
    // Each configuration taken sends two registrations; a later test relies on this when it
    // expects four after two.
    EXPECT_EQ(sentOfKind(RequestKind::Registration).size(), 2);
    EXPECT_EQ(store.info().size(), 2);
    // Until the requests are answered the store knows the two pictures only by their index
    // entries; the files appear with the answers.
    answerPictureRequests();
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("LImages/a0/p3i1.dat"))));
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("LImages/a0/p3i2.dat"))));
}

TEST_F(KanzoProfileTest, TheNewTreeKeepsItsValuesUnderTheCurrentAccount)
{
    SetStatusString(QStringLiteral("0.1/1/2.I1"), QStringLiteral("5"));
    // The switch must come before the parsing, as the configuration is taken for the account that
    // is current at that moment.
    kanzo->switchAccount(1);
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    EXPECT_EQ(GetStatusString(QStringLiteral("0.1/1/2.I1")), "5"); // another account's value
    TorvixPageComponent *row = nullptr;
    // The lambda calls itself through the std::function, which is why it is captured by reference.
    // The walk goes on after a hit, but the check on row keeps the first one.
    std::function<void(TorvixPageComponent *)> find = [&](TorvixPageComponent *node) {
        for (TorvixPageComponent *child : std::as_const(node->childeren)) {
            if (!row && child->statusgroup == QLatin1String("1/1/2"))
                row = child;
            find(child);
        }
    };
    find(kanzo->pageTree());
    ASSERT_NE(row, nullptr);
    // The value is stored under the current account, the status group and I1, which makes
    // 1.1/1/2.I1. The same group of account 0 must keep its 5.
    row->setCurrentIValue(7);
    EXPECT_EQ(GetStatusString(QStringLiteral("1.1/1/2.I1")), "7");
    EXPECT_EQ(GetStatusString(QStringLiteral("0.1/1/2.I1")), "5");
}

TEST_F(KanzoProfileTest, AUsersOwnDesignOutlivesTheProfilesPreference)
{
    // The value -2 marks the design as the user's own choice. The sample would otherwise bring
    // design 1 with scheme 4, as the first test shows, so 0 and 2 prove that it was left alone.
    kanzo->account(0)->preferedDesign = -2;
    kanzo->account(0)->designType = 0;
    setDesign(0, 2);
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    EXPECT_EQ(kanzo->account(0)->preferedDesign, -2);
    EXPECT_EQ(kanzo->account(0)->designType, 0);
    EXPECT_EQ(getDesign(), 0);
    EXPECT_EQ(getDesignScheme(), 2);
}

TEST_F(KanzoProfileTest, ANewConfigurationReplacesTheShownOne)
{
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    const FrameRecord *firstFrames = kanzo->startFrame();
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    // Only the addresses are compared, since the old frames may already be deleted.
    EXPECT_NE(kanzo->startFrame(), firstFrames);
    ASSERT_EQ(views.made.size(), 2);
    // The probe's pointers turn null when their view is destroyed, so this shows that the first
    // view is gone and not just hidden.
    EXPECT_TRUE(views.made[0].isNull());
    EXPECT_EQ(views.current(), views.made[1].data());
    EXPECT_EQ(views.made[1]->pages, kanzo->pageTree());
}

TEST_F(KanzoProfileTest, WhatCannotBeShownChangesNothing)
{
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    const QMap<QString, QByteArray> files = accountFiles(0);
    const TorvixPageComponent *pages = kanzo->pageTree();
    const FrameRecord *frames = kanzo->startFrame();
    const TorvixAlerts *alerts = kanzo->alertDefinitions();
    // The changed checksum gives away a reply that was taken in spite of its fault: the account
    // would then hold "other" as its MD5.
    QString other = sample;
    other.replace(QStringLiteral("5f1c0a9e3b7d42c68e0f1a2b3c4d5e6f"), QStringLiteral("other"));
    // Each text has one fault of its own, so parsing has to be complete and checked before any
    // tree, file or setting is replaced.
    const struct
    {
        const char *name;
        QString xml;
    } cases[] = {
        {"cut short", other.left(other.size() / 2)},
        {"not a number", QString(other).replace("<order>2</order>", "<order>two</order>")},
        {"no frames",
         QString(other).remove(QRegularExpression(QStringLiteral("<layout>.*</layout>"),
                                                  QRegularExpression::DotMatchesEverythingOption))},
        {"no start page", QString(other).remove(QStringLiteral("<startpage>1</startpage>"))},
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(kanzo->profiles().parseProfileXML(c.xml)) << c.name;
        EXPECT_EQ(kanzo->pageTree(), pages) << c.name;
        EXPECT_EQ(kanzo->startFrame(), frames) << c.name;
        EXPECT_EQ(kanzo->alertDefinitions(), alerts) << c.name;
        EXPECT_EQ(views.current(), views.made.value(0).data()) << c.name;
        EXPECT_EQ(accountFiles(0), files) << c.name;
        EXPECT_EQ(kanzo->account(0)->MD5, "5f1c0a9e3b7d42c68e0f1a2b3c4d5e6f") << c.name;
    }
    // Still the one change from the good configuration at the start; none of the refused ones
    // reached the views.
    EXPECT_EQ(views.layoutChanges, 1);

    // From the gateway, such a reply ends the wait for the configuration.
    kanzo->profiles().reloadConfigProxy(nullptr);
    // One reload sends two requests for the same configuration, and a single bad answer is enough
    // to report a failure.
    const QList<TorvixRequest *> twins = sentOfKind(RequestKind::ProfileConfiguration);
    ASSERT_EQ(twins.size(), 2);
    twins[0]->statusCode = 200;
    twins[0]->requestResultString = cases[0].xml;
    kanzo->RequestSucces(twins[0]);
    EXPECT_EQ(views.loadFailures, 1);
    EXPECT_EQ(kanzo->pageTree(), pages);
}

TEST_F(KanzoProfileTest, TheFirstGoodAnswerOfTheTwinsWins)
{
    QStringList profileLists;
    // The connection ends with this object, which is declared after the list and so goes before
    // it; the lambda never writes to a list that is gone.
    const QObject scope;
    QObject::connect(&kanzo->profiles(), &ProfileRequests::profilesLoaded, &scope,
                     [&](const QString &xml) { profileLists << xml; });
    // Plays the gateway's part: fills in the status and text of a recorded request and reports it
    // to the controller as answered.
    const auto answer = [&](TorvixRequest *request, const QString &text) {
        request->statusCode = 200;
        request->requestResultString = text;
        kanzo->RequestSucces(request);
    };

    // A garbled first answer leaves the way open for its twin.
    kanzo->profiles().reloadConfigProxy(nullptr);
    QList<TorvixRequest *> twins = sentOfKind(RequestKind::ProfileConfiguration);
    ASSERT_EQ(twins.size(), 2);
    answer(twins[0], sample.left(sample.size() / 2));
    answer(twins[1], sample);
    EXPECT_EQ(views.made.size(), 1);

    // Two good answers: the configuration is taken, stored and registered once.
    kanzo->profiles().reloadConfigProxy(nullptr);
    // Skips the two requests of the first round. This time the second twin answers first, so
    // either of them may win.
    twins = sentOfKind(RequestKind::ProfileConfiguration).mid(2);
    ASSERT_EQ(twins.size(), 2);
    answer(twins[1], sample);
    answer(twins[0], sample);
    EXPECT_EQ(views.made.size(), 2);
    // Two configurations were taken so far, with two registrations each; the late twin added none.
    EXPECT_EQ(sentOfKind(RequestKind::Registration).size(), 4);

    // After a good answer, the twin's failure stays silent.
    kanzo->profiles().reloadConfigProxy(nullptr);
    twins = sentOfKind(RequestKind::ProfileConfiguration).mid(4);
    ASSERT_EQ(twins.size(), 2);
    answer(twins[0], sample);
    twins[1]->ErrorNr = 101;
    kanzo->RequestFailed(twins[1]);
    EXPECT_EQ(views.made.size(), 3);
    // The one failure counted is the garbled answer at the beginning, not the failed twin here.
    EXPECT_EQ(views.loadFailures, 1);

    kanzo->profiles().getProfiles(nullptr);
    const QList<TorvixRequest *> lists = sentOfKind(RequestKind::ProfileList);
    ASSERT_EQ(lists.size(), 2);
    answer(lists[0], QStringLiteral("<profiles/>"));
    answer(lists[1], QStringLiteral("<profiles/>"));
    // The list of profiles is asked for twice as well, and two good answers must raise the signal
    // just once.
    EXPECT_EQ(profileLists, QStringList{"<profiles/>"});
}

TEST_F(KanzoProfileTest, ADemoProfileIsShownButNothingIsWritten)
{
    kanzo->startDemo(1);
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    ASSERT_EQ(views.made.size(), 1);
    const TorvixPageComponent *home = kanzo->pageTree()->getSection(0)->childeren.first();
    EXPECT_EQ(home->getSection(0)->childeren.constLast()->extra, "stopdemo=1");
    for (const QString &kind : cacheKinds)
        EXPECT_FALSE(QFile::exists(cacheFile(kind, 0))) << kind.toStdString();
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("settings.ocf"))));
    // In the demo no request goes out at all, neither a registration nor one for a picture, and
    // the account keeps its empty checksum.
    EXPECT_TRUE(kanzo->sent.isEmpty());
    EXPECT_TRUE(kanzo->account(0)->MD5.isEmpty());
    EXPECT_TRUE(store.info().isEmpty());
}

TEST_F(KanzoProfileTest, TheCachedConfigurationIsShownAtTheNextStart)
{
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    const QStringList pages = pageNames(kanzo->pageTree());
    // The old controller and its trees are gone after this, so whatever the new one shows can only
    // come from the cache files.
    stopController();

    startController();
    kanzo->loadLayout();
    // The probe keeps its list across the restart; the first entry is the view of the old
    // controller.
    ASSERT_EQ(views.made.size(), 2);
    EXPECT_EQ(views.layoutChanges, 2);
    EXPECT_EQ(views.made[1]->pages, kanzo->pageTree());
    EXPECT_EQ(views.made[1]->frames, kanzo->startFrame());
    EXPECT_EQ(pageNames(kanzo->pageTree()), pages);
    EXPECT_EQ(kanzo->startFrame()->childeren.size(), 3);
    EXPECT_EQ(kanzo->startFrame()->childeren[1]->childeren.size(), 2);
    EXPECT_EQ(kanzo->alertDefinitions()->alerts.size(), 2u);
}

TEST_F(KanzoProfileTest, WithoutOrWithDamagedCacheFilesTheViewTreeIsStillBuilt)
{
    // Missing files give an empty page tree, frame and set of alerts, none of them null. The
    // damaged file below is a different case: page tree and alerts are then null, and only the
    // frame remains.
    kanzo->loadLayout();
    ASSERT_NE(kanzo->pageTree(), nullptr);
    EXPECT_TRUE(kanzo->pageTree()->childeren.isEmpty());
    ASSERT_NE(kanzo->startFrame(), nullptr);
    EXPECT_TRUE(kanzo->startFrame()->childeren.empty());
    EXPECT_TRUE(kanzo->alertDefinitions()->alerts.empty());
    EXPECT_EQ(views.made.size(), 1);

    QFile damaged(cacheFile("components.", 0));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a component file");
    damaged.close();
    kanzo->loadLayout();
    EXPECT_EQ(kanzo->pageTree(), nullptr);
    EXPECT_EQ(kanzo->alertDefinitions(), nullptr);
    ASSERT_NE(kanzo->startFrame(), nullptr) << "the start screen's frame";
    EXPECT_TRUE(kanzo->startFrame()->childeren.empty());
    EXPECT_EQ(views.made.size(), 2);
    EXPECT_EQ(views.layoutChanges, 2);
    EXPECT_TRUE(views.made[0].isNull());
}

TEST_F(KanzoProfileTest, ADamagedAlertsFileCostsTheAlertsOnly)
{
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    const QStringList pages = pageNames(kanzo->pageTree());
    QFile damaged(cacheFile("alerts.", 0));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not an alerts file");
    damaged.close();
    // Alerts are read apart from pages and frames, so their fault leaves an empty set and the rest
    // as it was.
    kanzo->loadLayout();
    ASSERT_NE(kanzo->pageTree(), nullptr);
    EXPECT_EQ(pageNames(kanzo->pageTree()), pages);
    EXPECT_EQ(kanzo->startFrame()->childeren.size(), 3);
    ASSERT_NE(kanzo->alertDefinitions(), nullptr);
    EXPECT_TRUE(kanzo->alertDefinitions()->alerts.empty());
}

TEST_F(KanzoProfileTest, UnreadableSettingsAreReportedAndTheirAccountsPagesGo)
{
    // Two accounts with their pages and pictures, then the settings file is damaged.
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    answerPictureRequests();
    kanzo->switchAccount(1);
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    const QString settingsFile = folder.file(QStringLiteral("settings.ocf"));
    QFile damaged(settingsFile);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("not a settings file");
    damaged.close();
    QStringList shown;
    // The hook takes the place of the message window and writes into a local list. It is reset
    // right after the call, before any ASSERT can leave the test and let the hook outlive that
    // list.
    dialogHooks().messagePopup = [&](const QString &, const QString &text) { shown << text; };

    kanzo->loadSettings();
    dialogHooks() = DialogHooks();
    ASSERT_EQ(shown.size(), 1);
    // The message has to name the file with .broken added, so that the user can find it.
    EXPECT_TRUE(shown[0].contains(settingsFile + QStringLiteral(".broken")))
        << shown[0].toStdString();
    // Both old accounts are replaced by one new account. It gets number 0 again, so cache files
    // left under that number would be shown as its own.
    ASSERT_EQ(kanzo->accountCount(), 1);
    EXPECT_EQ(kanzo->account(0)->Accountname, "New account");
    // The new account shows no pages of the accounts that went with the file.
    for (int account : {0, 1}) {
        for (const QString &kind : cacheKinds)
            EXPECT_FALSE(QFile::exists(cacheFile(kind, account))) << kind.toStdString() << account;
    }
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("LImages/a0"))));
    kanzo->loadLayout();
    ASSERT_NE(kanzo->pageTree(), nullptr);
    EXPECT_TRUE(kanzo->pageTree()->childeren.isEmpty());
}

TEST_F(KanzoProfileTest, SettingsReadRemoveTheCachedFilesOfAccountsTheyNoLongerHold)
{
    const ProgramStateScope language; // the settings read choose their language
    kanzo->saveSettings();            // two accounts
    // With accounts 0 and 1 saved, only numbers from 2 up are out of use. The kept names are
    // either files of these two accounts or near misses: a trailing ~, no number, another letter
    // case, 2x and -2. The removed ones include 12, so numbers of more than one digit must be read
    // whole.
    const QStringList kept = {"components.0.ocf", "layouts.1.ocf",     "alerts.1.ocf",
                              "ImageInfo.1.dat",  "components.2.ocf~", "components..ocf",
                              "Components.2.ocf", "imageinfo.2.dat",   "layouts.2x.ocf",
                              "alerts.-2.ocf"};
    const QStringList removed = {"components.2.ocf", "layouts.2.ocf", "alerts.12.ocf"};
    for (const QString &name : kept + removed) {
        // The file is closed at the end of each pass, so the text is on disk before the settings
        // are read.
        QFile file(folder.file(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("cached");
    }
    kanzo->loadSettings();
    for (const QString &name : kept)
        EXPECT_TRUE(QFile::exists(folder.file(name))) << name.toStdString();
    for (const QString &name : removed)
        EXPECT_FALSE(QFile::exists(folder.file(name))) << name.toStdString();
}

TEST_F(KanzoProfileTest, CachedFilesAndPicturesFollowTheirAccount)
{
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(sample));
    answerPictureRequests();
    kanzo->switchAccount(1);
    store.Load();
    QString second = sample;
    // The renamed page makes the two accounts' files differ; with equal files the exchange below
    // could not be seen.
    ASSERT_TRUE(kanzo->profiles().parseProfileXML(second.replace("Living room", "Lounge")));
    const QMap<QString, QByteArray> first = accountFiles(0);
    const QMap<QString, QByteArray> other = accountFiles(1);
    ASSERT_NE(first, other);

    // Only account 0 had its pictures answered. After the exchange p3i1.dat must therefore lie
    // under a1, and a0 must have none.
    AccountConfiguration::switchAccountFiles(0, 1);
    EXPECT_EQ(accountFiles(0), other);
    EXPECT_EQ(accountFiles(1), first);
    EXPECT_TRUE(QFile::exists(folder.file(QStringLiteral("LImages/a1/p3i1.dat"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("LImages/a0/p3i1.dat"))));
    EXPECT_TRUE(QDir(folder.path()).entryList({QStringLiteral("*dqt")}).isEmpty());

    // A removed account leaves nothing behind for the next one at its place.
    AccountConfiguration::removeAccountFiles(1);
    for (const QByteArray &bytes : accountFiles(1))
        EXPECT_TRUE(bytes.isEmpty());
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("LImages/a1"))));
    // The removal must stop at its own account: account 0 still holds the files it got in the
    // exchange.
    EXPECT_EQ(accountFiles(0), other);
}

TEST_F(KanzoProfileTest, PicturesComeOnlyFromWebAddresses)
{
    TImageInfo local;
    local.identifier = 1;
    local.profile = 3;
    // An address that is not a web address, against a second picture with no address, which is
    // asked of the gateway instead.
    local.LoadURL = QStringLiteral("file:///etc/passwd");
    TImageInfo proxied = local;
    proxied.identifier = 2;
    proxied.LoadURL.clear();
    store.processImageArray({local, proxied});
    // The refused picture is skipped and the next one asked of the gateway.
    ASSERT_TRUE(waitUntil([&] { return !sentOfKind(RequestKind::GatewayImage).isEmpty(); }));
    // The first request is already for picture 2, so nothing was sent for picture 1. The check
    // after it shows that no direct download was started under the controller either.
    EXPECT_EQ(sentOfKind(RequestKind::GatewayImage).at(0)->nid, 2);
    EXPECT_TRUE(kanzo->findChildren<THTTPcall *>().isEmpty());
}

} // namespace
