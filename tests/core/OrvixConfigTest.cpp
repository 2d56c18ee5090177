/*
 * Writes small ini files, loads them into the one process-wide configuration and compares each
 * field with the expected value or the built-in default. A bad value must leave its field at the
 * default and be reported as a problem, without disturbing the other keys. Each load starts again
 * from the defaults, so nothing carries over from the file before. The tests rely on this at their
 * end, where loading an absent file clears their settings for whichever test runs next.
 */
#include "core/OrvixConfig.h"
#include "support/TestFolders.h"

#include <QFile>
#include <QSettings>
#include <functional>
#include <gtest/gtest.h>

TEST(OrvixConfigTest, MissingFileKeepsDefaultsAndKeysOverrideThem)
{
    orvixtest::ScratchFolder folder;
    // Loading a file that doesn't exist is allowed and leaves the service address empty.
    OrvixConfig::load(folder.file("absent.ini"));
    EXPECT_TRUE(OrvixConfig::get().serviceBaseUrl.isEmpty());

    QFile file(folder.file("orvix.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[service]\nbaseUrl=https://127.0.0.1:8443\ncaFile=/tmp/ca.pem\n");
    file.close();
    OrvixConfig::load(file.fileName());
    EXPECT_EQ(OrvixConfig::get().serviceBaseUrl, "https://127.0.0.1:8443");
    EXPECT_EQ(OrvixConfig::get().serviceCaFile, "/tmp/ca.pem");

    // Puts the defaults back, so no later test sees the service address set here.
    OrvixConfig::load(folder.file("absent.ini"));
}

// Good and bad values stand side by side in one file, to show that each key is judged alone:
// retryMaxMs=2000 is taken although retryMinMs=50 beside it is refused.
TEST(OrvixConfigTest, InvalidValuesFallBackToTheDefaults)
{
    orvixtest::ScratchFolder folder;
    QFile file(folder.file("orvix.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 0x1234 is read as hexadecimal. 70000 is a well-formed number but out of range for its key,
    // abc is no number, and 1000 is too small a frame limit.
    file.write("[scrambler]\naddend=0x1234\nmultiplier=513\nkeyUsername=70000\nkeyPassword=abc\n"
               "[relay]\nhashFrame=|\n[gateway]\nxmlMaxDepth=12\n"
               "[camera]\npictureIntervalMs=250\nretryMinMs=50\nretryMaxMs=2000\n"
               "maxFrameBytes=1000\nstallTimeoutMs=abc\n");
    file.close();
    // A fresh object holds the built-in defaults, so the expectations follow when a default is
    // changed.
    const OrvixConfig defaults;
    OrvixConfig::load(file.fileName());
    EXPECT_EQ(OrvixConfig::get().scramblerAddend, 0x1234);
    EXPECT_EQ(OrvixConfig::get().scramblerMultiplier, 513);
    EXPECT_EQ(OrvixConfig::get().scrambleKeyUsername, defaults.scrambleKeyUsername);
    EXPECT_EQ(OrvixConfig::get().scrambleKeyPassword, defaults.scrambleKeyPassword);
    EXPECT_EQ(OrvixConfig::get().relayHashFrame, '|');
    EXPECT_EQ(OrvixConfig::get().xmlMaxDepth, 12);
    EXPECT_EQ(OrvixConfig::get().cameraPictureIntervalMs, 250);
    EXPECT_EQ(OrvixConfig::get().cameraRetryMinMs, defaults.cameraRetryMinMs); // below 100
    EXPECT_EQ(OrvixConfig::get().cameraRetryMaxMs, 2000);
    EXPECT_EQ(OrvixConfig::get().cameraMaxFrameBytes, defaults.cameraMaxFrameBytes);
    EXPECT_EQ(OrvixConfig::get().cameraStallTimeoutMs, defaults.cameraStallTimeoutMs);

    // Opening for writing empties the file, so the keys of the first round are gone and only these
    // two bad values are loaded.
    file.open(QIODevice::WriteOnly);
    // The frame mark must be a single character, so "ab" is refused as a whole and not cut to "a";
    // a depth of 0 is out of range.
    file.write("[relay]\nhashFrame=ab\n[gateway]\nxmlMaxDepth=0\n");
    file.close();
    OrvixConfig::load(file.fileName());
    EXPECT_EQ(OrvixConfig::get().relayHashFrame, defaults.relayHashFrame);
    EXPECT_EQ(OrvixConfig::get().xmlMaxDepth, defaults.xmlMaxDepth);
    OrvixConfig::load(folder.file("absent.ini"));
}

// Runs each numeric key through the same seven doubtful values and then one good value. A new
// numeric setting needs a row here to be covered.
TEST(OrvixConfigTest, EveryNumberIsReadWithItsRange)
{
    using Field = std::function<qint64(const OrvixConfig &)>;
    // One numeric setting: its "section/name" key in the ini file, the way to read the loaded
    // field, and what to expect.
    struct Key
    {
        const char *name;
        // Widens each field to 64 bits, so one type serves them all and the mask 0xFFFFFFFF
        // compares as 4294967295 and not as -1.
        Field field;
        // True where 0 is a valid setting; then "0" must be stored without a problem and not
        // replaced by the default.
        bool zeroTaken;
        const char *good;
        qint64 goodValue;
    };
    // The weights are a list, not a number: its row reads the item at index 31, the last of 32, so
    // the 7 arrives only if the whole list was read. QList::value gives 0 for an index past the
    // end, so a shorter list fails the comparison and doesn't crash.
    const Key keys[] = {
        {"service/timeoutMs", [](const OrvixConfig &c) { return c.serviceTimeoutMs; }, false,
         "5000", 5000},
        {"http/connectTimeoutMs", [](const OrvixConfig &c) { return c.httpConnectTimeoutMs; },
         false, "5000", 5000},
        {"http/readTimeoutMs", [](const OrvixConfig &c) { return c.httpReadTimeoutMs; }, false,
         "5000", 5000},
        {"http/maxBodyBytes", [](const OrvixConfig &c) { return c.httpMaxBodyBytes; }, false,
         "0x100000", 0x100000},
        {"http/maxImageBytes", [](const OrvixConfig &c) { return c.httpMaxImageBytes; }, false,
         "2048", 2048},
        {"camera/maxFrameBytes", [](const OrvixConfig &c) { return c.cameraMaxFrameBytes; }, false,
         "65536", 65536},
        {"camera/pictureIntervalMs", [](const OrvixConfig &c) { return c.cameraPictureIntervalMs; },
         false, "250", 250},
        {"camera/retryMinMs", [](const OrvixConfig &c) { return c.cameraRetryMinMs; }, false, "200",
         200},
        {"camera/retryMaxMs", [](const OrvixConfig &c) { return c.cameraRetryMaxMs; }, false,
         "5000", 5000},
        {"camera/stallTimeoutMs", [](const OrvixConfig &c) { return c.cameraStallTimeoutMs; },
         false, "2000", 2000},
        {"scrambler/addend", [](const OrvixConfig &c) { return c.scramblerAddend; }, true, "0x1234",
         0x1234},
        {"scrambler/multiplier", [](const OrvixConfig &c) { return c.scramblerMultiplier; }, true,
         "513", 513},
        {"scrambler/keyUsername", [](const OrvixConfig &c) { return c.scrambleKeyUsername; }, true,
         "1", 1},
        {"scrambler/keyPassword", [](const OrvixConfig &c) { return c.scrambleKeyPassword; }, true,
         "2", 2},
        {"scrambler/keySharedKey", [](const OrvixConfig &c) { return c.scrambleKeySharedKey; },
         true, "3", 3},
        {"scrambler/keySerial", [](const OrvixConfig &c) { return c.scrambleKeySerial; }, true, "4",
         4},
        {"scrambler/keyLocalHost", [](const OrvixConfig &c) { return c.scrambleKeyLocalHost; },
         true, "65535", 65535},
        {"gateway/certIdWeights", [](const OrvixConfig &c) { return c.certIdWeights.value(31); },
         false, "1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,1,7", 7},
        {"gateway/certIdMask", [](const OrvixConfig &c) { return c.certIdMask; }, true,
         "0xFFFFFFFF", 0xFFFFFFFF},
        {"gateway/maxContentLength", [](const OrvixConfig &c) { return c.maxContentLength; }, false,
         "4096", 4096},
        {"gateway/replyTimeoutMs", [](const OrvixConfig &c) { return c.replyTimeoutMs; }, false,
         "2500", 2500},
        {"gateway/maxBlockBytes", [](const OrvixConfig &c) { return c.maxBlockBytes; }, false,
         "8192", 8192},
        {"gateway/xmlMaxDepth", [](const OrvixConfig &c) { return c.xmlMaxDepth; }, false, "12",
         12},
        {"alerts/snapshotRetries", [](const OrvixConfig &c) { return c.snapshotRetries; }, false,
         "5", 5},
        {"alerts/snapshotLimitMB", [](const OrvixConfig &c) { return c.snapshotLimitMB; }, false,
         "16", 16},
        {"firmware/statusPollMs", [](const OrvixConfig &c) { return c.firmwareStatusPollMs; },
         false, "2000", 2000},
        {"discovery/port", [](const OrvixConfig &c) { return c.discoveryPort; }, false, "2250",
         2250},
        {"discovery/localPort", [](const OrvixConfig &c) { return c.discoveryLocalPort; }, true,
         "65535", 65535},
        {"kiosk/retryMinMs", [](const OrvixConfig &c) { return c.kioskRetryMinMs; }, false, "200",
         200},
        {"kiosk/retryMaxMs", [](const OrvixConfig &c) { return c.kioskRetryMaxMs; }, false, "5000",
         5000},
        {"pages/statusSliceLines", [](const OrvixConfig &c) { return c.statusSliceLines; }, false,
         "200", 200},
        {"pages/statusSliceMs", [](const OrvixConfig &c) { return c.statusSliceMs; }, false, "5",
         5},
        {"pages/refreshRoundRows", [](const OrvixConfig &c) { return c.refreshRoundRows; }, false,
         "250", 250},
    };
    orvixtest::ScratchFolder folder;
    const OrvixConfig defaults;
    for (const Key &key : keys) {
        const QString path = folder.file("orvix.ini");
        // In turn: a number with a unit, nothing, zero, a negative, twenty digits that overflow 64
        // bits, a hexadecimal prefix without digits, and an exponent form. A lenient parser would
        // read "30s" as 30 or "1e3" as 1.
        for (const char *value : {"30s", "", "0", "-1", "99999999999999999999", "0x", "1e3"}) {
            SCOPED_TRACE(std::string(key.name) + "=" + value);
            // QSettings merges into a file that is already there, so the old one is removed to
            // leave the key under test alone in it.
            QFile::remove(path);
            // The temporary QSettings object is destroyed at the end of this statement, which
            // writes the file out before load reads it.
            QSettings(path, QSettings::IniFormat).setValue(key.name, value);
            const QStringList problems = OrvixConfig::load(path);
            // Of the seven values only "0" can be valid, and only for the keys that accept zero.
            const bool taken = QByteArray(value) == "0" && key.zeroTaken;
            EXPECT_EQ(key.field(OrvixConfig::get()), taken ? 0 : key.field(defaults));
            // Exactly one problem for a refused value: the fallback must be reported, and reported
            // once.
            EXPECT_EQ(problems.size(), taken ? 0 : 1);
        }
        QFile::remove(path);
        QSettings(path, QSettings::IniFormat).setValue(key.name, key.good);
        // A good value must load without any complaint, or a valid file would raise warnings.
        EXPECT_TRUE(OrvixConfig::load(path).isEmpty()) << key.name;
        EXPECT_EQ(key.field(OrvixConfig::get()), key.goodValue) << key.name;
    }
    OrvixConfig::load(folder.file("absent.ini"));
}

// An empty address is a valid setting and stays empty, unlike an empty number, which falls back.
// Host names, five parts and a part above 255 are refused, and the broadcast address is used in
// their place.
TEST(OrvixConfigTest, DiscoveryAddressIsDottedIpv4OrEmpty)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file("orvix.ini");
    const QString broadcast = OrvixConfig().discoveryAddress;
    EXPECT_EQ(broadcast, "255.255.255.255");
    struct Case
    {
        const char *value;
        QString address;
        bool problem;
    };
    const Case cases[] = {
        {"127.0.0.1", "127.0.0.1", false}, {"", "", false},
        {"localhost", broadcast, true},    {"1.2.3.4.5", broadcast, true},
        {"300.0.0.1", broadcast, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        QFile::remove(path);
        // As above, the temporary object writes the file when this statement ends, before the
        // load.
        QSettings(path, QSettings::IniFormat).setValue("discovery/address", c.value);
        const QStringList problems = OrvixConfig::load(path);
        EXPECT_EQ(OrvixConfig::get().discoveryAddress, c.address);
        EXPECT_EQ(problems.size(), c.problem ? 1 : 0);
    }
    OrvixConfig::load(folder.file("absent.ini"));
}
