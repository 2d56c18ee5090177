/*
 * Tests the picture store of an account: it takes a list of pictures, asks the controller for them
 * one by one, writes the answers to files under LImages and keeps an index file for each account
 * place. FakeKanzo records the requests, and the tests play the gateway by handing bytes to
 * parseData, which also sets off the next request. Changing accounts takes two steps in order,
 * first kanzo.accountNr and then Load(). Results are read back from the files, from the recorded
 * requests and from the index in memory or in a second store.
 */
#include "widgets/TLocalImages.h"
#include "core/CompressedFile.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/TypedValueStream.h"
#include "model/TorvixPageComponent.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "support/model/FakeKanzo.h"
#include "support/model/ImageEntry.h"
#include "widgets/BuiltinImages.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QThread>
#include <gtest/gtest.h>

using orvixtest::imageEntry;

namespace {

// Encodes a picture of one colour in memory. Tests pick different sizes, such as 300x150 and
// 10x10, so that the size alone tells which picture came back.
QByteArray pngOf(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A file that cannot be opened reads as empty, so a missing and an empty file look the same here.
// Tests for presence use QFile::exists instead.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder is made first because QFile creates files but not folders. The ASSERT leaves only
// this helper on failure, and the calling test runs on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Colour of the first pixel that is not fully transparent.
QColor firstVisible(const QImage &image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            // Only fully opaque pixels count, so the blended edge of an icon cannot give a mixed
            // colour. A picture without such a pixel yields an invalid QColor.
            if (pixels.pixelColor(x, y).alpha() == 255)
                return pixels.pixelColor(x, y);
        }
    }
    return {};
}

// Gives each test its own data folder, four accounts and a fresh store. The store is declared
// after kanzo, so it is built later and destroyed earlier than the controller.
class TLocalImagesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The base state outlives the test, so the folder is remembered here and put back in
        // TearDown. Otherwise the next test would point at a scratch folder that is gone.
        savedFolder = baseState().appDataFolder;
        baseState().appDataFolder = folder.path();
        QDir().mkpath(folder.file(QStringLiteral("LImages")));
        ASSERT_TRUE(OpenLogFile(folder.file(QStringLiteral("log.txt"))));
        kanzo.accounts.resize(4);
        for (TorvixSettings &account : kanzo.accounts)
            account.Profile = 2;
    }
    void TearDown() override
    {
        // The log lies in the scratch folder, which is a member and goes away only after TearDown,
        // so the log is closed while its folder still exists.
        CloseLogFile();
        baseState().appDataFolder = savedFolder;
    }

    QString index(int account) const
    {
        return folder.file(QStringLiteral("ImageInfo.%1.dat").arg(account));
    }
    // Account, profile and picture number are all part of the path: picture(0, 2, 4) is
    // LImages/a0/p2i4.dat.
    QString picture(int account, int profile, int id) const
    {
        return folder.file(
            QStringLiteral("LImages/a%1/p%2i%3.dat").arg(account).arg(profile).arg(id));
    }
    // Numbers in the order they were asked for, answered ones included, until a test clears
    // kanzo.imageRequests.
    QList<int> requested() const
    {
        QList<int> ids;
        for (const TImageInfo &info : kanzo.imageRequests)
            ids.append(info.identifier);
        return ids;
    }
    // Lists the pictures and answers every request the store makes with its bytes.
    void download(const QList<TImageInfo> &pictures, const QByteArray &bytes)
    {
        store.processImageArray(pictures);
        // The list grows while the loop runs, because each parseData call may add the next
        // request. The position is kept between calls, so whoever clears imageRequests must also
        // set answered back to 0 before the next download.
        while (kanzo.imageRequests.size() > answered)
            store.parseData(kanzo.imageRequests.at(answered++).identifier, bytes);
    }

    orvixtest::ScratchFolder folder;
    QString savedFolder;
    orvixtest::FakeKanzo kanzo;
    TLocalImages store;
    qsizetype answered = 0;
    const QByteArray red = pngOf({300, 150}, Qt::red);
};

