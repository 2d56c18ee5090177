#include "core/OrvixConfig.h"
#include "support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(OrvixConfigTest, MissingFileKeepsDefaultsAndKeysOverrideThem)
{
    orvixtest::ScratchFolder folder;
    OrvixConfig::load(folder.file("absent.ini"));
    EXPECT_TRUE(OrvixConfig::get().serviceBaseUrl.isEmpty());

    QFile file(folder.file("orvix.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[service]\nbaseUrl=https://127.0.0.1:8443\ncaFile=/tmp/ca.pem\n");
    file.close();
    OrvixConfig::load(file.fileName());
    EXPECT_EQ(OrvixConfig::get().serviceBaseUrl, "https://127.0.0.1:8443");
    EXPECT_EQ(OrvixConfig::get().serviceCaFile, "/tmp/ca.pem");

    OrvixConfig::load(folder.file("absent.ini"));
}

TEST(OrvixConfigTest, InvalidValuesFallBackToTheDefaults)
{
    orvixtest::ScratchFolder folder;
    QFile file(folder.file("orvix.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[scrambler]\naddend=0x1234\nmultiplier=513\nkeyUsername=70000\nkeyPassword=abc\n"
               "[relay]\nhashFrame=|\n[gateway]\nxmlMaxDepth=12\n"
               "[camera]\npictureIntervalMs=250\nretryMinMs=50\nretryMaxMs=2000\n"
               "maxFrameBytes=1000\nstallTimeoutMs=abc\n");
    file.close();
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

    file.open(QIODevice::WriteOnly);
    file.write("[relay]\nhashFrame=ab\n[gateway]\nxmlMaxDepth=0\n");
    file.close();
    OrvixConfig::load(file.fileName());
    EXPECT_EQ(OrvixConfig::get().relayHashFrame, defaults.relayHashFrame);
    EXPECT_EQ(OrvixConfig::get().xmlMaxDepth, defaults.xmlMaxDepth);
    OrvixConfig::load(folder.file("absent.ini"));
}
