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
