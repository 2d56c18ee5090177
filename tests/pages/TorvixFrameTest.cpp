#include "pages/TorvixFrame.h"
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueStream.h"
#include "pages/DockLayout.h"
#include "pages/FrameTreeBuilder.h"
#include "pages/TorvixLayout.h"
#include "pages/TorvixPageComponent.h"
#include "pages/TorvixPageController.h"
#include "pages/TorvixPages.h"
#include "support/TestFolders.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {

using orvixtest::addFrame;

TEST(TorvixFrameTest, NewFrameDefaults)
{
    QObject owner;
    TorvixFrame frame(&owner);
    EXPECT_EQ(frame.xOwner, &owner);
    EXPECT_EQ(frame.parent(), nullptr);
    EXPECT_EQ(frame.frameType, "p");
    EXPECT_EQ(frame.frameAlign, "d");
    EXPECT_EQ(frame.framePt, "r");
    EXPECT_EQ(frame.frameId, -1);
    EXPECT_EQ(frame.frameTarget, -1);
    EXPECT_EQ(frame.framePage, -1);
    EXPECT_EQ(frame.baseframeid, 0);
    EXPECT_TRUE(frame.childeren.isEmpty());
}

TEST(TorvixFrameTest, FileRoundTripKeepsTheTree)
{
    orvixtest::ScratchFolder folder;
    TorvixFrame root(nullptr);
    root.frameType = "v";
    root.baseframeid = 3;
    TorvixFrame *top = addFrame(&root, "x", 100, 20, "p", "mt");
    top->frameId = 3;
    top->frameTarget = 4;
    top->framePage = 40000;
    TorvixFrame *row = addFrame(&root, "r", 0, 0, "h", "b");
    addFrame(row, "p", 30, 0, "p", "mr")->frameId = 4;
    root.SaveToFile(folder.file("layouts.0.ocf"));

    TypedValueWriter expected;
    const auto record = [&](const TorvixFrame *f) {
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
    expected.writeListEnd();
    record(row);
    record(row->childeren.first());
    for (int i = 0; i < 3; ++i)
        expected.writeListEnd();
    EXPECT_EQ(LoadCompressedFile(folder.file("layouts.0.ocf")), expected.bytes());

    TorvixFrame read(nullptr);
    read.LoadFromFile(folder.file("layouts.0.ocf"));
    ASSERT_EQ(read.childeren.size(), 2);
    EXPECT_EQ(read.frameType, "v");
    EXPECT_EQ(read.baseframeid, 3);
    const TorvixFrame *readTop = read.childeren.at(0);
    EXPECT_EQ(readTop->framePt, "x");
    EXPECT_EQ(readTop->framePv, 100);
    EXPECT_EQ(readTop->framePm, 20);
    EXPECT_EQ(readTop->frameTarget, 4);
    EXPECT_EQ(readTop->framePage, 40000);
    EXPECT_EQ(readTop->frameAlign, "mt");
    EXPECT_EQ(readTop->xOwner, &read);
    EXPECT_EQ(readTop->parentWidget(), &read);
    ASSERT_EQ(read.childeren.at(1)->childeren.size(), 1);
    EXPECT_EQ(read.childeren.at(1)->childeren.first()->frameAlign, "mr");
    EXPECT_EQ(read.getFrameById(-2), readTop);
    EXPECT_EQ(read.getFrameById(4), read.childeren.at(1)->childeren.first());
    EXPECT_EQ(read.getFrameById(9), nullptr);
}

TEST(TorvixFrameTest, VersionOneRecordsDockAtTheNormalEdge)
{
    orvixtest::ScratchFolder folder;
    TypedValueWriter w;
    const auto record = [&](const char *type) {
        w.writeText(type);
        w.writeText("x");
        for (int n : {0, 50, 0, 1, -1, 2})
            w.writeInteger(n);
        w.writeListStart();
    };
    record("v");
    record("p");
    w.writeListEnd();
    w.writeListEnd();
    SaveCompressedFile(folder.file("layouts.1.ocf"), w.bytes());
    TorvixFrame read(nullptr);
    read.frameAlign = "mb";
    read.LoadFromFile(folder.file("layouts.1.ocf"));
    EXPECT_EQ(read.frameType, "v");
    EXPECT_EQ(read.frameAlign, "d");
    EXPECT_EQ(read.framePv, 50);
    EXPECT_EQ(read.framePage, 2);
    ASSERT_EQ(read.childeren.size(), 1);
    EXPECT_EQ(read.childeren.first()->frameAlign, "d");
}

TEST(TorvixFrameTest, WrongFilesRaiseTheFormatError)
{
    orvixtest::ScratchFolder folder;
    using Fill = std::function<void(TypedValueWriter &)>;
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
        TorvixFrame read(nullptr);
        try {
            read.LoadFromFile(folder.file("layouts.0.ocf"));
            ADD_FAILURE() << name << ": no error";
        } catch (const FileFormatError &error) {
            EXPECT_STREQ(error.what(), "Wrong file format") << name;
        }
    }
}

TEST(TorvixFrameTest, MoreFramesThanAnyScreenHoldsAreRefused)
{
    orvixtest::ScratchFolder folder;
    TypedValueWriter w;
    const auto record = [&] {
        w.writeText("h");
        w.writeText("r");
        for (int n = 0; n < 6; ++n)
            w.writeInteger(0);
        w.writeListStart();
    };
    record();
    for (int frame = 0; frame < 1000; ++frame) {
        record();
        w.writeListEnd();
    }
    w.writeListEnd();
    SaveCompressedFile(folder.file("layouts.0.ocf"), w.bytes());
    TorvixFrame read(nullptr);
    EXPECT_THROW(read.LoadFromFile(folder.file("layouts.0.ocf")), FileFormatError);
}

