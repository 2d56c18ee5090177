/*
 * Checks how TorvixSettings parses addresses and service replies and how it stores an account as a
 * record of text items. Records of versions 1 to 13 are built by hand, item by item, and loaded
 * through one helper, which also checks that reading stops exactly at the record's end. The order
 * of the items is the format: one item too many or too few shifts those after it. Bad input has to
 * throw and leave the account as it was.
 */
#include "core/TorvixSettings.h"
#include "core/FileFormatError.h"
#include "core/NumberRoutines.h"
#include "core/OrvixConfig.h"
#include "core/SettingsScrambler.h"
#include "core/StreamStrings.h"
#include "support/TestClock.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

QByteArray streamOf(const QStringList &items)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    for (const QString &item : items)
        WriteStringToStream(item, buffer);
    return buffer.data();
}

// The items of a record as the given version lays them out, written apart from
// SaveToStream, so that the reader is checked against the layout itself.
QStringList recordItems(int v)
{
    const OrvixConfig &config = OrvixConfig::get();
    // Credentials are plain text before version 7 and scrambled from then on, each with its own
    // key, so swapping two keys would spoil both texts.
    auto credential = [&](const QString &text, quint16 key) {
        return v >= 7 ? ScrambleText(text, key) : text;
    };
    QStringList items = {"osv" + QString::number(v), "Home",
                         credential("user", config.scrambleKeyUsername),
                         credential("pässword", config.scrambleKeyPassword),
                         credential("key", config.scrambleKeySharedKey)};
    // Needs no plain form, because the item first appears in version 11, after scrambling came in.
    if (v >= 11)
        items << ScrambleText("SN-1", config.scrambleKeySerial);
    // Only the local host is scrambled here; the remote host stays readable in each version.
    items << credential("192.168.1.5", config.scrambleKeyLocalHost) << "2100"
          << "remote.example"
          << "2200";
    if (v >= 4)
        items << "7";
    if (v >= 8)
        items << "90";
    items << "md5hash"
          << "3";
    // Items stand where the layout has them, not in the order of their versions: this one from
    // version 13 comes before the two from version 12.
    if (v >= 13)
        items << "0";
    // Deliberately odd texts: a truth value that is neither 0 nor 1, and a number with spaces
    // around it that still has to load as 4.
    if (v >= 12)
        items << "yes"
              << " 4 ";
    // Four items that the tests compare with no field. The reader still has to step over them, or
    // the items after them would land in the wrong fields.
    if (v >= 3)
        items << "0"
              << "0"
              << "0"
              << "0";
    if (v >= 2)
        items << "123456789012";
    if (v >= 5)
        items << "987654321098";
    if (v >= 6)
        items << "1";
    if (v >= 9)
        items << QString(64, 'a');
    if (v >= 10)
        items << "2"
              << "3"
              << "1";
    // The number of profiles comes first, followed by an id and a name for each.
    items << "2"
          << "1"
          << "Ground floor"
          << "5"
          << "Attic";
    // Not part of the record. A reader that takes one item too many or too few will not find this
    // text next.
    items << "next record";
    return items;
}

QByteArray recordOfVersion(int v)
{
    return streamOf(recordItems(v));
}

// Takes the account by value, so the caller's object stays unchanged and can supply the values
// that a record leaves out.
TorvixSettings loadRecord(const QByteArray &bytes, TorvixSettings account = {})
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    account.LoadFromStream(buffer);
    EXPECT_EQ(ReadStringFromStream(buffer), "next record");
    return account;
}

} // namespace