TEST_F(TLocalImagesTest, IsTheProcessWideStore)
{
    // The fixture makes no registering call; building the store is enough for LocalImages() to
    // return it.
    EXPECT_EQ(LocalImages(), &store);
}

TEST_F(TLocalImagesTest, BuiltinIconByNumberTintedAndInverted)
{
    // With number 0 as second argument the code picks a built-in icon. The third argument inverts
    // it, which turns the white icon black.
    const QImage icon = store.getIcon(7, 0, false);
    ASSERT_FALSE(icon.isNull());
    EXPECT_EQ(icon.size(), BuiltinImages::builtinIcon(7).size());
    EXPECT_EQ(firstVisible(icon), QColor(Qt::white));
    EXPECT_EQ(firstVisible(store.getIcon(7, 0, true)), QColor(Qt::black));
    EXPECT_EQ(firstVisible(TLocalImages::imageNamedOfColor(QStringLiteral("IM007"), 0xff00ff00u)),
              QColor(Qt::green));
    // Colour 0 means no tint: the icon stays white instead of turning transparent or black.
    EXPECT_EQ(firstVisible(TLocalImages::imageNamedOfColor(QStringLiteral("IM007"), 0)),
              QColor(Qt::white));

    // Code 999 hands over to the account picture given by the second number. {999, 17} is
    // therefore empty only because picture 17 has not been stored in this test, while {999, 0}
    // names no picture.
    for (auto [code, id] : {std::pair{999, 0}, {0, 5}, {-1, 0}, {91, 0}, {1000, 0}, {999, 17}})
        EXPECT_TRUE(store.getIcon(code, id, false).isNull()) << code << " " << id;
}

TEST_F(TLocalImagesTest, NamedPictureAndBundleFile)
{
    EXPECT_FALSE(TLocalImages::getResourceImage(QStringLiteral("pageiconBlauw")).isNull());
    EXPECT_TRUE(TLocalImages::getResourceImage(QStringLiteral("nosuchpicture")).isNull());
    EXPECT_TRUE(TLocalImages::getResourceImage(QStringLiteral("../ImageInfo.0")).isNull());

    writeFile(folder.file(QStringLiteral("bundle/plan.png")), pngOf({30, 20}, Qt::blue));
    // This folder applies to the whole process, so it is reset right after the picture is read and
    // before the check.
    BuiltinImages::setBundleImagesFolder(folder.file(QStringLiteral("bundle")));
    const QImage plan = TLocalImages::getResourceImage(QStringLiteral("plan"));
    BuiltinImages::setBundleImagesFolder(QString());
    EXPECT_EQ(plan.size(), QSize(30, 20));
}

TEST_F(TLocalImagesTest, GatewayPictureAsIconIsScaledAndInverted)
{
    // The arguments of imageEntry are number, profile, version and type, so 17 gets the default
    // type and 18 gets type 2.
    download({imageEntry(17, 2), imageEntry(18, 2, 1, 2)}, red);
    const QImage icon = store.getIcon(999, 17, true);
    // The 300x150 picture becomes a 100x100 icon, and inverting red (255, 0, 0) gives (0, 255,
    // 255). getImage on the same picture still returns the full size.
    ASSERT_EQ(icon.size(), QSize(100, 100));
    EXPECT_EQ(icon.pixelColor(50, 50), QColor(0, 255, 255));
    EXPECT_EQ(store.getImage(17, 1).size(), QSize(300, 150));

    // The type must match even though the file exists; icons ask for type 1.
    EXPECT_TRUE(store.getImage(17, 2).isNull());
    EXPECT_TRUE(store.getIcon(999, 18, false).isNull());
    EXPECT_FALSE(store.getImage(18, 2).isNull());
    EXPECT_TRUE(store.getImage(19, 1).isNull());

    // The file's presence decides.
    QFile::remove(picture(0, 2, 17));
    EXPECT_TRUE(store.getImage(17, 1).isNull());
}

