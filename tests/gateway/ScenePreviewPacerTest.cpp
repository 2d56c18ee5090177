/*
 * Checks that scene previews are held back until editing pauses and then go out as one request.
 * Items report through the static SceneListItem::previewHook, which an installed pacer receives,
 * and the test clock moves the pause along without real waiting. The recording gateway keeps what
 * was sent.
 */
#include "gateway/ScenePreviewPacer.h"
#include "core/SceneListItem.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "support/TestClock.h"
#include "support/gateway/RecordingKanzo.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

class ScenePreviewPacerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        pacer.install();
        dimmer.id = 12;
        dimmer.rtype = 1;
        sw.id = 3;
        sw.rtype = 0;
    }

    TestClock clock;
    RecordingKanzo kanzo;
    // Takes kanzo's address, so it is declared after it and destroyed before it.
    ScenePreviewPacer pacer{&kanzo, 50};
    SceneListItem dimmer, sw;
};

// A slider drag previews once, after the drag paused, with each part's last value.
TEST_F(ScenePreviewPacerTest, EditsThatFollowEachOtherGoOutTogetherOnce)
{
    for (int level = 1; level <= 30; ++level) {
        dimmer.setIval(level);
        dimmer.preview();
        if (level == 10) {
            sw.setIval(1);
            sw.preview();
        }
    }
    // The clock stands still during the edits, so the pause of 50 starts here: 49 sends nothing,
    // one more sends.
    clock.advance(49);
    EXPECT_TRUE(kanzo.sent.isEmpty());
    clock.advance(1);
    EXPECT_EQ(kanzo.sent.size(), 1);
    clock.advance(120);
    ASSERT_EQ(kanzo.sent.size(), 1);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/previewscenario");
    // Each line starts with id, rtype and the last ival: the dimmer went from 1 to 30 and only 30
    // is sent.
    EXPECT_EQ(kanzo.sent[0]->postbody,
              QStringList{"md5=cafe\r\n12 1 30 0 0 0 0\n3 0 1 0 0 0 0\nEND\n"});
    EXPECT_FALSE(pacer.hasPending());
}

TEST_F(ScenePreviewPacerTest, LeavingThePacerEndsItsHook)
{
    {
        // Takes the hook over from the fixture's pacer, which doesn't get it back when this one is
        // destroyed.
        ScenePreviewPacer other(&kanzo, 0);
        other.install();
    }
    EXPECT_FALSE(SceneListItem::previewHook);
    dimmer.preview(); // nothing receives it, nothing breaks
    clock.advance(80);
    EXPECT_TRUE(kanzo.sent.isEmpty());
}

} // namespace