TEST(TorvixSettingsTest, HostAndPortTexts)
{
    // Without a port, 2199 is used. A colon in first place does not part host and port, so ":80"
    // is a host name as a whole. A colon after a host needs a number behind it, so "gw:" is an
    // error and not the default.
    struct Case
    {
        const char *text;
        bool ok;
        const char *host;
        qint32 port;
    } cases[] = {
        {"1.2.3.4:2100", true, "1.2.3.4", 2100},
        {"gw", true, "gw", 2199},
        {":80", true, ":80", 2199},
        {"gw.example:443", true, "gw.example", 443},
        {"gw:abc", false, "", 0},
        {"gw:", false, "", 0},
    };
    for (const Case &c : cases) {
        TorvixSettings account;
        account.RemoteHost = "old";
        if (!c.ok) {
            EXPECT_THROW(account.setRemote(c.text), ConversionError) << c.text;
            // The port is converted before anything is assigned, so a bad text does not leave a
            // new host beside an old port.
            EXPECT_EQ(account.RemoteHost, "old");
            continue;
        }
        account.setRemote(c.text);
        account.setLocal(c.text);
        EXPECT_EQ(account.RemoteHost, c.host) << c.text;
        EXPECT_EQ(account.RemotePort, c.port) << c.text;
        EXPECT_EQ(account.LocalHost, c.host) << c.text;
        EXPECT_EQ(account.LocalPort, c.port) << c.text;
    }
}

TEST(TorvixSettingsTest, RecordVersionTags)
{
    for (int v = 1; v <= 13; ++v)
        EXPECT_EQ(settingsRecordVersion("osv" + QString::number(v)), v);
    // Only the exact text counts: capitals, a leading zero, a trailing space or a number outside 1
    // to 13 gives 0, which stands for no valid version.
    for (const char *tag : {"osv14", "OSV13", "osv0", "osv01", "osv", "", "osv13 "})
        EXPECT_EQ(settingsRecordVersion(tag), 0) << tag;
}

// The values differ from those a record without the item would give, such as 120 instead of 60 for
// the page time, so a field that is not stored shows up. Two numbers exceed 32 bits and the
// password has a letter outside ASCII.
TEST(TorvixSettingsTest, SaveAndLoadKeepEveryStoredField)
{
    TorvixSettings saved;
    saved.Accountname = "Home";
    saved.Username = "user";
    saved.Password = "pä ss";
    saved.SharedKey = "key";
    saved.SN = "SN-1";
    saved.setLocal("192.168.1.5:2100");
    saved.setRemote("remote.example:2200");
    saved.returnToPage = 4;
    saved.returnToPageTime = 120;
    saved.MD5 = "abc";
    saved.Profile = 2;
    saved.mainConfigSEMEnabled = false;
    saved.deviceHasSEMSetup = true;
    saved.preferedDesign = 3;
    saved.AlertSinceWhen = 1700000000123;
    saved.cliID = 45000123456789;
    saved.useOCS = true;
    saved.setAppcert(QString(64, 'f'));
    saved.designType = 2;
    saved.designColorScheme = 5;
    saved.autoDarkMode = true;
    saved.profiles = {{1, "Ground floor"}, {9, "Attic"}};
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    saved.SaveToStream(buffer);
    WriteStringToStream("next record", buffer);
    // The length is given because the text contains zero bytes, at the first of which a plain C
    // string would end.
    EXPECT_FALSE(buffer.data().contains(QByteArray("u\0s\0e\0r\0", 8))); // scrambled, not UTF-16

    const TorvixSettings loaded = loadRecord(buffer.data());
    EXPECT_EQ(loaded.Accountname, "Home");
    EXPECT_EQ(loaded.Username, "user");
    EXPECT_EQ(loaded.Password, "pä ss");
    EXPECT_EQ(loaded.SharedKey, "key");
    EXPECT_EQ(loaded.SN, "SN-1");
    EXPECT_EQ(loaded.LocalHost, "192.168.1.5");
    EXPECT_EQ(loaded.LocalPort, 2100);
    EXPECT_EQ(loaded.RemoteHost, "remote.example");
    EXPECT_EQ(loaded.RemotePort, 2200);
    EXPECT_EQ(loaded.returnToPage, 4);
    EXPECT_EQ(loaded.returnToPageTime, 120);
    EXPECT_EQ(loaded.MD5, "abc");
    EXPECT_EQ(loaded.Profile, 2);
    EXPECT_FALSE(loaded.mainConfigSEMEnabled);
    EXPECT_TRUE(loaded.deviceHasSEMSetup);
    EXPECT_EQ(loaded.preferedDesign, 3);
    EXPECT_EQ(loaded.AlertSinceWhen, 1700000000123);
    EXPECT_EQ(loaded.cliID, 45000123456789);
    EXPECT_TRUE(loaded.useOCS);
    EXPECT_EQ(loaded.appcert(), QString(64, 'f'));
    EXPECT_EQ(loaded.designType, 2);
    EXPECT_EQ(loaded.designColorScheme, 5);
    EXPECT_TRUE(loaded.autoDarkMode);
    ASSERT_EQ(loaded.profiles.size(), 2);
    EXPECT_EQ(loaded.profiles[1].Id, 9);
    EXPECT_EQ(loaded.profiles[1].Name, "Attic");
    // The relay token is not part of the record, so a loaded account starts without a valid one
    // and has to fetch it.
    EXPECT_TRUE(loaded.relayToken().nextNewHash);
    EXPECT_EQ(loaded.relayToken().hashValidto, 0);
}

