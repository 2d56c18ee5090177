/*
 * Checks saving and loading of the settings file, a zlib stream of length-prefixed strings
 * followed by account records. The header string names the layout and so decides which of the
 * global values 2 to 22 come next; after them come the current account, the number of accounts and
 * the accounts. Loading returns an empty string or a message, leaves at least one account in
 * either case, and moves a file it can't read to a name ending in ".broken". Tests either save
 * through the real function or build content with Writer, which allows old layouts and damage. The
 * current language is global state that loading may change, so the fixture holds a language scope.
 */
#include "gateway/SettingsFile.h"
#include "core/CompressedFile.h"
#include "core/Localisation.h"
#include "core/SettingsPin.h"
#include "core/StreamStrings.h"
#include "support/LanguageScope.h"
#include "support/TestFolders.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <sys/stat.h>
#include <thread>

namespace {

using orvixtest::LanguageScope;
using orvixtest::ScratchFolder;

// Qt reports the rights of the owner and of the current user separately, so both pairs are needed
// for an exact comparison. Any right for group or others makes it fail.
constexpr QFileDevice::Permissions ownerReadWrite = QFileDevice::ReadOwner |
                                                    QFileDevice::WriteOwner |
                                                    QFileDevice::ReadUser | QFileDevice::WriteUser;

// Builds the uncompressed content piece by piece, with the same string and account routines that
// real files go through. Each call returns the writer, so the order of a chain is the order in the
// file.
class Writer
{
public:
    Writer() { m_buffer.open(QIODevice::WriteOnly); }
    Writer &operator<<(const QString &text)
    {
        WriteStringToStream(text, m_buffer);
        return *this;
    }
    Writer &account(const TorvixSettings &account)
    {
        account.SaveToStream(m_buffer);
        return *this;
    }
    // Adds bytes without a length in front, for content that the string routine would not produce,
    // such as a length with no text behind it.
    Writer &raw(const QByteArray &bytes)
    {
        m_buffer.write(bytes);
        return *this;
    }
    QByteArray content() const { return m_buffer.data(); }

private:
    QBuffer m_buffer;
};

TorvixSettings namedAccount(const QString &name)
{
    TorvixSettings account;
    account.Accountname = name;
    account.cliID = 42; // fixed, so a reread account serialises the same
    return account;
}

// Comparing the serialised records covers every stored field of an account at once, without a list
// of fields here.
QByteArray recordBytes(const TorvixSettings &account)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    account.SaveToStream(buffer);
    return buffer.data();
}

// ASSERT_TRUE only leaves this helper. The calling test goes on, with its failure recorded.
void writeSettings(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ZlibCompress(content, 9));
}