TEST_F(TLocalImagesTest, DemoShowsBuiltinPicturesWhateverTheType)
{
    kanzo.demo = 1;
    // Type 7 is asked for and nothing was downloaded, yet 16 gives linen4: in a demo neither the
    // index nor the type is consulted. Number 17 has no such picture and stays empty.
    EXPECT_EQ(store.getImage(16, 7).size(),
              TLocalImages::getResourceImage(QStringLiteral("linen4")).size());
    EXPECT_TRUE(store.getImage(17, 1).isNull());
}

TEST_F(TLocalImagesTest, CacheRoundTripWithIndex)
{
    // Number 5, profile 2, version 3, type 1. Values unlike the defaults show that each field
    // really passes through the index file.
    TImageInfo withUrl = imageEntry(5, 2, 3, 1);
    withUrl.LoadURL = QStringLiteral("http://127.0.0.1/5.png");
    withUrl.localName = QStringLiteral("five");
    download({imageEntry(4, 2), withUrl}, red);
    EXPECT_EQ(readFile(picture(0, 2, 4)), red);
    EXPECT_EQ(readFile(picture(0, 2, 5)), red);
    // Readable by the user only, as every file of the data folder.
    const QFile::Permissions privateFile =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    EXPECT_EQ(QFile::permissions(picture(0, 2, 4)), privateFile);
    EXPECT_EQ(QFile::permissions(index(0)), privateFile);

    // A second store knows nothing of the download, so whatever it returns must have come from the
    // files.
    TLocalImages reader;
    reader.Load();
    ASSERT_EQ(reader.info().size(), 2);
    // The index keeps the order of the list: 4 is entry 0 and 5 is entry 1.
    const TImageInfo read = reader.info().entry(1);
    EXPECT_EQ(read.identifier, 5);
    EXPECT_EQ(read.version, 3);
    EXPECT_EQ(read.LoadURL, withUrl.LoadURL);
    EXPECT_EQ(read.localName, QStringLiteral("five"));
    EXPECT_TRUE(read.loaded);
    EXPECT_FALSE(read.loading);
    EXPECT_EQ(reader.getImage(5, 1).size(), QSize(300, 150));
}

TEST_F(TLocalImagesTest, PicturesAreFetchedOneAtATimeInIndexOrder)
{
    TImageInfo withUrl = imageEntry(3, 2);
    withUrl.LoadURL = QStringLiteral("http://127.0.0.1/3.png");
    // Three pictures are listed but only the first is requested. The index is on disk already at
    // this point, before any bytes have arrived.
    store.processImageArray({imageEntry(1, 2), imageEntry(2, 2), withUrl});
    EXPECT_EQ(requested(), QList<int>({1}));
    EXPECT_TRUE(QFile::exists(index(0)));

    store.parseData(1, red);
    EXPECT_EQ(requested(), QList<int>({1, 2}));
    store.parseData(2, red);
    EXPECT_EQ(requested(), QList<int>({1, 2, 3}));
    EXPECT_EQ(kanzo.imageRequests.last().LoadURL, withUrl.LoadURL);
    EXPECT_EQ(kanzo.imageRequests.last().profile, 2);
    store.parseData(3, red);
    // The last answer finds nothing left to fetch, so the number of requests stays at 3.
    EXPECT_EQ(requested().size(), 3);
    for (const ImageRecord &info : store.info().records())
        EXPECT_TRUE(info.loaded && !info.loading) << info.identifier;
}

TEST_F(TLocalImagesTest, BadBytesAndFailuresLeaveNoPictureAndTheChainGoesOn)
{
    store.processImageArray({imageEntry(1, 2), imageEntry(2, 2), imageEntry(3, 2)});
    // An error page is not a picture: no file is written and the entry stays unloaded, but the
    // next request still goes out.
    store.parseData(1, QByteArray("<html>500 Internal Server Error</html>"));
    EXPECT_FALSE(QFile::exists(picture(0, 2, 1)));
    EXPECT_FALSE(store.findImageInfo(1)->loaded);
    EXPECT_EQ(requested(), QList<int>({1, 2}));

    // A failed request: the controller asks for the next picture itself.
    store.tryLoadNextImage();
    EXPECT_EQ(requested(), QList<int>({1, 2, 3}));
    // Half a PNG has an intact header, so looking at the first bytes would not be enough to turn
    // it down.
    store.parseData(3, red.left(red.size() / 2));
    EXPECT_FALSE(QFile::exists(picture(0, 2, 3)));
    EXPECT_TRUE(store.getImage(3, 1).isNull());
    // All three have been tried and none is stored, yet nothing is asked for again. Without this
    // rule a picture that cannot be read would be requested endlessly.
    EXPECT_EQ(requested().size(), 3);

    // Skipped until the index is read again.
    store.Load();
    store.tryLoadNextImage();
    EXPECT_EQ(requested().last(), 1);
    EXPECT_TRUE(
        readFile(folder.file(QStringLiteral("log.txt"))).contains("no picture we can read"));
}

