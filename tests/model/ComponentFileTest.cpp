/*
 * Checks that a page tree survives being saved to a compressed component file and loaded again,
 * and that malformed content is refused with FileFormatError. Most tests build a value stream by
 * hand with TypedValueWriter, compress it to one path in a scratch folder and load it into a
 * TorvixPageComponent; the sharing test also compares the saved bytes with a hand-built stream. A
 * record is a run of fields followed by a list of child records, and a node met a second time is
 * written as a short repeat record instead.
 */
#include "core/CompressedFile.h"
#include "core/DialogHooks.h"
#include "core/FileFormatError.h"
#include "core/StatusStore.h"
#include "core/TypedValueStream.h"
#include "support/TestFolders.h"
#include "support/model/PageTreeBuilder.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <QStringList>

using orvixtest::addNode;
using orvixtest::addPage;

namespace {

class ComponentFileTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // Both are process-wide objects. The failed-save test installs a popup hook that captures
        // a local list by reference, so a hook left in place would point at a dead variable in
        // later tests.
        dialogHooks() = DialogHooks();
        statusStore() = StatusStore();
    }

    QString path() const { return folder.file("components.0.ocf"); }

    // Writes typed values as a component file.
    void writeValues(const std::function<void(TypedValueWriter &)> &fill) const
    {
        // Nothing checks that the values form a valid record, which is what lets the tests write
        // streams that break off or come in the wrong order.
        TypedValueWriter writer;
        fill(writer);
        SaveCompressedFile(path(), writer.bytes());
    }

    orvixtest::ScratchFolder folder;
};

// Name, type, statusgroup, sendgroup, value, extra (and extraraw, iex from version 2).
void writeFull(TypedValueWriter &w, const QString &name, const QString &type, bool version2 = true)
{
    // The record is left without its child list: for a complete one the caller must add a list
    // start, the children and a list end, even when there are no children.
    for (const QString &text :
         {name, type, QString("1/1/1"), QString(), QString("5"), QString("a=1")})
        w.writeText(text);
    // Version 2 puts its two extra fields after the common six texts and before the child list.
    if (version2) {
        w.writeText("r=2");
        w.writeInteger(1);
    }
}

// An empty name with the type "linkedpage" marks a repeat. The number counts full records in
// pre-order from 0 for the root, and no child list follows.
void writeRepeat(TypedValueWriter &w, int number)
{
    w.writeText(QString());
    w.writeText("linkedpage");
    w.writeInteger(number);
}

TEST_F(ComponentFileTest, SharedPageIsWrittenOnceAndReadBackShared)
{
    TorvixPageComponent tree;
    tree.cType = "page";
    tree.Name = "base";
    tree.value = "-1";
    TorvixPageComponent *base = addNode(&tree, "section");
    TorvixPageComponent *first = addPage(base, 1);
    TorvixPageComponent *second = addPage(base, 2);
    // The same object now stands in two child lists, that of base and that of first's section,
    // which is the sharing the file has to keep.
    first->childeren.first()->addChildComponent(second);
    TorvixPageComponent *row = addNode(second->childeren.first(), "switch", "en=1", "", "1/2/3");
    // The name has letters outside ASCII, and 40000 is too large for a signed 16-bit integer, so a
    // narrowing on the way through the file would show.
    row->Name = QStringLiteral("K\u00fcche \u65e5");
    row->extraraw = "vis=1";
    row->iex = 40000;
    row->sendgroup = "1/2/4";
    tree.SaveToFile(path());

    // Header, then the records in pre-order: second is first met below first's section
    // (node 4), so base's own listing of it is a repeat record.
    TypedValueWriter expected;
    expected.writeText("orvixComponentFileVersion 2");
    const auto full = [&](const TorvixPageComponent *n) {
        // The order of these seven texts is the file's field order and has to match what the
        // loader reads.
        for (const QString *t : {&n->Name, &n->cType, &n->statusgroup, &n->sendgroup, &n->value,
                                 &n->extra, &n->extraraw})
            expected.writeText(*t);
        expected.writeInteger(n->iex);
        expected.writeListStart();
    };
    // Pre-order numbers: tree 0, base 1, first 2, first's section 3, second 4, second's section 5,
    // row 6.
    for (const TorvixPageComponent *n :
         {&tree, base, first, first->childeren.first(), second, second->childeren.first(), row})
        full(n);
    // Seven lists were opened above. Five close here, because the repeat record still belongs
    // inside base's list; the last two close after it.
    for (int i = 0; i < 5; ++i) // row, second's section, second, first's section, first
        expected.writeListEnd();
    writeRepeat(expected, 4);
    expected.writeListEnd(); // base
    expected.writeListEnd(); // root
    EXPECT_EQ(LoadCompressedFile(path()), expected.bytes());

    TorvixPageComponent read;
    read.LoadFromFile(path());
    ASSERT_EQ(read.childeren.size(), 1);
    TorvixPageComponent *readBase = read.childeren.first();
    ASSERT_EQ(readBase->childeren.size(), 2);
    TorvixPageComponent *readFirstSection = readBase->childeren.at(0)->childeren.first();
    ASSERT_EQ(readFirstSection->childeren.size(), 1);
    // Compares pointers, not contents: two equal copies of the page would fail.
    EXPECT_EQ(readFirstSection->childeren.first(), readBase->childeren.at(1));
    EXPECT_EQ(readBase->childeren.at(1)->parent(), readFirstSection)
        << "the first parent to list it owns it";
    const TorvixPageComponent *readRow =
        readFirstSection->childeren.first()->childeren.first()->childeren.first();
    EXPECT_EQ(readRow->Name, row->Name);
    EXPECT_EQ(readRow->statusgroup, "1/2/3");
    EXPECT_EQ(readRow->sendgroup, "1/2/4");
    EXPECT_EQ(readRow->extra, "en=1");
    EXPECT_EQ(readRow->extraraw, "vis=1");
    EXPECT_EQ(readRow->iex, 40000);
    EXPECT_EQ(read.Name, "base");
    EXPECT_EQ(read.value, "-1");
    // A node that was never initialised has en at 0, as the missing-file test shows, so 1 cannot
    // be a leftover.
    EXPECT_EQ(read.en, 1) << "Init ran";
}

