// What a cache file's bytes can honestly hold: the most regular genuine files are read whole,
// and files that make far more of themselves (repetition that only damage or a hostile hand
// writes) are refused before they are built.
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/TypedValueStream.h"
#include "model/FrameRecord.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"
#include "support/TestFolders.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace {

// One frame record, then its children.
void writeFrame(TypedValueWriter &w, const char *type, int id, int page,
                const std::function<void()> &children = {})
{
    w.writeText("V002");
    w.writeText(type);
    w.writeText("r");
    for (const int number : {0, 0, 0, id, -1, page})
        w.writeInteger(number);
    w.writeText("d");
    w.writeListStart();
    if (children)
        children();
    w.writeListEnd();
}

// A root frame holding that many page frames, numbered or all alike.
QByteArray frames(int count, bool alike)
{
    TypedValueWriter w;
    writeFrame(w, "h", 1, -1, [&] {
        for (int i = 0; i < count; ++i)
            writeFrame(w, "p", alike ? 2 : 10 + i, alike ? 2 : 1 + i % 7);
    });
    return w.bytes();
}

void writeNode(TypedValueWriter &w, const QString &name, const char *kind, const QString &group,
               const std::function<void()> &children = {})
{
    for (const QString &text :
         {name, QString::fromLatin1(kind), group, QString(), QString(), QString(), QString()})
        w.writeText(text);
    w.writeInteger(0);
    w.writeListStart();
    if (children)
        children();
    w.writeListEnd();
}

// A page of 3,150 switch rows, each named and addressed after its floor and place, or all
// alike.
QByteArray components(bool alike)
{
    TypedValueWriter w;
    w.writeText("orvixComponentFileVersion 2");
    writeNode(w, "Root", "page", QString(), [&] {
        writeNode(w, QString(), "section", QString(), [&] {
            for (int row = 0; row < 3150; ++row) {
                const int floor = 1 + row / 315;
                const int place = row % 315;
                writeNode(
                    w,
                    alike ? QStringLiteral("Light")
                          : QStringLiteral("Floor %1 light %2").arg(floor).arg(place),
                    "switch",
                    alike
                        ? QStringLiteral("1/1/1")
                        : QStringLiteral("%1/%2/%3").arg(floor).arg(place / 256).arg(place % 256));
            }
        });
    });
    return w.bytes();
}

// That many alerts, each with its own service and texts, or all alike.
QByteArray alerts(int count, bool alike)
{
    TypedValueWriter w;
    w.writeInteger(0);
    w.writeListStart();
    for (int i = 0; i < count; ++i) {
        w.writeText("v1");
        w.writeInteger(alike ? 11 : 11 + i);
        w.writeText(alike ? QStringLiteral("Doorbell") : QStringLiteral("Window %1").arg(i));
        w.writeText(alike ? QStringLiteral("Someone is at the door")
                          : QStringLiteral("Window %1 opened while the alarm is on").arg(i));
        w.writeInteger(-1);
        w.writeText(QString());
        w.writeText(QStringLiteral("alarm"));
        w.writeInteger(2);
    }
    w.writeListEnd();
    return w.bytes();
}

TEST(CacheFileBoundsTest, GenuineFilesAreReadAndRepetitionIsRefused)
{
    orvixtest::ScratchFolder folder;
    const QString path = folder.file(QStringLiteral("cache.ocf"));
    const auto readFrames = [&] { FrameRecord().LoadFromFile(path); };
    const auto readComponents = [&] { TorvixPageComponent().LoadFromFile(path); };
    const auto readAlerts = [&] { TorvixAlerts().LoadFromFile(path); };
    const struct
    {
        const char *name;
        QByteArray content;
        std::function<void()> read;
        bool refused;
    } cases[] = {
        {"seven page frames", frames(6, false), readFrames, false},
        {"ninety page frames of their own", frames(89, false), readFrames, false},
        {"a hundred and one page frames of their own", frames(100, false), readFrames, true},
        {"60 frames alike", frames(60, true), readFrames, true},
        {"998 frames alike", frames(998, true), readFrames, true},
        {"200,000 frames alike", frames(200000, true), readFrames, true},
        {"3,150 rows of their own", components(false), readComponents, false},
        {"3,150 rows alike", components(true), readComponents, true},
        {"200 alerts of their own", alerts(200, false), readAlerts, false},
        {"5,000 alerts alike", alerts(5000, true), readAlerts, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SaveCompressedFile(path, c.content);
        if (c.refused)
            EXPECT_THROW(c.read(), FileFormatError);
        else
            EXPECT_NO_THROW(c.read());
    }
}

} // namespace