TEST_F(TLocalImagesTest, AnswerForAnUnknownIdStillSavesAndAsksForTheNext)
{
    store.processImageArray({imageEntry(1, 2), imageEntry(2, 2)});
    // The index was written when the list came in. It is removed so that its return proves that
    // parseData saved it.
    QFile::remove(index(0));
    store.parseData(99, red);
    EXPECT_TRUE(QFile::exists(index(0)));
    // Picture 1 is still unanswered, but the stray answer moves the chain on to 2. No account
    // folder is made, because 99 belongs to no entry.
    EXPECT_EQ(requested(), QList<int>({1, 2}));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("LImages/a0"))).exists());
}

TEST_F(TLocalImagesTest, LateAnswerAfterAnAccountChangeIsNotStored)
{
    // Both accounts list a picture numbered 1, so the number alone cannot tell whose answer
    // arrives. What counts is whether the entry in the present index is waiting; reading the index
    // again with Load() ends that wait, and the bytes are dropped.
    kanzo.accountNr = 1;
    store.Load();
    store.processImageArray({imageEntry(1, 2)}); // account 1 lists picture 1, asked for
    kanzo.accountNr = 0;
    store.Load();
    store.processImageArray({imageEntry(1, 2)}); // so does account 0
    kanzo.accountNr = 1;
    store.Load(); // back to account 1; its picture 1 is no longer asked for
    store.parseData(1, red);
    EXPECT_FALSE(QFile::exists(picture(1, 2, 1)));
    EXPECT_FALSE(store.findImageInfo(1)->loaded);
}

// The settings dialog shows another account (or a demo starts) while a picture is on its
// way: its answer is dropped. Nothing is fetched for the index while another gateway is
// shown, and back at its account the dropped picture is asked for again and shows.
TEST_F(TLocalImagesTest, APictureWhoseAnswerWasDroppedIsFetchedWhenItsAccountIsBack)
{
    store.processImageArray({imageEntry(1, 2), imageEntry(2, 2)});
    ASSERT_EQ(requested(), QList<int>({1}));
    struct Away
    {
        const char *name;
        int accountNr;
        int demo;
    };
    for (const Away &away : {Away{"another account", 1, 0}, Away{"a demo", 0, 2}}) {
        SCOPED_TRACE(away.name);
        kanzo.imageRequests.clear();
        // Ends the wait for the picture under way. It is called on leaving and again on returning,
        // while the index in memory stays that of account 0 because Load() is not called.
        store.accountTurnEnded();
        kanzo.accountNr = away.accountNr;
        kanzo.demo = away.demo;
        store.tryLoadNextImage();
        EXPECT_TRUE(requested().isEmpty()) << "asked of the gateway shown";
        kanzo.accountNr = 0;
        kanzo.demo = 0;
        store.accountTurnEnded();
        store.tryLoadNextImage();
        // Picture 1 comes first again since its answer never arrived. The requests are cleared at
        // the top of each round, so both rounds expect the same single entry.
        EXPECT_EQ(requested(), QList<int>({1}));
    }
    store.parseData(1, red);
    EXPECT_EQ(store.getImage(1, 1).size(), QSize(300, 150));
    EXPECT_EQ(requested(), QList<int>({1, 2}));
}

