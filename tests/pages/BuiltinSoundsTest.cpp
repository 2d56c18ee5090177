/*
 * Checks that the sounds in the resource manifest and the names the program offers are the same
 * set, and that each one opens as a small wave file.
 */
#include "pages/BuiltinSounds.h"
#include "pages/ResourceManifest.h"

#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

TEST(BuiltinSounds, EverySoundOfTheManifestIsAWaveFile)
{
    QSet<QString> listed;
    for (const ManifestEntry &entry : ResourceManifest::builtin().entries()) {
        if (entry.kind != QLatin1String("sound"))
            continue;
        listed.insert(entry.name);
        QFile file(BuiltinSounds::soundFile(entry.name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.name.toStdString();
        // A wave file starts with RIFF, four bytes of size, then WAVE.
        const QByteArray head = file.read(12);
        EXPECT_TRUE(head.startsWith("RIFF") && head.endsWith("WAVE")) << entry.name.toStdString();
        EXPECT_LT(file.size(), 100 * 1024) << entry.name.toStdString();
    }
    const QStringList names = BuiltinSounds::names();
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()), listed);
}

TEST(BuiltinSounds, UnknownOrUnsafeNamesHaveNoSound)
{
    // Only bare names count; a path or an added extension gives an empty result.
    for (const char *name : {"", "nosuchsound", "../sounds/chime", "chime.wav"})
        EXPECT_TRUE(BuiltinSounds::soundFile(QLatin1String(name)).isEmpty()) << name;
    EXPECT_EQ(BuiltinSounds::soundFile(QStringLiteral("chime")),
              QStringLiteral(":/sounds/chime.wav"));
}
