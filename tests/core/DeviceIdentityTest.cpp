/*
 * Checks how a device gets an identity that stays the same. A machine id is turned into a
 * UUID-shaped text; without one, a generated id is kept in a settings file and returned from then
 * on. The tests pass both paths in, so they work in a scratch folder and not on the real system
 * files.
 */
#include "core/DeviceIdentity.h"

#include "support/TestFolders.h"

#include <QFile>
#include <QRegularExpression>
#include <QSettings>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

TEST(DeviceIdentityTest, MachineIdBecomesAStableUuidThatHidesIt)
{
    const QByteArray machineId("0123456789abcdef0123456789abcdef");
    const QString uuid = DeviceUuidOfMachineId(machineId);
    static const QRegularExpression form(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"));
    EXPECT_TRUE(form.match(uuid).hasMatch()) << uuid.toStdString();
    EXPECT_EQ(DeviceUuidOfMachineId(machineId), uuid);
    EXPECT_NE(DeviceUuidOfMachineId("0123456789abcdef0123456789abcdee"), uuid);
    // Without its dashes and in lower case the UUID would show a machine id that was merely
    // reformatted.
    EXPECT_NE(QString(uuid).remove(QLatin1Char('-')).toLower(), QString::fromLatin1(machineId));
    EXPECT_EQ(DeviceUuidOfMachineId(QByteArray()), QString());
}

TEST(DeviceIdentityTest, ReadsTheMachineIdFile)
{
    orvixtest::ScratchFolder folder;
    QFile file(folder.file(QStringLiteral("machine-id")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The line break at the end must not count: the result equals that of the bare 32 digits.
    file.write("0123456789abcdef0123456789abcdef\n");
    file.close();
    EXPECT_EQ(GetDeviceUUIDFrom(file.fileName(), folder.file(QStringLiteral("device.ini"))),
              DeviceUuidOfMachineId("0123456789abcdef0123456789abcdef"));
    // The settings file is written only when an id has to be generated.
    EXPECT_FALSE(QFile::exists(folder.file(QStringLiteral("device.ini"))));
}

TEST(DeviceIdentityTest, WithoutMachineIdTheGeneratedIdIsKeptAcrossCalls)
{
    orvixtest::ScratchFolder folder;
    const QString settingsPath = folder.file(QStringLiteral("device.ini"));
    const QString emptyId = folder.file(QStringLiteral("empty-id"));
    // Leaves a file of zero bytes behind, which must count as no machine id at all.
    QFile(emptyId).open(QIODevice::WriteOnly);

    const QString first = GetDeviceUUIDFrom(folder.file(QStringLiteral("none")), settingsPath);
    static const QRegularExpression form(QStringLiteral("^UnknownMacUUID[A-Za-z]{16}$"));
    EXPECT_TRUE(form.match(first).hasMatch()) << first.toStdString();
    // A different path without an id, but the same settings file: the stored id wins over
    // generating a new one.
    EXPECT_EQ(GetDeviceUUIDFrom(emptyId, settingsPath), first);
    // The key is part of the stored format; under another name, existing devices would get a new
    // id.
    EXPECT_EQ(QSettings(settingsPath, QSettings::IniFormat).value("uuidmacunknown").toString(),
              first);
}

TEST(DeviceIdentityTest, DeviceNameIsTheHostName)
{
    EXPECT_EQ(GetDeviceName(), QSysInfo::machineHostName());
}

} // namespace
