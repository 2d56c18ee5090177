/*
 * Stores frame trees as compressed files in a scratch folder and checks what FrameRecord writes,
 * loads and refuses. A stored tree is recursive: a record's values, a list start, its children in
 * the same form, then a list end. Expected or faulty streams are put together by hand with
 * TypedValueWriter, so loading and saving are each held against a fixed layout and not just
 * against each other. Two layouts are covered: the newer one opens with the text V002 and ends its
 * values with frameAlign, the older one has neither.
 */
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueStream.h"
#include "model/FrameRecord.h"
#include "support/TestFolders.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

TEST(FrameRecordTest, NewRecordDefaults)
{
    const FrameRecord record;
    EXPECT_EQ(record.frameType, "p");
    EXPECT_EQ(record.frameAlign, "d");
    EXPECT_EQ(record.framePt, "r");
    EXPECT_EQ(record.frameId, -1);
    EXPECT_EQ(record.frameTarget, -1);
    EXPECT_EQ(record.framePage, -1);
    EXPECT_EQ(record.baseframeid, 0);
    EXPECT_TRUE(record.childeren.empty());
}

TEST(FrameRecordTest, FileRoundTripKeepsTheTree)
{
    orvixtest::ScratchFolder folder;
    FrameRecord root;
    root.frameType = "v";
    root.baseframeid = 3;
    // Children are held through pointers, so top still points at its record after the next
    // addChild makes the list grow.
    FrameRecord *top = &root.addChild();
    top->framePt = "x";
    top->framePv = 100;
    top->framePm = 20;
    top->frameAlign = "mt";
    top->frameId = 3;
    top->frameTarget = 4;
    // 40000 does not fit a signed 16-bit integer, so a page number narrowed on the way would show
    // up here.
    top->framePage = 40000;
    FrameRecord *row = &root.addChild();
    row->frameType = "h";
    row->frameAlign = "b";
    FrameRecord &inner = row->addChild();
    inner.framePv = 30;
    inner.frameAlign = "mr";
    inner.frameId = 4;
    root.SaveToFile(folder.file("layouts.0.ocf"));

    // Comparing bytes catches a field order swapped in both SaveToFile and LoadFromFile, which a
    // round trip alone would let through.
    TypedValueWriter expected;
    // Leaves the record's child list open: the caller writes the children next and then the
    // matching list end.
    const auto record = [&](const FrameRecord *f) {
        expected.writeText("V002");
        expected.writeText(f->frameType);
        expected.writeText(f->framePt);
        for (int n :
             {f->baseframeid, f->framePv, f->framePm, f->frameId, f->frameTarget, f->framePage})
            expected.writeInteger(n);
        expected.writeText(f->frameAlign);
        expected.writeListStart();
    };
    record(&root);
    record(top);
    // top has no children, so its list closes before its sibling row begins.
    expected.writeListEnd();
    record(row);
    record(row->childeren.front().get());
    // Closes inner, row and root, in that order.
    for (int i = 0; i < 3; ++i)
        expected.writeListEnd();
    EXPECT_EQ(LoadCompressedFile(folder.file("layouts.0.ocf")), expected.bytes());

    FrameRecord read;
    read.LoadFromFile(folder.file("layouts.0.ocf"));
    ASSERT_EQ(read.childeren.size(), 2u);
    EXPECT_EQ(read.frameType, "v");
    EXPECT_EQ(read.baseframeid, 3);
    const FrameRecord *readTop = read.childeren.at(0).get();
    EXPECT_EQ(readTop->framePt, "x");
    EXPECT_EQ(readTop->framePv, 100);
    EXPECT_EQ(readTop->framePm, 20);
    EXPECT_EQ(readTop->frameId, 3);
    EXPECT_EQ(readTop->frameTarget, 4);
    EXPECT_EQ(readTop->framePage, 40000);
    EXPECT_EQ(readTop->frameAlign, "mt");
    EXPECT_EQ(read.childeren.at(1)->frameType, "h");
    ASSERT_EQ(read.childeren.at(1)->childeren.size(), 1u);
    EXPECT_EQ(read.childeren.at(1)->childeren.front()->frameAlign, "mr");
    EXPECT_EQ(read.childeren.at(1)->childeren.front()->frameId, 4);
}