// A file that can't be opened gives the same empty bytes as an empty one.
QByteArray fileContent(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SettingsFileTest : public ::testing::Test
{
protected:
    ScratchFolder folder;
    // Built from folder, so it has to stay declared after it.
    const QString path = folder.file(settingsFileName);
    LanguageScope language{QStringLiteral("en")};
};

// Values chosen to be told from the defaults, with a negative window position and non-ASCII text
// so that sign and encoding are covered too. The current account 1 is the second of two, which
// keeps it inside the range loading allows.
KanzoSettingsValues everyValueChanged()
{
    KanzoSettingsValues values;
    values.DeviceName = QStringLiteral("Küche iPad");
    values.DeviceNameChanged = true;
    values.introdone = 1;
    values.WinState = 2;
    values.WinLeft = -30;
    values.WinTop = 40;
    values.WinWidth = 1024;
    values.WinHeight = 768;
    values.SetupPIN = QStringLiteral("4711");
    values.PINreqScene = values.PINreqScheduler = values.PINreqAlert = values.PINreqSimu = true;
    values.PINreqStyle = values.PINreqFirmwareUpdate = values.PINreqSEM = true;
    values.FSButtons = values.autosnap = values.autohide = true;
    values.GSF = 1.25f;
    values.accountnr = 1;
    for (const QString &name : {QStringLiteral("Home"), QStringLiteral("Office")}) {
        auto account = std::make_unique<TorvixSettings>(namedAccount(name));
        account->Username = name + QStringLiteral(" user");
        account->Password = QStringLiteral("sécret");
        account->setLocal(QStringLiteral("127.0.0.1:2100"));
        account->designType = 1;
        account->designColorScheme = 5;
        account->profiles << TorvixProfileItem{3, QStringLiteral("Ground floor")};
        values.settings.push_back(std::move(account));
    }
    return values;
}

TEST_F(SettingsFileTest, NewestVersionRoundTripsEveryValue)
{
    // The language is not among the values set above; saving takes the current one, so it is
    // switched before the save.
    LoadLanguage(QStringLiteral("de"));
    setCurrentLanguage(QStringLiteral("de"));
    const KanzoSettingsValues saved = everyValueChanged();
    saveSettingsFile(path, saved);

    const QByteArray bytes = fileContent(path);
    // The two bytes with which a zlib stream at level 9 begins.
    EXPECT_EQ(bytes.left(2), QByteArray("\x78\xDA")); // zlib, best compression
    QByteArray content = ZlibDecompress(bytes);
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    EXPECT_EQ(ReadStringFromStream(stream), "orvixSettingsV1l");
    // The header was the first string, so skipping values 2 to 9 leaves the stream at value 10,
    // the PIN.
    for (int n = 2; n < 10; ++n)
        ReadStringFromStream(stream);
    EXPECT_TRUE(IsHashedSettingsPin(ReadStringFromStream(stream))); // never in the clear

    // Switched away again, so that "de" afterwards can only come from the file.
    setCurrentLanguage(QStringLiteral("en"));
    KanzoSettingsValues loaded;
    EXPECT_EQ(loadSettingsFile(path, loaded), QString());
    EXPECT_EQ(loaded.DeviceName, saved.DeviceName);
    EXPECT_FALSE(loaded.DeviceNameChanged); // never restored
    EXPECT_EQ(loaded.introdone, 1);
    EXPECT_EQ(QList<int>({loaded.WinState, loaded.WinLeft, loaded.WinTop, loaded.WinWidth,
                          loaded.WinHeight}),
              QList<int>({2, -30, 40, 1024, 768}));
    // The loaded PIN is a hash and can't be compared as text; it has to be checked against the
    // digits.
    EXPECT_TRUE(SettingsPinMatches(loaded.SetupPIN, "4711"));
    for (bool flag : {loaded.PINreqScene, loaded.PINreqScheduler, loaded.PINreqAlert,
                      loaded.PINreqSimu, loaded.PINreqStyle, loaded.PINreqFirmwareUpdate,
                      loaded.PINreqSEM, loaded.FSButtons, loaded.autosnap, loaded.autohide})
        EXPECT_TRUE(flag);
    EXPECT_FLOAT_EQ(loaded.GSF, 1.25f);
    EXPECT_EQ(loaded.Lang, "de");
    EXPECT_EQ(currentLanguage(), "de");
    EXPECT_EQ(loaded.accountnr, 1);
    ASSERT_EQ(loaded.settings.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
        EXPECT_EQ(recordBytes(*loaded.settings[i]), recordBytes(*saved.settings[i])) << i;
}

TEST_F(SettingsFileTest, ScaleIsWrittenWithTheLocaleSeparator)
{
    orvixtest::LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    KanzoSettingsValues values;
    values.GSF = 1.5f;
    values.settings.push_back(std::make_unique<TorvixSettings>());
    saveSettingsFile(path, values);
    QByteArray content = ZlibDecompress(fileContent(path));
    QBuffer stream(&content);
    stream.open(QIODevice::ReadOnly);
    // Counting the header as 1, twenty strings are skipped and the next is value 21, the scale.
    for (int n = 1; n < 21; ++n) // the header and values 2 to 20
        ReadStringFromStream(stream);
    EXPECT_EQ(ReadStringFromStream(stream), "1,5");
    KanzoSettingsValues loaded;
    loadSettingsFile(path, loaded);
    // The same locale is still active, so this covers the way back from "1,5" to 1.5.
    EXPECT_FLOAT_EQ(loaded.GSF, 1.5f);
}

// Each header with the values it holds, as stored files lay them out.
struct VersionCase
{
    const char *header;
    // Numbers of the global values in file order, where the header itself counts as 1.
    QList<int> present;
};

// Turns inclusive spans into one list: {5, 9} and {19, 20} give 5, 6, 7, 8, 9, 19, 20.
QList<int> numbers(std::initializer_list<std::pair<int, int>> spans)
{
    QList<int> list;
    for (const auto &[first, last] : spans)
        for (int n = first; n <= last; ++n)
            list << n;
    return list;
}

// What the test files carry for each value, and how a loaded value reads back.
QString storedText(int n)
{
    switch (n) {
    case 2:
        return QStringLiteral("Kitchen iPad");
    case 4:
        return QStringLiteral("1");
    case 5:
        return QStringLiteral("2");
    case 6:
        return QStringLiteral("30");
    case 7:
        return QStringLiteral("40");
    case 8:
        return QStringLiteral("800");
    case 9:
        return QStringLiteral("600");
    case 10:
        return QStringLiteral("4711");
    case 16:
    case 17:
        return QStringLiteral("yes"); // any text but "0" is true
    case 21:
        return QStringLiteral("1,5");
    case 22:
        return QStringLiteral("de");
    default:
        return QStringLiteral("1");
    }
}

// The counterpart of storedText: a value that was loaded correctly gives back exactly the text
// stored for it. Both functions have to be changed together.
QString loadedText(const KanzoSettingsValues &v, int n)
{
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };
    switch (n) {
    case 2:
        return v.DeviceName;
    case 3:
        return flag(v.DeviceNameChanged);
    case 4:
        return QString::number(v.introdone);
    case 5:
        return QString::number(v.WinState);
    case 6:
        return QString::number(v.WinLeft);
    case 7:
        return QString::number(v.WinTop);
    case 8:
        return QString::number(v.WinWidth);
    case 9:
        return QString::number(v.WinHeight);
    case 10: // stored hashed: read back as the PIN it checks
        // If the check fails, the stored string itself is returned, so the failed comparison shows
        // what was loaded.
        return SettingsPinMatches(v.SetupPIN, "4711") ? QStringLiteral("4711") : v.SetupPIN;
    case 11:
        return flag(v.PINreqScene);
    case 12:
        return flag(v.PINreqScheduler);
    case 13:
        return flag(v.PINreqAlert);
    case 14:
        return flag(v.PINreqSimu);
    case 15:
        return flag(v.PINreqStyle);
    // Loading reduces "yes" to a bool, so true is turned back into the text storedText gives for
    // 16 and 17.
    case 16:
        return flag(v.PINreqFirmwareUpdate) == "1" ? QStringLiteral("yes") : "0";
    case 17:
        return flag(v.PINreqSEM) == "1" ? QStringLiteral("yes") : "0";
    case 18:
        return flag(v.FSButtons);
    case 19:
        return flag(v.autosnap);
    case 20:
        return flag(v.autohide);
    case 21:
        // Gives "1,5" for the stored scale and "2" for the start value, whatever the desktop's
        // locale.
        return QString::number(v.GSF).replace('.', ',');
    case 22:
        return v.Lang;
    }
    return {};
}

// Start values that differ from everything the files carry.
KanzoSettingsValues startValues()
{
    KanzoSettingsValues v;
    v.DeviceName = QStringLiteral("start");
    v.DeviceNameChanged = true;
    v.introdone = -5;
    v.WinState = v.WinLeft = v.WinTop = v.WinWidth = v.WinHeight = 9;
    // Both start as true, because loading a file resets them to false first; from false the reset
    // couldn't be seen.
    v.PINreqFirmwareUpdate = v.PINreqSEM = true;
    v.GSF = 2.0f;
    return v;
}

TEST_F(SettingsFileTest, EveryOlderHeaderReadsTheValuesItHolds)
{
    // Later layouts add values, but not always at the end: V1f puts 18 before the existing 19 to
    // 22, and V1i puts 4 before 5. The values must therefore be read by number and not by a count
    // of strings.
    const VersionCase cases[] = {
        {"orvixSettingsV1", {}},
        {"orvixSettingsV1b", numbers({{5, 9}})},
        {"orvixSettingsV1c", numbers({{5, 9}, {19, 20}})},
        {"orvixSettingsV1d", numbers({{5, 9}, {19, 21}})},
        {"orvixSettingsV1e", numbers({{5, 9}, {19, 22}})},
        {"orvixSettingsV1f", numbers({{5, 9}, {18, 22}})},
        {"orvixSettingsV1g", numbers({{5, 13}, {18, 22}})},
        {"orvixSettingsV1h", numbers({{5, 14}, {18, 22}})},
        {"orvixSettingsV1i", numbers({{4, 14}, {18, 22}})},
        {"orvixSettingsV1j", numbers({{4, 15}, {18, 22}})},
        {"orvixSettingsV1k", numbers({{4, 22}})},
        {"orvixSettingsV1l", numbers({{2, 22}})},
    };
    for (const VersionCase &c : cases) {
        Writer file;
        file << c.header;
        for (int n : c.present)
            file << storedText(n);
        // Account 1 is the current one, out of 2 accounts. These two strings follow the global
        // values in every layout.
        file << "1"
             << "2";
        file.account(namedAccount("Home")).account(namedAccount("Office"));
        writeSettings(path, file.content());

        setCurrentLanguage(QStringLiteral("en"));
        KanzoSettingsValues loaded = startValues();
        ASSERT_EQ(loadSettingsFile(path, loaded), QString()) << c.header;
        const KanzoSettingsValues start = startValues();
        for (int n = 2; n <= 22; ++n) {
            // A value the layout lacks must keep what the caller passed in. With V1b, value 6
            // reads "30" from the file while value 10 stays as startValues left it.
            QString expected = c.present.contains(n) ? storedText(n) : loadedText(start, n);
            // Value 3 reads "0" even where it is stored. Values 16 and 17 come from the file if it
            // has them and are otherwise reset, although they started as true.
            if (n == 3 || n == 16 || n == 17) // never restored / always reset first
                expected = c.present.contains(n) && n != 3 ? storedText(n) : "0";
            // For the layout without any global values, the window gets its defaults instead of
            // the start value 9. The offset n - 5 maps values 5 to 9 to the five texts.
            if (n >= 5 && n <= 9 && c.present.isEmpty()) // the first version: window defaults
                expected = QStringList({"0", "-1", "-1", "400", "650"}).at(n - 5);
            EXPECT_EQ(loadedText(loaded, n), expected) << c.header << " value " << n;
        }
        // Only layouts from V1e on store a language; the earlier ones must leave the current one
        // alone.
        EXPECT_EQ(currentLanguage(), c.present.contains(22) ? "de" : "en") << c.header;
        EXPECT_EQ(loaded.accountnr, 1) << c.header;
        ASSERT_EQ(loaded.settings.size(), 2u) << c.header;
        EXPECT_EQ(loaded.settings[1]->Accountname, "Office") << c.header;
    }
}

// A newest-format file with the given global texts in place of values 21 and 22,
// current account and accounts.
QByteArray newestFile(const QString &scale, const QString &language, const QString &current,
                      int accounts)
{
    Writer file;
    file << "orvixSettingsV1l";
    // The strings must come in exactly this order and number, because the content has nothing but
    // their position to tell the values apart.
    for (int n = 2; n <= 20; ++n)
        file << (n == 10 ? QString() : storedText(n)); // no PIN: nothing to hash
    file << scale << language << current << QString::number(accounts);
    for (int i = 0; i < accounts; ++i)
        file.account(namedAccount("Account " + QString::number(i)));
    return file.content();
}

TEST_F(SettingsFileTest, CurrentAccountIsKeptWithinTheAccounts)
{
    struct Case
    {
        const char *current;
        int accounts;
        int expected;
    };
    // An index past the end becomes the last account, so 7 of 3 gives 2, and a negative one
    // becomes 0. With no accounts stored, one is created and 5 becomes 0.
    const Case cases[] = {{"7", 3, 2}, {"-3", 3, 0}, {"1", 3, 1}, {"5", 0, 0}};
    for (const Case &c : cases) {
        writeSettings(path, newestFile("1", "en", c.current, c.accounts));
        KanzoSettingsValues loaded;
        EXPECT_EQ(loadSettingsFile(path, loaded), QString());
        EXPECT_EQ(loaded.accountnr, c.expected) << c.current;
        EXPECT_EQ(int(loaded.settings.size()), qMax(1, c.accounts));
    }
}

TEST_F(SettingsFileTest, NoAccountsGiveOneNewAccountAndDefaultWindow)
{
    // No file and a file with zero accounts both end with one new account, and neither is reported
    // as a failure.
    for (bool fileExists : {false, true}) {
        if (fileExists)
            writeSettings(path, newestFile("1", "en", "0", 0));
        KanzoSettingsValues loaded = startValues();
        EXPECT_EQ(loadSettingsFile(path, loaded), QString());
        ASSERT_EQ(loaded.settings.size(), 1u);
        const TorvixSettings &account = *loaded.settings[0];
        // The name is a translated text, and it is English here because of the fixture's language
        // scope.
        EXPECT_EQ(account.Accountname, "New account");
        EXPECT_TRUE(account.LocalHost.isEmpty() && account.RemoteHost.isEmpty());
        EXPECT_EQ(account.LocalPort, 2199);
        EXPECT_EQ(account.RemotePort, 2199);
        EXPECT_EQ(loaded.accountnr, 0);
        // The default window also replaces the 800 by 600 of the file when no account was read.
        EXPECT_EQ(loaded.WinWidth, 400);
        EXPECT_EQ(loaded.WinHeight, 650);
        // Other values already read from the file are kept, even though the accounts had to be
        // made up.
        EXPECT_EQ(loaded.DeviceName, fileExists ? "Kitchen iPad" : "start");
    }
}

TEST_F(SettingsFileTest, ScaleReadsWithEitherSeparatorAndFallsBackToOne)
{
    // A scale has to be a finite number above zero. Text, an empty string, zero, a negative
    // number, an overflowing one and "nan" all give 1, without a failure message.
    const std::pair<const char *, float> cases[] = {
        {"1,25", 1.25f}, {"1.25", 1.25f}, {"abc", 1.0f},   {"", 1.0f},
        {"-2", 1.0f},    {"0", 1.0f},     {"1e999", 1.0f}, {"nan", 1.0f},
    };
    for (const auto &[text, scale] : cases) {
        writeSettings(path, newestFile(text, "en", "0", 1));
        KanzoSettingsValues loaded;
        EXPECT_EQ(loadSettingsFile(path, loaded), QString()) << text;
        EXPECT_FLOAT_EQ(loaded.GSF, scale) << text;
    }
}

TEST_F(SettingsFileTest, UnknownLanguageKeepsTheCurrentOne)
{
    // A language that is neither the fixture's "en" nor in the file, so falling back to a fixed
    // language would be noticed.
    LoadLanguage(QStringLiteral("fr"));
    setCurrentLanguage(QStringLiteral("fr"));
    writeSettings(path, newestFile("1", "xx", "0", 1));
    KanzoSettingsValues loaded;
    EXPECT_EQ(loadSettingsFile(path, loaded), QString());
    EXPECT_EQ(loaded.Lang, "fr");
    EXPECT_EQ(currentLanguage(), "fr");
}

TEST_F(SettingsFileTest, WrongHeaderStopsAndKeepsTheFileAside)
{
    // The header has to match exactly: a later letter, another capital or an empty string is
    // refused as well.
    for (const char *header : {"orvixSettingsV2", "orvixSettingsV1m", "OrvixSettingsV1l", ""}) {
        Writer file;
        file << header << "Kitchen iPad";
        writeSettings(path, file.content());
        // Read before loading, because loading moves the file away.
        const QByteArray unread = fileContent(path);
        KanzoSettingsValues loaded = startValues();
        EXPECT_EQ(loadSettingsFile(path, loaded), "Wrong file format") << header;
        EXPECT_EQ(loaded.DeviceName, "start");
        // No account was read, so the window falls back to its defaults, while the device name
        // above stays as the caller set it.
        EXPECT_EQ(loaded.WinLeft, -1);
        EXPECT_EQ(loaded.WinWidth, 400);
        // Reset although the header was refused, so it happens before or regardless of that check.
        EXPECT_FALSE(loaded.PINreqFirmwareUpdate);
        EXPECT_EQ(loaded.settings.size(), 1u);
        EXPECT_FALSE(QFile::exists(path));
        // The file kept aside in the previous round has the same name but another header inside,
        // so this also shows that the newest one replaces it.
        EXPECT_EQ(fileContent(path + ".broken"), unread) << header;
    }
}

TEST_F(SettingsFileTest, DamagedContentStopsWhereItBreaks)
{
    // Stops at value 6, whose text ends in the letter O. Values 2 to 5 before it are intact.
    Writer badNumber;
    badNumber << "orvixSettingsV1l"
              << "Kitchen iPad"
              << "1"
              << "1"
              << "2"
              << "3O"; // not a number: the rest stays as it was
    Writer badAccount;
    // Announces two accounts, but where the second should start there is only a string that begins
    // no known record.
    badAccount << "orvixSettingsV1b"
               << "2"
               << "30"
               << "40"
               << "800"
               << "600"
               << "0"
               << "2";
    badAccount.account(namedAccount("Home")) << "osv99";
    struct Case
    {
        const char *name;
        QByteArray bytes;
    };
    const Case cases[] = {
        {"not zlib", "plain text, not a settings file"},
        {"empty file", {}},
        {"number", ZlibCompress(badNumber.content(), 9)},
        {"account", ZlibCompress(badAccount.content(), 9)},
    };
    for (const Case &c : cases) {
        {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.bytes);
        }
        KanzoSettingsValues loaded = startValues();
        EXPECT_EQ(loadSettingsFile(path, loaded), "Error in settings file") << c.name;
        ASSERT_FALSE(loaded.settings.empty());
        EXPECT_EQ(fileContent(path + ".broken"), c.bytes) << c.name;
        if (QByteArray(c.name) == "number") {
            EXPECT_EQ(loaded.DeviceName, "Kitchen iPad");
            EXPECT_EQ(loaded.introdone, 1);
            // WinState had been read as 2 before the break, but with no account the defaults
            // overwrite it.
            EXPECT_EQ(loaded.WinState, 0); // no account read: window defaults
            EXPECT_EQ(loaded.WinWidth, 400);
        }
        if (QByteArray(c.name) == "account") {
            // One account was read here, so the window values from the file stay, and so does that
            // account.
            EXPECT_EQ(loaded.WinTop, 40);
            ASSERT_EQ(loaded.settings.size(), 1u);
            EXPECT_EQ(loaded.settings[0]->Accountname, "Home");
        }
    }
}

