/*
 * Checks that each sound in the resource manifest resolves to a resource address, opens, begins
 * like a wave file and stays under 100 KiB.
 */
#include "core/AlertSound.h"
#include "widgets/ResourceManifest.h"

#include <QFile>
#include <gtest/gtest.h>

TEST(BuiltinSounds, EverySoundOfTheManifestIsAShortWaveFile)
{
    int sounds = 0;
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (entry.kind != QLatin1String("sound"))
            continue;
        ++sounds;
        const QUrl source = AlertSoundSource(entry.name);
        EXPECT_EQ(source.toString(), QStringLiteral("qrc:/sounds/") + entry.source.mid(4));
        // QFile does not take qrc addresses: "qrc:/sounds/a.wav" has to be opened as
        // ":/sounds/a.wav".
        QFile file(QLatin1Char(':') + source.path());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.name.toStdString();
        const QByteArray head = file.read(12);
        // The 12 bytes are "RIFF", four bytes of length and "WAVE".
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << entry.name.toStdString();
        EXPECT_LT(file.size(), 100 * 1024) << entry.name.toStdString();
    }
    EXPECT_GT(sounds, 0);
}
