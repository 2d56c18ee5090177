// Damaged component and frame files: every load either succeeds or raises the format error.
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/StatusStore.h"
#include "model/FrameRecord.h"
#include "pages/TorvixFrame.h"
#include "support/TestFolders.h"
#include "support/model/PageTreeBuilder.h"

#include <gtest/gtest.h>
#include <memory>
#include <random>

using orvixtest::addNode;
using orvixtest::addPage;

namespace {

// Cuts, flips or overwrites bytes of the content (or of its compressed form) and writes the
// result as the file.
class Damager
{
public:
    // Both forms are kept intact and each round damages a copy, so damage never adds up over the
    // rounds. The compressed form is made from m_content, which must therefore stay declared
    // before it.
    explicit Damager(QByteArray content)
        : m_content(std::move(content))
        , m_compressed(ZlibCompress(m_content))
    {}

    void writeDamaged(const QString &path)
    {
        const bool raw = pick(4) == 0; // now and then damage the zlib frame itself
        QByteArray bytes = raw ? m_compressed : m_content;
        switch (pick(3)) {
        case 0:
            // The new length is below the old one, so at least one byte goes, and possibly all.
            bytes.truncate(pick(int(bytes.size())));
            break;
        case 1:
            for (int flips = 1 + pick(4); flips > 0; --flips)
                bytes[pick(int(bytes.size()))] ^= char(1 << pick(8));
            break;
        default: // a byte set to a large length or count code
            bytes[pick(int(bytes.size()))] = char(pick(2) ? 0xff : 0x7f);
            break;
        }
        QFile file(path);
        // WriteOnly empties the file first, so a shorter round leaves no tail of the previous one.
        file.open(QIODevice::WriteOnly);
        // Content damaged before compression unpacks correctly, so the damage reaches the parser
        // behind it.
        file.write(raw ? bytes : ZlibCompress(bytes));
    }

private:
    // The check keeps a zero size from becoming a division by zero.
    int pick(int below) { return below <= 0 ? 0 : int(m_random() % unsigned(below)); }

    QByteArray m_content;
    QByteArray m_compressed;
    // The fixed seed repeats the same damage in each run, so a failing round can be reproduced.
    std::mt19937 m_random{20260607};
};

template <typename Load> void fuzz(const QString &path, Load load)
{
    // The intact file is read once before the first round overwrites it, so the caller must have
    // saved it already.
    Damager damager(*LoadCompressedFile(path));
    for (int round = 0; round < 400; ++round) {
        damager.writeDamaged(path);
        // A load may succeed or raise the format error; any other exception leaves the loop and
        // fails the test.
        try {
            load(path);
        } catch (const FileFormatError &) {
        }
    }
}

TEST(CacheFileFuzzTest, DamagedComponentFiles)
{
    orvixtest::ScratchFolder folder;
    TorvixPageComponent tree;
    tree.cType = "page";
    TorvixPageComponent *base = addNode(&tree, "section");
    TorvixPageComponent *first = addPage(base, 1);
    TorvixPageComponent *second = addPage(base, 2);
    // Listing the second page twice puts a shared node into the saved file.
    first->childeren.first()->addChildComponent(second);
    addNode(second->childeren.first(), "switch", "en=2,encid=5", "1", "1/1/1")->Name =
        QStringLiteral("K\u00fcche \u65e5");
    addNode(first->childeren.first(), "camera", "size=640x480", "", "2/2/2");
    tree.SaveToFile(folder.file("components.0.ocf"));
    fuzz(folder.file("components.0.ocf"), [](const QString &path) {
        TorvixPageComponent read;
        read.LoadFromFile(path);
    });
    // There is no fixture here to reset the global store for later tests.
    statusStore() = StatusStore();
}

TEST(CacheFileFuzzTest, DamagedFrameFiles)
{
    orvixtest::ScratchFolder folder;
    FrameRecord root;
    root.frameType = "v";
    for (const char *pt : {"x", "p", "r"}) {
        FrameRecord &child = root.addChild();
        child.framePt = pt;
        child.framePv = 300;
        child.frameType = "h";
        child.addChild();
    }
    root.SaveToFile(folder.file("layouts.0.ocf"));
    fuzz(folder.file("layouts.0.ocf"), [](const QString &path) {
        FrameRecord read;
        read.LoadFromFile(path);
        // Damage can leave a file readable but with odd sizes, so building and laying out the
        // frames must cope with them as well.
        std::unique_ptr<TorvixFrame> frames(TorvixFrame::build(read));
        frames->resize(800, 600);
        frames->doLayout(nullptr);
    });
}

} // namespace