TEST_F(SettingsFileTest, HostileCountsFailWithoutHugeAllocations)
{
    // A string starts with its length in four little-endian bytes. This one claims 2147483647
    // bytes with none following, so the length has to be checked against what is there before
    // memory is reserved.
    QByteArray hugeString(4, '\0');
    qToLittleEndian<qint32>(0x7FFFFFFF, hugeString.data());
    Writer longText, manyAccounts, negativeAccounts;
    longText << "orvixSettingsV1l";
    longText.raw(hugeString);
    // The first layout has no global values, so the current account and the number of accounts
    // come right after the header. Neither 2147483647 nor -1 accounts may be trusted: the load
    // fails and still leaves one new account.
    manyAccounts << "orvixSettingsV1"
                 << "0"
                 << "2147483647";
    negativeAccounts << "orvixSettingsV1"
                     << "0"
                     << "-1";
    for (const Writer *file : {&longText, &manyAccounts, &negativeAccounts}) {
        writeSettings(path, file->content());
        KanzoSettingsValues loaded;
        EXPECT_EQ(loadSettingsFile(path, loaded), "Error in settings file");
        EXPECT_EQ(loaded.settings.size(), 1u);
    }
}

TEST_F(SettingsFileTest, TruncatedAndFlippedFilesNeverBreakTheLoad)
{
    KanzoSettingsValues values = everyValueChanged();
    values.settings.push_back(std::make_unique<TorvixSettings>(namedAccount("Third")));
    saveSettingsFile(path, values);
    const QByteArray compressed = fileContent(path);
    const QByteArray content = ZlibDecompress(compressed);
    // The fixed seed makes each run use the same damage, so a failing round can be repeated.
    std::mt19937 random(20261216);
    // Gives 0 to n - 1. Used as a length it cuts off at least one byte, and with 256 it covers
    // each byte value.
    const auto below = [&](qsizetype n) {
        return qsizetype(std::uniform_int_distribution<qsizetype>(0, n - 1)(random));
    };
    // Whatever the bytes are, the load must return one of the known messages or none, and leave an
    // account list with a valid current index. ASSERT leaves only this lambda, so the rounds after
    // a failure still run.
    const auto check = [&](const QByteArray &bytes, bool mustFail, int round) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closed by hand, because the file object lives on during the load below and could still
        // hold unwritten bytes.
        file.close();
        KanzoSettingsValues loaded;
        const QString failure = loadSettingsFile(path, loaded);
        EXPECT_TRUE(failure.isEmpty() || failure == "Error in settings file" ||
                    failure == "Wrong file format")
            << failure.toStdString();
        if (mustFail) {
            EXPECT_FALSE(failure.isEmpty()) << "round " << round;
        }
        ASSERT_FALSE(loaded.settings.empty());
        EXPECT_GE(loaded.accountnr, 0);
        EXPECT_LT(loaded.accountnr, int(loaded.settings.size()));
    };
    for (int round = 0; round < 40; ++round) {
        // Damage is done on both levels: cut content that is compressed again reaches the reading
        // of the values, while a cut compressed file tests the decompression.
        check(ZlibCompress(content.left(below(content.size())), 9), true, round);
        check(compressed.left(below(compressed.size())), true, round);
        QByteArray flipped = content;
        QByteArray flippedFile = compressed;
        for (int i = 0; i < 3; ++i) {
            // Replaces a byte with a random one, which may be the same as before or change only a
            // letter in a name. Such a file can load without a message, so mustFail is false for
            // these two.
            flipped[below(flipped.size())] = char(below(256));
            flippedFile[below(flippedFile.size())] = char(below(256));
        }
        check(ZlibCompress(flipped, 9), false, round);
        check(flippedFile, false, round);
    }
}