TEST(FrameRecordTest, VersionOneRecordsDockAtTheNormalEdge)
{
    orvixtest::ScratchFolder folder;
    TypedValueWriter w;
    // The older layout: no version text in front and no alignment after the six integers. The
    // child list stays open for the caller.
    const auto record = [&](const char *type) {
        w.writeText(type);
        w.writeText("x");
        for (int n : {0, 50, 0, 1, -1, 2})
            w.writeInteger(n);
        w.writeListStart();
    };
    record("v");
    record("p");
    // The first end closes the child "p", the second its parent "v".
    w.writeListEnd();
    w.writeListEnd();
    SaveCompressedFile(folder.file("layouts.1.ocf"), w.bytes());
    FrameRecord read;
    // A value other than the default shows that loading an older record sets the alignment to "d"
    // and does not just leave the field alone.
    read.frameAlign = "mb";
    read.LoadFromFile(folder.file("layouts.1.ocf"));
    EXPECT_EQ(read.frameType, "v");
    EXPECT_EQ(read.frameAlign, "d");
    EXPECT_EQ(read.framePv, 50);
    EXPECT_EQ(read.framePage, 2);
    ASSERT_EQ(read.childeren.size(), 1u);
    EXPECT_EQ(read.childeren.front()->frameAlign, "d");
}

TEST(FrameRecordTest, WrongFilesRaiseTheFormatError)
{
    orvixtest::ScratchFolder folder;
    using Fill = std::function<void(TypedValueWriter &)>;
    // A valid version two record up to its alignment, so each case below can go wrong at the child
    // list and nowhere earlier.
    const auto head = [](TypedValueWriter &w) {
        w.writeText("V002");
        w.writeText("v");
        w.writeText("r");
        for (int n = 0; n < 6; ++n)
            w.writeInteger(n);
        w.writeText("d");
    };
    const std::pair<const char *, Fill> cases[] = {
        {"empty content", [](TypedValueWriter &) {}},
        {"text where an integer belongs",
         [](TypedValueWriter &w) {
             w.writeText("V002");
             w.writeText("v");
             w.writeText("r");
             w.writeText("0");
         }},
        {"no list start",
         [&](TypedValueWriter &w) {
             head(w);
             w.writeInteger(0);
         }},
        {"no list end",
         [&](TypedValueWriter &w) {
             head(w);
             w.writeListStart();
         }},
        {"nesting beyond any screen",
         [&](TypedValueWriter &w) {
             // Lists and records are complete and balanced here, so the depth of 70 is the one
             // thing left to refuse.
             for (int level = 0; level < 70; ++level) {
                 head(w);
                 w.writeListStart();
             }
             for (int level = 0; level < 70; ++level)
                 w.writeListEnd();
         }},
    };
    for (const auto &[name, fill] : cases) {
        TypedValueWriter w;
        fill(w);
        SaveCompressedFile(folder.file("layouts.0.ocf"), w.bytes());
        FrameRecord read;
        try {
            read.LoadFromFile(folder.file("layouts.0.ocf"));
            // Reached only if loading raised nothing. The loop goes on, so one run reports each
            // case that failed to throw.
            ADD_FAILURE() << name << ": no error";
        } catch (const FileFormatError &error) {
            EXPECT_STREQ(error.what(), "Wrong file format") << name;
        }
    }
}

TEST(FrameRecordTest, MoreFramesThanAnyScreenHoldsAreRefused)
{
    orvixtest::ScratchFolder folder;
    TypedValueWriter w;
    // Uses the older layout, which begins directly with the frame type.
    const auto record = [&] {
        w.writeText("h");
        w.writeText("r");
        for (int n = 0; n < 6; ++n)
            w.writeInteger(0);
        w.writeListStart();
    };
    record();
    // The 1000 frames are siblings under one root, only two levels deep, so it is the number of
    // records that must be refused and not the nesting.
    for (int frame = 0; frame < 1000; ++frame) {
        record();
        w.writeListEnd();
    }
    w.writeListEnd();
    SaveCompressedFile(folder.file("layouts.0.ocf"), w.bytes());
    FrameRecord read;
    EXPECT_THROW(read.LoadFromFile(folder.file("layouts.0.ocf")), FileFormatError);
}

TEST(FrameRecordTest, MissingFileAndFailedSave)
{
    orvixtest::ScratchFolder folder;
    FrameRecord frame;
    frame.frameType = "h";
    // A file that does not exist is no error for loading and leaves the record as it was, while
    // saving into a folder that does not exist throws.
    frame.LoadFromFile(folder.file("layouts.5.ocf"));
    EXPECT_EQ(frame.frameType, "h");
    EXPECT_THROW(frame.SaveToFile(folder.file("missing/layouts.5.ocf")), CompressedFileError);
}

} // namespace
