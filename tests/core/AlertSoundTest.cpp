#include "core/AlertSound.h"
#include "core/OrvixBase.h"

#include <QMediaPlayer>
#include <QObject>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The media back end reports a decoder's pads to the player that loaded the sound, even
// while that player is being destroyed: a player freed with its sound loaded crashed now and
// then when the main window closed after an alert.
TEST(AlertSoundTest, PlayerLetsGoOfItsSoundBeforeItsOwnerFreesIt)
{
    auto owner = std::make_unique<QObject>();
    baseState().mainWindow = owner.get();
    PlayAlertSound(QStringLiteral("alarm"));
    auto *player = owner->findChild<QMediaPlayer *>();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->source(), AlertSoundSource(QStringLiteral("alarm")));
    std::optional<QUrl> sourceAtTheEnd;
    QObject::connect(player, &QMediaPlayer::sourceChanged,
                     [&sourceAtTheEnd](const QUrl &source) { sourceAtTheEnd = source; });
    owner.reset();
    ASSERT_TRUE(sourceAtTheEnd.has_value());
    EXPECT_TRUE(sourceAtTheEnd->isEmpty());
}

} // namespace