TEST_F(ComponentFileTest, VersionOneFileHasNoRawOptionsOrVariant)
{
    // There is no header line: a version 1 file starts directly with the root's name, so the
    // loader has to tell the versions apart by the first text.
    writeValues([](TypedValueWriter &w) {
        writeFull(w, "base", "page", false);
        w.writeListStart();
        writeFull(w, "s", "section", false);
        w.writeListStart();
        w.writeListEnd();
        w.writeListEnd();
    });
    TorvixPageComponent read;
    // A stale value, to show that loading resets a field the old format does not carry instead of
    // leaving it alone.
    read.extraraw = "old";
    read.LoadFromFile(path());
    EXPECT_EQ(read.Name, "base");
    EXPECT_EQ(read.extra, "a=1");
    EXPECT_EQ(read.extraraw, "");
    EXPECT_EQ(read.iex, 0);
    ASSERT_EQ(read.childeren.size(), 1);
    EXPECT_EQ(read.childeren.first()->cType, "section");
}

TEST_F(ComponentFileTest, ACaptionLikeTheHeaderIsStillACaption)
{
    TorvixPageComponent tree;
    TorvixPageComponent *row = addNode(&tree, "switch");
    // Only the first text of the file can be the header. Here the same words start a child record
    // further in and have to come back as its name.
    row->Name = "orvixComponentFileVersion 1 is my name";
    tree.SaveToFile(path());
    TorvixPageComponent read;
    read.LoadFromFile(path());
    ASSERT_EQ(read.childeren.size(), 1);
    EXPECT_EQ(read.childeren.first()->Name, row->Name);
    EXPECT_EQ(read.childeren.first()->cType, "switch");
}

// A missing file is no error: the load returns without throwing and changes nothing.
TEST_F(ComponentFileTest, MissingFileLeavesTheNode)
{
    TorvixPageComponent read;
    read.Name = "kept";
    read.LoadFromFile(folder.file("components.9.ocf"));
    EXPECT_EQ(read.Name, "kept");
    EXPECT_EQ(read.en, 0) << "no Init without a file";
}