// Loads each version into an account that already holds values. This shows which missing items get
// a default and which keep what was there.
TEST(TorvixSettingsTest, EveryRecordVersionReadsItsItemsAndDefaultsTheRest)
{
    for (int v = 1; v <= 13; ++v) {
        SCOPED_TRACE("osv" + std::to_string(v));
        TorvixSettings before;
        before.cliID = 555;
        // Has to be gone after loading: the profiles of the record replace the old ones and are
        // not added to them.
        before.profiles = {{4, "stale"}};
        const TorvixSettings a = loadRecord(recordOfVersion(v), before);
        EXPECT_EQ(a.Accountname, "Home");
        EXPECT_EQ(a.Username, "user");
        EXPECT_EQ(a.Password, "pässword");
        EXPECT_EQ(a.SharedKey, "key");
        EXPECT_EQ(a.SN, v >= 11 ? "SN-1" : "");
        EXPECT_EQ(a.LocalHost, "192.168.1.5");
        EXPECT_EQ(a.LocalPort, 2100);
        EXPECT_EQ(a.RemoteHost, "remote.example");
        EXPECT_EQ(a.RemotePort, 2200);
        EXPECT_EQ(a.returnToPage, v >= 4 ? 7 : 0);
        // Version 8 brought this item; older records get 60 and not the 0 that the page itself
        // falls back to.
        EXPECT_EQ(a.returnToPageTime, v >= 8 ? 90 : 60);
        EXPECT_EQ(a.MD5, "md5hash");
        EXPECT_EQ(a.Profile, 3);
        // True by default, while the version 13 record stores "0", so only that version gives
        // false.
        EXPECT_EQ(a.mainConfigSEMEnabled, v < 13);
        EXPECT_EQ(a.deviceHasSEMSetup, v >= 12); // any text but "0" is true
        EXPECT_EQ(a.preferedDesign, v >= 12 ? 4 : -2);
        EXPECT_EQ(a.AlertSinceWhen, v >= 2 ? 123456789012 : 0);
        // A missing client id does not reset the one in the account: 555 survives versions 1 to 4.
        EXPECT_EQ(a.cliID, v >= 5 ? 987654321098 : 555);
        EXPECT_EQ(a.useOCS, v >= 6);
        EXPECT_EQ(a.appcert(), v >= 9 ? QString(64, 'a') : "");
        EXPECT_EQ(a.designType, v >= 10 ? 2 : 0);
        EXPECT_EQ(a.designColorScheme, v >= 10 ? 3 : 0);
        EXPECT_EQ(a.autoDarkMode, v >= 10);
        ASSERT_EQ(a.profiles.size(), 2);
        EXPECT_EQ(a.profiles[0].Id, 1);
        EXPECT_EQ(a.profiles[0].Name, "Ground floor");
    }
}