TEST_F(SettingsFileTest, SavedFileIsPrivateToTheUser)
{
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
        // The old file can be read by group and others, and the save must not take these rights
        // over.
        old.setPermissions(old.permissions() | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    }
    saveSettingsFile(path, everyValueChanged());
    EXPECT_EQ(QFile::permissions(path), ownerReadWrite);
    // Also shows that saving leaves no helper file behind in the folder.
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList({settingsFileName}));
}

TEST_F(SettingsFileTest, SaveIsRefusedOffTheMainThreadAndFailuresKeepTheFile)
{
    saveSettingsFile(path, everyValueChanged());
    const QByteArray good = fileContent(path);
    KanzoSettingsValues other;
    other.settings.push_back(std::make_unique<TorvixSettings>());
    bool refused = false;
    // The exception is caught inside the thread, since one that leaves a thread's function ends
    // the whole program. The flag is read only after join, so it needs no lock.
    std::thread worker([&] {
        try {
            saveSettingsFile(path, other);
        } catch (const SettingsFileError &) {
            refused = true;
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
    // The refusal has to come before anything is written, so the earlier file is unchanged byte
    // for byte.
    EXPECT_EQ(fileContent(path), good);

    // Saving doesn't create a missing folder; it reports the failure by throwing.
    EXPECT_THROW(saveSettingsFile(folder.file("missing/settings.ocf"), other), SettingsFileError);
}

// Something in the file's place that is no settings file at all: the start neither hangs
// (a pipe) nor loses it; it is kept aside like a damaged file, and the next save writes anew.
TEST_F(SettingsFileTest, WhatIsNoPlainFileIsKeptAsideWithoutBeingRead)
{
    for (const orvixtest::NoPlainFile &c : orvixtest::noPlainFiles()) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(c.placeAt(path));
        KanzoSettingsValues loaded = startValues();
        EXPECT_FALSE(loadSettingsFile(path, loaded).isEmpty());
        EXPECT_EQ(loaded.settings.size(), 1u);
        // exists() follows a link, so a link to nothing counts as absent; isSymLink is asked as
        // well to be sure that nothing is left under the name.
        EXPECT_FALSE(QFileInfo(path).exists() || QFileInfo(path).isSymLink());
        const QFileInfo aside(path + QStringLiteral(".broken"));
        EXPECT_TRUE(aside.exists() || aside.isSymLink());
        saveSettingsFile(path, everyValueChanged());
        // The name is free again, so a normal save and load work right after the odd object was
        // moved aside.
        EXPECT_EQ(loadSettingsFile(path, loaded), QString());
    }
}

TEST_F(SettingsFileTest, MissingFileReadsNothing)
{
    KanzoSettingsValues loaded = startValues();
    EXPECT_EQ(loadSettingsFile(path, loaded), QString());
    EXPECT_EQ(loaded.DeviceName, "start");
    // Cleared even when there is no file, unlike the PIN flag below.
    EXPECT_FALSE(loaded.DeviceNameChanged);
    EXPECT_TRUE(loaded.PINreqSEM); // only a read file resets it
    // With nothing to read, nothing may be set aside either.
    EXPECT_FALSE(QFile::exists(path + ".broken"));
}

} // namespace