TEST(TorvixFrameTest, MissingFileAndFailedSave)
{
    orvixtest::ScratchFolder folder;
    TorvixFrame frame(nullptr);
    frame.frameType = "h";
    frame.LoadFromFile(folder.file("layouts.5.ocf"));
    EXPECT_EQ(frame.frameType, "h");
    EXPECT_THROW(frame.SaveToFile(folder.file("missing/layouts.5.ocf")), CompressedFileError);
}

class FrameLayoutTest : public ::testing::Test
{
protected:
    FrameLayoutTest() { root.frameType = "v"; }
    void layOut(int width, int height)
    {
        root.resize(width, height);
        root.doLayout(nullptr);
    }
    TorvixFrame root{nullptr};
};

TEST_F(FrameLayoutTest, VerticalStackDocksInListOrder)
{
    TorvixFrame *rest = addFrame(&root, "r");
    TorvixFrame *fixed = addFrame(&root, "x", 100);
    layOut(400, 600);
    EXPECT_EQ(rest->geometry(), QRect(0, 0, 400, 500));
    EXPECT_EQ(fixed->geometry(), QRect(0, 500, 400, 100));
}

TEST_F(FrameLayoutTest, EdgesFromTheAlignCodes)
{
    TorvixFrame *bottom = addFrame(&root, "x", 50, 0, "p", "b");
    TorvixFrame *top = addFrame(&root, "x", 100, 0, "p", "d");
    TorvixFrame *mostTop = addFrame(&root, "x", 20, 0, "p", "mt");
    TorvixFrame *rest = addFrame(&root, "r");
    layOut(400, 600);
    EXPECT_EQ(mostTop->geometry(), QRect(0, 0, 400, 20));
    EXPECT_EQ(top->geometry(), QRect(0, 20, 400, 100));
    EXPECT_EQ(rest->geometry(), QRect(0, 120, 400, 430));
    EXPECT_EQ(bottom->geometry(), QRect(0, 550, 400, 50));
}

TEST_F(FrameLayoutTest, HorizontalRowWithPercentAndNestedFrames)
{
    root.frameType = "h";
    TorvixFrame *menu = addFrame(&root, "p", 30, 0, "v");
    TorvixFrame *main = addFrame(&root, "r", 0, 0, "p", "r");
    TorvixFrame *header = addFrame(menu, "x", 80);
    TorvixFrame *list = addFrame(menu, "r");
    layOut(1000, 500);
    EXPECT_EQ(menu->geometry(), QRect(0, 0, 300, 500));
    EXPECT_EQ(main->geometry(), QRect(300, 0, 700, 500));
    EXPECT_EQ(header->geometry(), QRect(0, 0, 300, 80));
    EXPECT_EQ(list->geometry(), QRect(0, 80, 300, 420));
    EXPECT_TRUE(root.hasMultipleFrames());
    EXPECT_FALSE(main->hasMultipleFrames());
    EXPECT_EQ(root.getFirstVisibleFrame(), header);
}

TEST_F(FrameLayoutTest, FrameHidesBelowItsMinimumAndComesBack)
{
    addFrame(&root, "x", 450);
    TorvixFrame *side = addFrame(&root, "x", 100, 200);
    TorvixFrame *rest = addFrame(&root, "r");
    layOut(400, 600);
    EXPECT_TRUE(side->isHidden());
    EXPECT_EQ(rest->height(), 150);
    EXPECT_FALSE(side->isVis());
    layOut(400, 700);
    EXPECT_FALSE(side->isHidden()) << "250 left is more than the minimum of 200";
    EXPECT_EQ(side->geometry(), QRect(0, 450, 400, 100));
    EXPECT_EQ(rest->height(), 150);
}

TEST_F(FrameLayoutTest, AttachingSetsLayoutAndParents)
{
    QWidget window;
    TorvixLayout layout(nullptr, nullptr, nullptr);
    TorvixFrame *child = addFrame(&root, "r", 0, 0, "v");
    TorvixFrame *grandChild = addFrame(child, "r");
    EXPECT_FALSE(root.isVis()) << "no parent yet";
    root.setLayout(&layout, &window);
    EXPECT_EQ(root.parentWidget(), &window);
    EXPECT_EQ(grandChild->layout, &layout);
    EXPECT_EQ(child->page, nullptr) << "an inner frame holds no pages";
    ASSERT_NE(grandChild->page, nullptr);
    EXPECT_EQ(grandChild->page->parentWidget(), grandChild);
    EXPECT_EQ(grandChild->page->pagesL.first()->pc->cType, "emptystartup");
    EXPECT_TRUE(grandChild->isVis());
    child->hide();
    EXPECT_FALSE(grandChild->isVis());
    root.setParent(nullptr); // the fixture owns root
}

TEST(TorvixFrameOwnershipTest, ChildFramesAreFreedWithTheirParent)
{
    auto *root = new TorvixFrame(nullptr);
    QPointer<TorvixFrame> child = addFrame(root, "r");
    QPointer<TorvixFrame> grandChild = addFrame(child, "r");
    delete root;
    EXPECT_TRUE(child.isNull());
    EXPECT_TRUE(grandChild.isNull());
}

} // namespace