TEST(TorvixSettingsTest, NewClientIdIsMadeOnceFromTheClock)
{
    const QDateTime now(QDate(2026, 5, 1), QTime(12, 30, 15, 250));
    // Holds the time still, so that the id made while loading and the value computed below come
    // from the same moment.
    const orvixtest::TestClock clock(now);
    // Version 4 has no client id and the new account brings none either, so one is made from the
    // clock.
    const TorvixSettings a = loadRecord(recordOfVersion(4));
    EXPECT_EQ(a.cliID, msecsSince1899(now));
    // One day of 86400000 ms plus one second gives 86401000, so the count starts at midnight on 30
    // December 1899, a day earlier than the year in the name suggests.
    EXPECT_EQ(msecsSince1899(QDateTime(QDate(1899, 12, 31), QTime(0, 0, 1))), 86401000);
    EXPECT_EQ(msecsSince1899(QDateTime(QDate(1900, 1, 1), QTime(12, 0))), 2 * 86400000 + 43200000);
}

TEST(TorvixSettingsTest, BadRecordsThrowAndLeaveTheAccountAlone)
{
    // The index counts the items of version 13 from 0: 0 is the tag, 7 the local port and 22 the
    // client id. A change to the layout moves these numbers.
    auto withItem = [](int index, const QString &value) {
        QStringList items = recordItems(13);
        items[index] = value;
        return streamOf(items);
    };
    enum class Throws { Format, Conversion, Stream };
    // Three kinds of error are told apart: an unknown tag, an item that is no valid number, and a
    // stream that ends too early. The client id of twenty nines is too large for 64 bits.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        Throws kind;
    } cases[] = {
        {"capital tag", withItem(0, "OSV13"), Throws::Format},
        {"osv14", withItem(0, "osv14"), Throws::Format},
        {"port not a number", withItem(7, "21x"), Throws::Conversion},
        {"client id out of range", withItem(22, "99999999999999999999"), Throws::Conversion},
        {"cut short", recordOfVersion(13).left(60), Throws::Stream},
    };
    for (const Case &c : cases) {
        TorvixSettings account;
        account.Accountname = "kept";
        QBuffer buffer;
        buffer.setData(c.bytes);
        buffer.open(QIODevice::ReadOnly);
        try {
            account.LoadFromStream(buffer);
            ADD_FAILURE() << c.name << " loaded";
        } catch (const FileFormatError &e) {
            EXPECT_EQ(c.kind, Throws::Format) << c.name;
            EXPECT_STREQ(e.what(), "Error in settings file") << c.name;
        } catch (const ConversionError &) {
            EXPECT_EQ(c.kind, Throws::Conversion) << c.name;
        } catch (const StreamReadError &) {
            EXPECT_EQ(c.kind, Throws::Stream) << c.name;
        }
        // The name is item 1 and is read well before the port at item 7 fails. It may therefore
        // reach the account only after the whole record has been read.
        EXPECT_EQ(account.Accountname, "kept") << c.name;
    }
}

