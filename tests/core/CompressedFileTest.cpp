#include "core/CompressedFile.h"
#include "support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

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
    const QByteArray content = QByteArray("content ").repeated(1000);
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
    };
    for (const QByteArray &bytes : cases) {
        writeRaw(folder.file("bad.ocf"), bytes);
        EXPECT_THROW(LoadCompressedFile(folder.file("bad.ocf")), CompressedFileError)
            << bytes.size();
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