TEST_F(TLocalImagesTest, ProfileChangeDeletesOtherProfilesAndFetchesTheNewOnes)
{
    download({imageEntry(1, 2), imageEntry(2, 2)}, red);
    ASSERT_TRUE(QFile::exists(picture(0, 2, 1)));
    kanzo.imageRequests.clear();
    answered = 0;

    // The files of profile 2 go as soon as the list for profile 3 comes in, before any new picture
    // has arrived. The new ones are then fetched in the usual chain, 7 and then 8.
    kanzo.accounts[0].Profile = 3;
    store.processImageArray({imageEntry(7, 3), imageEntry(8, 3)});
    EXPECT_FALSE(QFile::exists(picture(0, 2, 1)));
    EXPECT_FALSE(QFile::exists(picture(0, 2, 2)));
    EXPECT_EQ(requested(), QList<int>({7}));
    store.parseData(7, red);
    EXPECT_EQ(requested(), QList<int>({7, 8}));
}

TEST_F(TLocalImagesTest, ChangedVersionIsFetchedAgainUnchangedStays)
{
    download({imageEntry(1, 2, 1), imageEntry(2, 2, 1)}, red);
    kanzo.imageRequests.clear();
    answered = 0;

    // Picture 1 rises from version 1 to 2, so its old file is deleted and it is asked for again.
    // Picture 2 keeps version 1 and its file, and causes no request.
    store.processImageArray({imageEntry(1, 2, 2), imageEntry(2, 2, 1)});
    EXPECT_FALSE(QFile::exists(picture(0, 2, 1)));
    EXPECT_TRUE(QFile::exists(picture(0, 2, 2)));
    EXPECT_EQ(requested(), QList<int>({1}));
    EXPECT_EQ(store.findImageInfo(1)->version, 2);
}

TEST_F(TLocalImagesTest, DamagedIndexStartsEmptyAndLosesNothingElse)
{
    download({imageEntry(1, 2)}, red);
    // Account 1 gets a good index and picture of its own, to show later that damage at place 0
    // does not reach them.
    kanzo.accountNr = 1;
    store.Load();
    download({imageEntry(1, 2)}, red);
    const QByteArray goodIndex = readFile(index(1));

    TypedValueWriter cut; // a record cut short after a valid one
    cut.writeListStart();
    writeImageInfo(cut, imageEntry(5, 2));
    cut.writeInteger(6);
    // Three kinds of damage: bytes that do not unpack, a stream that unpacks to a broken record,
    // and a packed stream cut after 5 bytes. In the second, picture 5 is complete before the
    // break, but the index must still come out empty rather than half read.
    const QByteArray damaged[] = {QByteArray("not zlib at all"), ZlibCompress(cut.bytes()),
                                  ZlibCompress(QByteArray(1, '\x01')).left(5)};
    for (const QByteArray &bytes : damaged) {
        writeFile(index(0), bytes);
        kanzo.accountNr = 0;
        store.Load();
        EXPECT_TRUE(store.info().isEmpty());
        EXPECT_EQ(store.account(), 0);
    }
    EXPECT_TRUE(readFile(folder.file(QStringLiteral("log.txt"))).contains("is damaged"));
    EXPECT_EQ(readFile(index(1)), goodIndex);
    EXPECT_EQ(readFile(picture(1, 2, 1)), red);

    // The next configuration fetches its pictures again and replaces the index.
    kanzo.imageRequests.clear();
    answered = 0;
    download({imageEntry(1, 2)}, red);
    // The empty index no longer says that picture 1 is loaded, so it is requested as if new.
    EXPECT_EQ(requested(), QList<int>({1}));
    TLocalImages reader;
    reader.Load();
    EXPECT_EQ(reader.info().size(), 1);
}