TEST(TorvixSettingsTest, TokenReplies)
{
    using Kind = RelayTokenReply::Kind;
    const QString good = "00112233445566778899AABBCCDDEEFF 1700000000 4711 relay.example 2200";
    // The status is judged first: anything but 200 gives 98, even with a good text. After a minus
    // and one letter comes the service's own code, so "-X042" gives 42; a code of 0 would look
    // like success and becomes 99. Otherwise the number of fields decides: five are stored if each
    // is valid, while "aa 1 2 host" with four keeps the old token. Invalid are a token with an odd
    // number of digits, port 0 or 70000, and a time of 99999999999, which exceeds 32 bits.
    struct Case
    {
        int status;
        QString reply;
        Kind kind;
        qint32 code;
    } cases[] = {
        {200, good, Kind::Store, 0},
        {200, good + "\r\n", Kind::Store, 0},
        {500, good, Kind::Failed, 98},
        {0, "", Kind::Failed, 98},
        {200, "-E12", Kind::Failed, 12},
        {200, "-X042", Kind::Failed, 42},
        {200, "-E", Kind::Failed, 99},
        {200, "-", Kind::Failed, 99},
        {200, "-Eab", Kind::Failed, 99},
        {200, "-E0", Kind::Failed, 99},
        {200, "", Kind::Failed, 99},
        {200, "aa 1 2 host", Kind::KeepOld, 0},
        {200, "aa 1 2 host 2200 extra", Kind::KeepOld, 0},
        {200, "0011 1700000000 4711 relay.example port", Kind::Failed, 99},
        {200, "0011 1700000000 4711 relay.example 0", Kind::Failed, 99},
        {200, "0011 1700000000 4711 relay.example 70000", Kind::Failed, 99},
        {200, "XYZ1 1700000000 4711 relay.example 2200", Kind::Failed, 99},
        {200, "001 1700000000 4711 relay.example 2200", Kind::Failed, 99},
        {200, "0011 soon 4711 relay.example 2200", Kind::Failed, 99},
        {200, "0011 1700000000 dev relay.example 2200", Kind::Failed, 99},
        {200, "0011 99999999999 4711 relay.example 2200", Kind::Failed, 99},
    };
    for (const Case &c : cases) {
        const RelayTokenReply reply = parseRelayTokenReply(c.status, c.reply);
        EXPECT_EQ(reply.kind, c.kind) << c.reply.toStdString();
        EXPECT_EQ(reply.code, c.code) << c.reply.toStdString();
    }
    const TorvixRelayToken token = parseRelayTokenReply(200, good).token;
    EXPECT_EQ(token.OCSHashID, "00112233445566778899AABBCCDDEEFF");
    EXPECT_EQ(token.hashValidto, 1700000000);
    EXPECT_EQ(token.OCSdevID, 4711);
    EXPECT_EQ(token.OCShost, "relay.example");
    EXPECT_EQ(token.OCSport, 2200);
    // A newly parsed token starts counting at 0, which is why the first hash after a fetch uses
    // that counter.
    EXPECT_EQ(token.OCSHashVN, 0);
    EXPECT_FALSE(token.nextNewHash);
}

TEST(TorvixSettingsTest, ConnectionHashFramesTheCounter)
{
    const QString token = "00112233445566778899AABBCCDDEEFF";
    // Fixed results pin down the exact text that is hashed. The relay compares this value with its
    // own, so a change in framing, counter format or letter case would end in a refused
    // connection.
    EXPECT_EQ(relayConnectionHash('~', 12, token),
              "C3559B52F5AFD0075E08C9E1E6EE84A9816211A14AD4AABC26A5DA4A754BF045");
    EXPECT_EQ(relayConnectionHash('~', 0, token),
              "133120DF7AB934C12785CED83947BF9F0E9F24910AF42D7E8F5C6521898BEC9D");
    // The frame character goes into the hash, so both sides need the same one.
    EXPECT_NE(relayConnectionHash('#', 0, token), relayConnectionHash('~', 0, token));
}

TEST(TorvixSettingsTest, AppCertReplies)
{
    // Exactly 64 digits in mixed case. The cases below cut one off, add one or swap one for a g,
    // and each time nothing is stored.
    const QString digits = "0123456789abcdef0123456789ABCDEF0123456789abcdef0123456789abcdef";
    // An empty result means that there is no usable fingerprint. It takes status 200, the word OK
    // and 64 hex digits to get one; a line end after them is ignored and capitals become small
    // letters.
    struct Case
    {
        int status;
        QString reply;
        QString stored;
    } cases[] = {
        {200, "OK " + digits, digits.toLower()},
        {200, "OK " + digits + "\n", digits.toLower()},
        {200, "OK " + digits.left(63), ""},
        {200, "OK " + digits + "0", ""},
        {200, "OK " + digits.left(63) + "g", ""},
        {200, "OK", ""},
        {200, "-E3", ""},
        {200, "NO " + digits, ""},
        {404, "OK " + digits, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(parseAppCertReply(c.status, c.reply), c.stored) << c.reply.toStdString();
}
