/*
 * Checks how version texts become one comparable number and how startup prepares the user's data
 * folder. The folder tests lay out files below a temporary home first and then call InitBase,
 * which must find the folder, load the saved status values and tighten permissions. They work on
 * process-wide state, the base state and the status store, so what one test leaves there can reach
 * the next.
 */
#include "core/OrvixBase.h"

#include "core/CompressedFile.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "support/HomeScope.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

struct VersionCase
{
    const char *version;
    QStringList texts;
    int number;
};

TEST(OrvixBaseTest, VersionNumberReadsMissingOrBadPartsAsOne)
{
    const VersionCase cases[] = {
        {"3.2.1", {"3", "2", "1", ""}, 3002001},      {"5", {"5", "", "", ""}, 5001001},
        {"7.10", {"7", "10", "", ""}, 7010001},       {"1.0.0.1", {"1", "0", "0", "1"}, 1000000},
        {"2.x.3.4.5", {"2", "x", "3", "4"}, 2001003}, {"", {"", "", "", ""}, 1001001},
    };
    for (const VersionCase &c : cases) {
        const QStringList texts = VersionTextsOf(QString::fromLatin1(c.version));
        EXPECT_EQ(texts, c.texts) << c.version;
        EXPECT_EQ(VersionNumberOf(texts), c.number) << c.version;
    }
}

// Test mode puts the data folder below $HOME; a home of our own keeps parallel
// test programs apart.
class InitBaseTest : public ::testing::Test
{
protected:
    orvixtest::HomeScope home;
};

TEST_F(InitBaseTest, MakesThePrivateDataFolderAndLoadsTheStatusStore)
{
    const QString expected = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                             QStringLiteral("/orvix/");
    // Stops the test before it writes to, and later deletes, a data folder outside the temporary
    // home.
    ASSERT_TRUE(expected.startsWith(home.path()));
    ASSERT_TRUE(QDir().mkpath(expected));
    QFile status(expected + QStringLiteral("status.olf"));
    ASSERT_TRUE(status.open(QIODevice::WriteOnly));
    status.write("4.lamp.I1=1\n");
    status.close();

    InitBase();
    EXPECT_EQ(baseState().appDataFolder, expected);
    EXPECT_TRUE(QDir(expected + QStringLiteral("LImages")).exists());
    // The key was saved as 4.lamp.I1; finding it in capitals shows that the lookup ignores case.
    EXPECT_EQ(GetStatusInt(QStringLiteral("4.LAMP.I1")), 1);
    EXPECT_EQ(baseState().versionNumber, VersionNumberOf(GetAppVersion()));
    EXPECT_EQ(GetAppVersion().size(), 4);

    // With the folder gone, asking for its path must make it again, private from the start.
    QDir(expected).removeRecursively();
    EXPECT_EQ(GetAppDataFolder(), expected);
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    EXPECT_EQ(QFile::permissions(expected) & others, QFile::Permissions());
    // Qt reports no permissions at all for a missing path, which would satisfy the check above;
    // the owner's write bit proves that the folder exists.
    EXPECT_TRUE(QFile::permissions(expected).testFlag(QFile::WriteOwner));
}

TEST_F(InitBaseTest, TheDataFolderAndEveryFileInItArePrivateToTheUser)
{
    // Qt reports the owner bits a second time as User bits when the current user owns the file, so
    // an exact comparison needs both sets.
    constexpr QFile::Permissions folderMode = QFile::ReadOwner | QFile::WriteOwner |
                                              QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser |
                                              QFile::ExeUser;
    constexpr QFile::Permissions fileMode =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;
    // A folder left readable by an earlier run, with a log in it.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                           QStringLiteral("/orvix/");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QFile::setPermissions(folder, folderMode | QFile::ReadGroup | QFile::ExeGroup |
                                                  QFile::ReadOther | QFile::ExeOther));
    QFile oldLog(folder + QStringLiteral("log.txt"));
    ASSERT_TRUE(oldLog.open(QIODevice::WriteOnly));
    oldLog.close();
    ASSERT_TRUE(oldLog.setPermissions(fileMode | QFile::ReadGroup | QFile::ReadOther));

    InitBase();
    EXPECT_EQ(QFile::permissions(folder), folderMode);
    ASSERT_TRUE(OpenLogFile(folder + QStringLiteral("log.txt")));
    CloseLogFile();
    SetStatusString(QStringLiteral("0.lamp.I1"), QStringLiteral("1"));
    SaveStatusStore();
    SaveCompressedFile(folder + QStringLiteral("components.0.ocf"), QByteArray("pages"));
    for (const char *name : {"log.txt", "status.olf", "components.0.ocf"})
        EXPECT_EQ(QFile::permissions(folder + QLatin1String(name)), fileMode) << name;
    // Empties the shared store so the lamp value doesn't reach later tests.
    statusStore() = StatusStore();
}

} // namespace
