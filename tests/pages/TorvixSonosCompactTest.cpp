/*
 * Checks a compact player control against the fake gateway: its commands, its offline veil and the
 * hold that follows a command. Tests create it with control(), pass encoded status values through
 * apply(), which ends any hold first, and read back the widgets or the recorded commands. The hold
 * test calls setValue directly and moves a test clock instead.
 */
#include "views/TorvixSonosCompact.h"
#include "pages/SonosViewFixture.h"
#include "support/TestClock.h"
#include "views/SonosRemote.h"

using namespace orvixtest;

namespace {

class TorvixSonosCompactTest : public SonosViewTest
{
protected:
    TorvixSonosCompact *control(bool enabled = true)
    {
        TorvixPageComponent *pc = node(QStringLiteral("sonos"), QStringLiteral("compactplayer=1"),
                                       QStringLiteral("udn=RINCON_A,compactplayer=1"));
        // Set before the control is constructed, so it starts out disabled.
        if (!enabled)
            pc->en = 0;
        auto *made = new TorvixSonosCompact(pc, &page);
        made->resize(280, made->preferredHeight());
        made->show();
        return made;
    }
    // Takes the encoded string, not a JSON object, so that a test can also pass a value that is no
    // document.
    static void apply(TorvixSonosCompact *c, const QString &value)
    {
        endHold(c->state());
        c->setValue(value);
    }
};

TEST_F(TorvixSonosCompactTest, ControlsSendTheirCommands)
{
    TorvixSonosCompact *c = control();
    apply(c, sonosValue(sonosDocument(QStringLiteral("Xxxxx-x"))));
    ASSERT_FALSE(c->offlineView->isVisible());
    click(c->remote()->playButton, QPoint(5, 5));
    click(c->remote()->playButton, QPoint(5, 5));
    click(c->remote()->prevButton, QPoint(5, 5));
    click(c->remote()->nextButton, QPoint(5, 5));
    click(c->remote()->muteButton, QPoint(5, 5));
    releaseSlider(c->remote()->slider, 64);
    EXPECT_EQ(commands(),
              (QStringList{"RINCON_A PAUSE x", "RINCON_A PLAY x", "RINCON_A PREVIOUS x",
                           "RINCON_A NEXT x", "RINCON_A MUTE x", "RINCON_A SVOLUME 64"}));
    EXPECT_EQ(c->remote()->shuffleButton, nullptr);
    // Six actions were made above, and the page must have counted at least that many; more is
    // allowed.
    EXPECT_GE(page.activity, 6);
}

TEST_F(TorvixSonosCompactTest, AValueThatIsNoDocumentShowsTheVeil)
{
    TorvixSonosCompact *c = control();
    apply(c, sonosValue(sonosDocument()));
    EXPECT_FALSE(c->offlineView->isVisible());
    // Unlike the cell, which ignores such a value, this control goes back to the veil even though
    // it was online.
    apply(c, QStringLiteral("bm90IGpzb24="));
    EXPECT_TRUE(c->offlineView->isVisible());
}

TEST_F(TorvixSonosCompactTest, ADisabledComponentKeepsTheVeil)
{
    TorvixSonosCompact *c = control(false);
    apply(c, sonosValue(sonosDocument()));
    // Shows that the status did arrive, so the veil below is due to the disabled component.
    EXPECT_TRUE(c->state().online);
    EXPECT_TRUE(c->offlineView->isVisible());
}

TEST_F(TorvixSonosCompactTest, AStatusWithinASecondOfACommandKeepsTheControls)
{
    TestClock clock;
    TorvixSonosCompact *c = control();
    apply(c, sonosValue(sonosDocument(QStringLiteral("Xxxxx-x"))));
    releaseSlider(c->remote()->slider, 50);
    // The limit is inclusive: at 1000 ms the slider still holds 50, and 1 ms later the gateway's
    // volume gets through.
    clock.advance(1000);
    c->setValue(sonosValue(with(sonosDocument(), "base", "volume", 10)));
    EXPECT_EQ(c->remote()->slider->value(), 50) << "a second after the command";
    clock.advance(1);
    // Uses 12 instead of 10 again, so the check proves that this document was applied and not the
    // held one late.
    c->setValue(sonosValue(with(sonosDocument(), "base", "volume", 12)));
    EXPECT_EQ(c->remote()->slider->value(), 12) << "the gateway's volume once the hold is over";
    kanzo.writes.clear();
    releaseSlider(c->remote()->slider, 55);
    EXPECT_EQ(commands(), QStringList{"RINCON_A SVOLUME 55"});
}

} // namespace
