#include "core/CompressedFile.h"
#include "support/TestFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

void writeRaw(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(CompressedFileTest, RoundTripWithTheZlibHeader)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file("components.0.ocf");
    QByteArray content;
    for (int row = 0; row < 1000; ++row)
        content += "row " + QByteArray::number(row) + " content\n";
    SaveCompressedFile(path, content);

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_EQ(raw.read(2), QByteArray("\x78\x9c"));
    EXPECT_EQ(LoadCompressedFile(path), content);
}

TEST(CompressedFileTest, MissingFileIsNotAnError)
{
    orvixtest::ScratchFolder folder;
    EXPECT_EQ(LoadCompressedFile(folder.file("absent.ocf")), std::nullopt);
}

TEST(CompressedFileTest, DamagedFilesThrow)
{
    orvixtest::ScratchFolder folder;
    const QByteArray whole = ZlibCompress(QByteArray("abc").repeated(500));
    const QByteArray cases[] = {
        QByteArray("not zlib at all"),
        whole.left(whole.size() / 2),
        whole.left(whole.size() - 2), // Adler-32 trailer cut
        QByteArray(),
        // Repetition that unpacks to hundreds of times its size.
        ZlibCompress(QByteArray("abc").repeated(100000)),
    };
    for (const QByteArray &bytes : cases) {
        writeRaw(folder.file("bad.ocf"), bytes);
        EXPECT_THROW(LoadCompressedFile(folder.file("bad.ocf")), CompressedFileError)
            << bytes.size();
    }
}

// A pipe, a folder or a file larger than any stream of the largest content in a cache file's
// place is an error at once: the start neither waits on it nor reads gigabytes.
TEST(CompressedFileTest, WhatIsNoCacheFileThrowsWithoutBeingRead)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file("odd.ocf");
    const QList<std::function<bool()>> makers = {
        [&] { return mkfifo(QFile::encodeName(path).constData(), 0600) == 0; },
        [&] { return QDir().mkdir(path); },
        [&] { // sparse: takes no room on disk
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.resize(8LL << 30);
        },
    };
    for (qsizetype i = 0; i < makers.size(); ++i) {
        ASSERT_TRUE(makers[i]()) << i;
        EXPECT_THROW(LoadCompressedFile(path), CompressedFileError) << i;
        ASSERT_TRUE(QFileInfo(path).isDir() ? QDir().rmdir(path) : QFile::remove(path)) << i;
    }
}

TEST(CompressedFileTest, FailedSaveKeepsTheOldFile)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file("alerts.1.ocf");
    SaveCompressedFile(path, "old");
    EXPECT_THROW(SaveCompressedFile(folder.file("missing/alerts.1.ocf"), "new"),
                 CompressedFileError);
    EXPECT_EQ(LoadCompressedFile(path), QByteArray("old"));
}

// A stream that inflates to many times its size, and the limit on what it may inflate to.
TEST(CompressedFileTest, LargeStreamsInflateWholeUpToTheLimit)
{
    QByteArray content(20 * 1024 * 1024, '\0');
    content[content.size() / 2] = 'x';
    content[content.size() - 1] = 'y';
    const QByteArray compressed = ZlibCompress(content);
    ASSERT_LT(compressed.size() * 100, content.size());
    EXPECT_EQ(ZlibDecompress(compressed), content);
    EXPECT_EQ(ZlibDecompress(compressed, content.size()), content) << "exactly the limit";
    EXPECT_THROW(ZlibDecompress(compressed, content.size() - 1), CompressedFileError);
    EXPECT_EQ(ZlibDecompress(ZlibCompress(QByteArray())), QByteArray());
}

} // namespace
