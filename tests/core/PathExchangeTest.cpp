/*
 * Checks swapping two paths by way of a temporary third, removing paths, and keeping broken files
 * under new names. Each test works in its own scratch folder and compares what lies at each path
 * afterwards. A missing path is a normal case throughout, not a failure.
 */
#include "core/PathExchange.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// A failed ASSERT returns from this helper only; the calling test goes on. The file is closed on
// return, so its content is on disk before the paths are exchanged.
void write(const QString &path, const QByteArray &content)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// The content of a file, or "-" when there is none.
QByteArray content(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("-");
}

} // namespace

TEST(PathExchange, FilesChangePlacesAndAMissingOneLeavesItsPlaceEmpty)
{
    struct Case
    {
        // Contents before the exchange; a stale temp stands for what an interrupted run left
        // behind.
        QByteArray a, b, staleTemp; // "-": none
        QByteArray afterA, afterB;
    };
    const Case cases[] = {
        {"A", "B", "-", "B", "A"},
        {"A", "-", "-", "-", "A"},
        {"-", "B", "-", "B", "-"},
        {"-", "-", "-", "-", "-"},
        // A temp left by an interrupted exchange never takes a place.
        {"-", "B", "stale", "B", "-"},
        {"A", "B", "stale", "B", "A"},
    };
    for (const Case &c : cases) {
        orvixtest::ScratchFolder folder;
        const QString a = folder.file("a"), b = folder.file("b"), temp = folder.file("t");
        for (auto [path, text] : {std::pair{a, c.a}, {b, c.b}, {temp, c.staleTemp}}) {
            if (text != "-")
                write(path, text);
        }
        EXPECT_TRUE(ExchangePaths(a, b, temp));
        EXPECT_EQ(content(a), c.afterA) << c.a.data() << c.b.data() << c.staleTemp.data();
        EXPECT_EQ(content(b), c.afterB) << c.a.data() << c.b.data() << c.staleTemp.data();
        // The temporary path must be free again, even when it was occupied at the start.
        EXPECT_FALSE(QFile::exists(temp));
    }
}

TEST(PathExchange, FoldersChangePlacesWithTheirFiles)
{
    orvixtest::ScratchFolder folder;
    const QString a = folder.file("a"), b = folder.file("b"), temp = folder.file("t");
    QDir().mkpath(a);
    // Leaves a filled folder at the temporary path, which must be cleared with its contents before
    // the exchange can use that path. As b doesn't exist, a simply moves there.
    QDir().mkpath(temp + "/old");
    write(a + "/p1i1.dat", "A");
    EXPECT_TRUE(ExchangePaths(a, b, temp));
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_EQ(content(b + "/p1i1.dat"), "A");
    EXPECT_FALSE(QFile::exists(temp));
}

TEST(PathExchange, RemoveTakesFilesAndFolders)
{
    orvixtest::ScratchFolder folder;
    QDir().mkpath(folder.file("d/e"));
    write(folder.file("d/e/f"), "x");
    write(folder.file("g"), "x");
    EXPECT_TRUE(RemovePath(folder.file("d")));
    EXPECT_TRUE(RemovePath(folder.file("g")));
    // A path that was never there counts as removed, so callers needn't check first.
    EXPECT_TRUE(RemovePath(folder.file("never")));
    EXPECT_FALSE(QFile::exists(folder.file("d")));
    EXPECT_FALSE(QFile::exists(folder.file("g")));
}

// Each start that finds its file broken keeps it; none replaces what an earlier one kept.
TEST(PathExchange, KeepAsideKeepsEveryBrokenFile)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file("settings.ocf");
    // The newest file takes ".broken" and pushes the one there to the next free number. "second"
    // moves "first" to ".broken.2", then "third" moves "second" to ".broken.3", so higher numbers
    // are later, except that the plain name is the latest.
    for (const char *broken : {"first", "second", "third"}) {
        write(path, broken);
        EXPECT_TRUE(KeepAside(path));
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_EQ(content(path + ".broken"), "third");
    EXPECT_EQ(content(path + ".broken.2"), "first");
    EXPECT_EQ(content(path + ".broken.3"), "second");
}
