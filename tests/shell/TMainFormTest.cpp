#include "shell/TMainForm.h"

#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(TMainFormTest, StartsTheBaseAndSavesTheStatusStoreOnClose)
{
    orvixtest::ScratchFolder home;
    const QByteArray savedHome = qgetenv("HOME");
    qputenv("HOME", home.path().toLocal8Bit()); // test mode keeps the data folder below it

    {
        TMainForm form;
        EXPECT_TRUE(baseState().appDataFolder.startsWith(home.path()));
        EXPECT_EQ(baseState().mainWindow, &form);
        EXPECT_TRUE(IsLogOpen());
        Log(QStringLiteral("running"));
        SetStatusString(QStringLiteral("1.lamp.I1"), QStringLiteral("5"));
        form.show();
        EXPECT_TRUE(baseState().mainWindowShown);
        form.close();
        EXPECT_FALSE(IsLogOpen());
    }

    QFile status(baseState().appDataFolder + QStringLiteral("status.olf"));
    ASSERT_TRUE(status.open(QIODevice::ReadOnly));
    EXPECT_TRUE(status.readAll().contains("1.lamp.I1=5\n"));
    QFile log(baseState().appDataFolder + QStringLiteral("log.txt"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains(" - running\n"));
    qputenv("HOME", savedHome);
}

} // namespace
