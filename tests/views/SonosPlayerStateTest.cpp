/*
 * Checks which gateway commands a player state produces for its presses, and how status strings
 * and documents change its fields. A test builds a state, mostly with the id "U", feeds it a
 * status and compares what the presses return, often through sent(). A press changes the state at
 * once, without waiting for a new status, so the presses within a test build on each other and
 * their order matters. The hold after a command is measured on a test clock.
 */
#include "views/SonosPlayerState.h"
#include "support/TestClock.h"
#include "views/SonosDocs.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

const QString section(QChar(0x00A7));

QString sent(const std::optional<SonosCommand> &command)
{
    // mid(16) drops the leading "execcommandSONOS", 16 characters, so what is left reads as id,
    // section sign and word. A press that yields no command becomes "-".
    return command ? command->group.mid(16) + QLatin1Char(' ') + command->value
                   : QStringLiteral("-");
}

TEST(SonosPlayerState, TheTransportCommandsFollowTheState)
{
    SonosPlayerState state(QStringLiteral("U"));
    // Position 0 is X for playing, position 3 is x for shuffle off and position 4 is 1 for repeat
    // one, which is why the first presses below give PAUSE, SHUFFLE Shuffle and No repeat.
    ASSERT_TRUE(state.applyStateString(QStringLiteral("Xxxx1-x")));
    EXPECT_EQ(sent(state.pressPlay()), "U" + section + "PAUSE x");
    EXPECT_EQ(sent(state.pressPlay()), "U" + section + "PLAY x");
    EXPECT_EQ(sent(state.pressPrevious()), "U" + section + "PREVIOUS x");
    EXPECT_EQ(sent(state.pressShuffle()), "U" + section + "SHUFFLE Shuffle");
    EXPECT_EQ(sent(state.pressShuffle()), "U" + section + "SHUFFLE No shuffle");
    // Repeat one goes to no repeat, then all, then one.
    EXPECT_EQ(sent(state.pressRepeat()), "U" + section + "REPEAT No repeat");
    EXPECT_EQ(sent(state.pressRepeat()), "U" + section + "REPEAT Repeat all");
    EXPECT_EQ(sent(state.pressRepeat()), "U" + section + "REPEAT Repeat one");
    EXPECT_EQ(sent(state.pressMute()), "U" + section + "MUTE x");
    EXPECT_EQ(sent(state.pressMute()), "U" + section + "UNMUTE x");
    EXPECT_EQ(sent(state.setVolume(37)), "U" + section + "SVOLUME 37");

    // What the state string does not allow sends nothing; "1" at position 4 is no shuffle.
    ASSERT_TRUE(state.applyStateString(QStringLiteral("X--1Z--")));
    EXPECT_EQ(sent(state.pressPrevious()), "-");
    EXPECT_EQ(sent(state.pressNext()), "-");
    EXPECT_EQ(sent(state.pressShuffle()), "-");
    EXPECT_EQ(sent(state.pressRepeat()), "-");
}

TEST(SonosPlayerState, APlayerWithoutUdnSendsNothing)
{
    SonosPlayerState state;
    state.applyStateString(QStringLiteral("Xxxxx-x"));
    EXPECT_FALSE(state.pressPlay());
    EXPECT_FALSE(state.playing); // the tap still shows
    EXPECT_FALSE(state.setVolume(5));
    EXPECT_FALSE(state.seek(1000));
    EXPECT_FALSE(SonosPlayerState::roomMute(QString(), true));
    EXPECT_FALSE(SonosPlayerState(QStringLiteral("U")).changeGroup(true, QString()));
}

TEST(SonosPlayerState, RoomCommandsNameTheRoom)
{
    // The room functions are static and take the room's own id, which stands where the player's id
    // stands in the other commands.
    EXPECT_EQ(sent(SonosPlayerState::roomMute("K", true)), "K" + section + "DEVICEMUTE x");
    EXPECT_EQ(sent(SonosPlayerState::roomMute("K", false)), "K" + section + "DEVICEUNMUTE x");
    EXPECT_EQ(sent(SonosPlayerState::roomVolume("K", 12)), "K" + section + "DEVICESVOLUME 12");
}

TEST(SonosPlayerState, ShortStateStringsChangeNothing)
{
    SonosPlayerState state(QStringLiteral("U"));
    state.applyStateString(QStringLiteral("XxxXX-x"));
    // Six characters are one short of the seven needed. The string is refused before a field
    // changes, else its dashes would have cleared playing.
    EXPECT_FALSE(state.applyStateString(QStringLiteral("------")));
    EXPECT_TRUE(state.playing);
    EXPECT_TRUE(state.shuffle);
    EXPECT_EQ(state.repeati, 1);
    // Unavailable shuffle and repeat keep their last modes.
    state.applyStateString(QStringLiteral("-------"));
    EXPECT_FALSE(state.canShuffle);
    EXPECT_TRUE(state.shuffle);
    EXPECT_EQ(state.repeati, 1);
}

TEST(SonosPlayerState, TheBaseReadStopsAtAMissingKey)
{
    SonosPlayerState state(QStringLiteral("U"));
    const auto read = [&](const QJsonObject &doc) {
        return state.applyBase(*SonosDocument::parse(sonosText(doc)));
    };
    EXPECT_TRUE(read(sonosDocument()));
    EXPECT_TRUE(state.online);
    EXPECT_EQ(state.volume, 30);
    // The status is applied first, then the missing "muted" ends the read, so the new volume 80
    // behind it is not taken over and 30 stays.
    EXPECT_FALSE(read(with(without(sonosDocument("-------"), "base.muted"), "base", "volume", 80)));
    EXPECT_FALSE(state.playing); // the state string came before the missing key
    EXPECT_EQ(state.volume, 30);
    EXPECT_TRUE(read(with(sonosDocument(), "base", "online", false)));
    EXPECT_FALSE(state.online);
}

TEST(SonosPlayerState, TheHoldLastsOneSecondAfterACommand)
{
    // The clock is made before the state because the hold already runs from the state's
    // construction.
    TestClock clock;
    SonosPlayerState state(QStringLiteral("U"));
    clock.advance(1000);
    EXPECT_TRUE(state.holding()); // a second after it was made
    clock.advance(1);
    EXPECT_FALSE(state.holding());
    state.pressPlay();
    clock.advance(500);
    EXPECT_TRUE(state.holding());
    // 500 + 501 = 1001 ms after the press, one past the last held millisecond.
    clock.advance(501);
    EXPECT_FALSE(state.holding());
}

} // namespace