TEST_F(ComponentFileTest, WrongFilesRaiseTheFormatError)
{
    using Fill = std::function<void(TypedValueWriter &)>;
    struct Case
    {
        const char *name;
        Fill fill;
        // Compared exactly with what(). One message stands for damaged content, the other for a
        // header whose version is not accepted.
        const char *message;
    };
    // Each list that is opened is also closed, so the depth of 70 is the only thing wrong with
    // this stream.
    const Fill nested = [](TypedValueWriter &w) {
        for (int level = 0; level < 70; ++level) {
            writeFull(w, "s", "section", false);
            w.writeListStart();
        }
        for (int level = 0; level < 70; ++level)
            w.writeListEnd();
    };
    const Case cases[] = {
        {"integer where a text belongs", [](TypedValueWriter &w) { w.writeInteger(1); },
         "Wrong file format"},
        {"ends inside a record",
         [](TypedValueWriter &w) {
             // The header and a name are there, but the record stops before its type.
             w.writeText("orvixComponentFileVersion 2");
             w.writeText("base");
         },
         "Wrong file format"},
        {"no list start",
         [](TypedValueWriter &w) {
             writeFull(w, "base", "page", false);
             w.writeText("x");
         },
         "Wrong file format"},
        {"no list end",
         [](TypedValueWriter &w) {
             writeFull(w, "base", "page", false);
             w.writeListStart();
         },
         "Wrong file format"},
        {"repeat out of range",
         [](TypedValueWriter &w) {
             // Only record 0, the root, has been read when the repeat arrives, so number 1 refers
             // to nothing yet.
             writeFull(w, "base", "page", false);
             w.writeListStart();
             writeRepeat(w, 1);
             w.writeListEnd();
         },
         "Wrong file format"},
        {"negative repeat",
         [](TypedValueWriter &w) {
             writeFull(w, "base", "page", false);
             w.writeListStart();
             writeRepeat(w, -1);
             w.writeListEnd();
         },
         "Wrong file format"},
        {"root is a repeat", [](TypedValueWriter &w) { writeRepeat(w, 0); }, "Wrong file format"},
        {"page listed below itself",
         [](TypedValueWriter &w) {
             // Number 0 is in range, but it names the root, which is an ancestor of this section.
             // Accepting it would close a loop in the tree, and a recursive walk over it would not
             // end.
             writeFull(w, "base", "page", false);
             w.writeListStart();
             writeFull(w, "s", "section", false);
             w.writeListStart();
             writeRepeat(w, 0);
             w.writeListEnd();
             w.writeListEnd();
         },
         "Wrong file format"},
        {"nesting beyond any configuration", nested, "Wrong file format"},
        {"header without a version number",
         [](TypedValueWriter &w) {
             // The first words match the header, so this is reported as a version problem and not
             // as a version 1 file with an odd root name.
             w.writeText("orvixComponentFileVersion two");
             writeFull(w, "base", "page");
         },
         "unsupported version"},
        // Written by a newer program: its records may hold more than this one reads.
        {"newer version",
         [](TypedValueWriter &w) {
             // The rest is a complete version 2 stream, so the refusal can only come from the
             // number.
             w.writeText("orvixComponentFileVersion 3");
             writeFull(w, "base", "page");
             w.writeListStart();
             w.writeListEnd();
         },
         "unsupported version"},
        {"version 0",
         [](TypedValueWriter &w) {
             w.writeText("orvixComponentFileVersion 0");
             writeFull(w, "base", "page");
         },
         "unsupported version"},
    };
    for (const Case &c : cases) {
        writeValues(c.fill);
        // A fresh node for each case, so that a half-read tree from one cannot influence the next.
        TorvixPageComponent read;
        try {
            read.LoadFromFile(path());
            // Reached only when the load did not throw; the loop then goes on, so one run reports
            // each failing case.
            ADD_FAILURE() << c.name << ": no error";
        } catch (const FileFormatError &error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
}

TEST_F(ComponentFileTest, MoreRecordsThanAnyConfigurationHoldsAreRefused)
{
    // Each repeat is valid by itself, since record 1 is the row already read; it is their number
    // that must be refused. Identical records compress to very little, so a small file can still
    // hold this many.
    writeValues([](TypedValueWriter &w) {
        writeFull(w, "base", "section", false);
        w.writeListStart();
        writeFull(w, "row", "text", false);
        w.writeListStart();
        w.writeListEnd();
        for (int repeat = 0; repeat < 100000; ++repeat)
            writeRepeat(w, 1);
        w.writeListEnd();
    });
    TorvixPageComponent read;
    EXPECT_THROW(read.LoadFromFile(path()), FileFormatError);
}

TEST_F(ComponentFileTest, FileThatIsNoZlibStreamRaisesTheFormatError)
{
    // Written directly, because SaveCompressedFile would turn the text into a valid compressed
    // stream.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("plain text");
    file.close();
    TorvixPageComponent read;
    EXPECT_THROW(read.LoadFromFile(path()), FileFormatError);
}

TEST_F(ComponentFileTest, FailedSaveWarnsOnceAndDoesNotThrow)
{
    QStringList shown;
    dialogHooks().messagePopup = [&](const QString &title, const QString &text) {
        shown << title + '|' + text;
    };
    TorvixPageComponent tree;
    // The folder "missing" was not created, so the file cannot be opened for writing.
    EXPECT_NO_THROW(tree.SaveToFile(folder.file("missing/components.0.ocf")));
    // Comparing the whole list checks the count as well as the wording: a second popup would add
    // an entry.
    EXPECT_EQ(shown, QStringList{"Warning|Could not write local components file."});
}

} // namespace