TEST_F(TLocalImagesTest, AccountsExchangingPlacesTakeTheirImagesAlong)
{
    download({imageEntry(1, 2)}, red); // account 0
    kanzo.accountNr = 1;
    store.Load();
    const QByteArray blue = pngOf({10, 10}, Qt::blue);
    // Another profile gives the picture another file name, p4i9.dat, which must stay the same when
    // the folder changes places.
    kanzo.accounts[1].Profile = 4;
    download({imageEntry(9, 4)}, blue); // account 1
    // The exchange passes through a temporary place named qt. Leftovers there must neither stop it
    // nor end up in either account.
    writeFile(folder.file(QStringLiteral("ImageInfo.dqt")), QByteArray("stale"));
    writeFile(folder.file(QStringLiteral("LImages/aqt/p2i1.dat")), QByteArray("stale"));

    store.switchAccountImages(0, 1);
    EXPECT_EQ(readFile(picture(0, 4, 9)), blue);
    EXPECT_EQ(readFile(picture(1, 2, 1)), red);
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("ImageInfo.dqt"))));
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("LImages/aqt"))));
    // The index in memory followed its account from place 1 to place 0.
    EXPECT_EQ(store.account(), 0);
    // kanzo.accountNr is still 1, so the picture is found through the account the store itself
    // holds, not through the one the controller shows.
    EXPECT_EQ(store.getImage(9, 1).size(), QSize(10, 10));

    kanzo.accountNr = 1;
    store.Load();
    ASSERT_EQ(store.info().size(), 1);
    EXPECT_EQ(store.info().at(0).identifier, 1);
    EXPECT_EQ(store.getImage(1, 1).size(), QSize(300, 150));

    // With only one side present the other place ends empty, not with a stale temp.
    writeFile(folder.file(QStringLiteral("ImageInfo.dqt")), QByteArray("stale"));
    // Place 2 has no files. Its emptiness moves to place 1, and the index in memory follows its
    // account to 2.
    store.switchAccountImages(1, 2);
    EXPECT_FALSE(QFile::exists(index(1)));
    EXPECT_TRUE(QFile::exists(index(2)));
    EXPECT_EQ(store.account(), 2);
}

TEST_F(TLocalImagesTest, RemovedAccountLeavesNoImagesForTheNextAtItsPlace)
{
    // Three accounts; the first is removed as the settings dialog does it: moved to
    // the end by neighbour exchanges, then its files are cleared.
    for (int account : {0, 1, 2}) {
        kanzo.accountNr = account;
        store.Load();
        download({imageEntry(account + 10, 2)}, red);
    }
    // The pictures by place start as 10, 11, 12. The first exchange gives 11, 10, 12 and the
    // second 11, 12, 10, so clearing place 2 removes just picture 10.
    store.switchAccountImages(0, 1);
    store.switchAccountImages(1, 2);
    store.ClearImagesOfAccount(2);
    EXPECT_FALSE(QFile::exists(index(2)));
    EXPECT_FALSE(QDir(folder.file(QStringLiteral("LImages/a2"))).exists());
    // The index in memory (loaded last, at place 2) moved with its account to place 1.
    EXPECT_EQ(store.account(), 1);
    ASSERT_EQ(store.info().size(), 1);
    EXPECT_EQ(store.info().at(0).identifier, 12);
    // Saving after the moves must write to place 1. A store that still believed itself at place 2
    // would bring back the index just cleared.
    store.Save();

    // A new account at place 2 starts without pictures; the others kept theirs.
    TLocalImages reader;
    kanzo.accountNr = 2;
    reader.Load();
    EXPECT_TRUE(reader.info().isEmpty());
    EXPECT_TRUE(reader.getImage(10, 1).isNull());
    kanzo.accountNr = 0;
    reader.Load();
    EXPECT_EQ(reader.getImage(11, 1).size(), QSize(300, 150));
    kanzo.accountNr = 1;
    reader.Load();
    EXPECT_EQ(reader.getImage(12, 1).size(), QSize(300, 150));
}

TEST_F(TLocalImagesTest, ClearingAnotherAccountKeepsTheIndexInMemory)
{
    download({imageEntry(1, 2)}, red);
    writeFile(index(3), QByteArray("x"));
    // Only the files of account 3 go; the index in memory belongs to account 0 and must survive.
    // Clearing account 0 below empties both.
    store.ClearImagesOfAccount(3);
    EXPECT_FALSE(QFile::exists(index(3)));
    EXPECT_EQ(store.info().size(), 1);
    EXPECT_FALSE(store.getImage(1, 1).isNull());

    store.ClearImagesOfAccount(0);
    EXPECT_TRUE(store.info().isEmpty());
    EXPECT_FALSE(QFile::exists(picture(0, 2, 1)));
}

TEST_F(TLocalImagesTest, IndexIsSavedOnTheMainThreadOnly)
{
    store.processImageArray({imageEntry(1, 2)});
    QFile::remove(index(0));
    // The main thread is blocked in wait(), so a save handed over to it cannot have run when the
    // first check is made. The file appears once waitUntil lets the main thread go on.
    QThread *worker = QThread::create([this] { store.Save(); });
    worker->start();
    worker->wait();
    delete worker;
    EXPECT_FALSE(QFile::exists(index(0)));
    EXPECT_TRUE(orvixtest::waitUntil([this] { return QFile::exists(index(0)); }));
}

TEST_F(TLocalImagesTest, FailedSaveIsReportedAndLogged)
{
    QDir().mkpath(index(0)); // a folder where the file should go
    store.processImageArray({imageEntry(1, 2)});
    EXPECT_FALSE(store.Save());
    EXPECT_TRUE(readFile(folder.file(QStringLiteral("log.txt"))).contains("LocalImages.Save"));
    EXPECT_EQ(requested(), QList<int>({1})); // the chain still runs
}

TEST_F(TLocalImagesTest, ImageControlShowsPictureOrPlaysAnimatedGif)
{
    QFile animation(QStringLiteral(":/Images/ocpp07.gif"));
    ASSERT_TRUE(animation.open(QIODevice::ReadOnly));
    download({imageEntry(1, 2), imageEntry(2, 2, 1, 3)}, red);
    kanzo.imageRequests.clear();
    answered = 0;
    // Pictures 1 and 2 are listed unchanged and keep their files, so only 3 is requested and can
    // be answered with the GIF.
    store.processImageArray({imageEntry(1, 2), imageEntry(2, 2, 1, 3), imageEntry(3, 2)});
    store.parseData(3, animation.readAll());

    QLabel label;
    store.setImageToImage(&label, 3, 1);
    ASSERT_NE(label.movie(), nullptr);
    EXPECT_EQ(label.movie()->state(), QMovie::Running);
    // The QPointer turns null if the player is deleted. It is needed to check below that the
    // player is stopped but kept, and then used again for the same picture.
    QPointer<QMovie> player = label.movie();

    store.setImageToImage(&label, 1, 1);
    EXPECT_EQ(player->state(), QMovie::NotRunning);
    EXPECT_EQ(label.pixmap().size(), QSize(300, 150));

    store.setImageToImage(&label, 2, 1); // another type: nothing changes
    EXPECT_EQ(label.pixmap().size(), QSize(300, 150));
    // A null label is allowed and does nothing.
    store.setImageToImage(nullptr, 1, 1);

    store.setImageToImage(&label, 3, 1); // the same player again
    EXPECT_EQ(label.movie(), player.data());
}

TEST(TLocalImagesPageTest, PageImageIsTheIconItsOptionsName)
{
    orvixtest::FakeKanzo kanzo;
    TLocalImages images;
    TorvixPageComponent root;
    root.cType = "page";
    root.extra = "Image=IM241,IInv=1";
    // The number after IM is the icon code, and IInv=1 takes the place of the invert argument of
    // getIcon.
    EXPECT_EQ(images.getPageImage(root), images.getIcon(241, 0, true));
    root.extra = "Image=IM241";
    EXPECT_EQ(images.getPageImage(root), images.getIcon(241, 0, false));
    kanzo.demo = 1; // account picture 300011 is a built-in one while a demo runs
    root.extra = "Image=IM999,IconID=300011";
    EXPECT_EQ(images.getPageImage(root).size(), QSize(100, 100));
    // IconID alone is not enough without an Image option, and IMxx holds no number; both give no
    // picture, as does an empty option text.
    for (const char *extra : {"IconID=5", "Image=IMxx", ""}) {
        root.extra = extra;
        EXPECT_TRUE(images.getPageImage(root).isNull()) << extra;
    }
    root.cType = "section";
    root.extra = "Image=IM241";
    EXPECT_TRUE(images.getPageImage(root).isNull());
}

} // namespace
