/*
 * Checks that alert lists survive saving and loading, that older records still load, and that
 * unusable input raises FileFormatError. A stored list is an integer, a list start and the alert
 * records. Streams for older or unknown versions are written by hand and given to LoadFromReader,
 * while the file tests go through LoadFromFile. The last test covers look-up by service and the
 * minimum time between repeats.
 */
#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "model/TorvixAlerts.h"
#include "support/TestFolders.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an owning pointer because the list owns its alerts. lastDone stays null unless a test
// sets it.
std::unique_ptr<TorvixAlert> makeAlert(int service, const QString &name, int maxEvery)
{
    auto alert = std::make_unique<TorvixAlert>();
    alert->ServiceID = service;
    alert->Name = name;
    alert->Message = name + QStringLiteral(" is open");
    alert->gotoPage = 4;
    alert->Action = "connect";
    alert->Sound = "bell";
    alert->maxEvery = maxEvery;
    return alert;
}

TEST(TorvixAlertsTest, FileRoundTripKeepsEveryStoredField)
{
    orvixtest::ScratchFolder folder;
    TorvixAlerts written;
    written.alerts.push_back(makeAlert(7, "Front door", 2));
    written.alerts.push_back(makeAlert(9, QStringLiteral("K\u00fcche \u65e5"), -1));
    // Set on one alert to show that the time is not stored: both alerts must come back with a null
    // lastDone.
    written.alerts[0]->lastDone = QDateTime::currentDateTime();
    written.SaveToFile(folder.file("alerts.0.ocf"));

    TorvixAlerts read;
    read.LoadFromFile(folder.file("alerts.0.ocf"));
    ASSERT_EQ(read.alerts.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const TorvixAlert &a = *written.alerts[i];
        const TorvixAlert &b = *read.alerts[i];
        EXPECT_EQ(b.ServiceID, a.ServiceID);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.Message, a.Message);
        EXPECT_EQ(b.gotoPage, a.gotoPage);
        EXPECT_EQ(b.Action, a.Action);
        EXPECT_EQ(b.Sound, a.Sound);
        EXPECT_EQ(b.maxEvery, a.maxEvery);
        EXPECT_TRUE(b.lastDone.isNull());
    }
}

TEST(TorvixAlertsTest, OlderRecordsReadWithoutLimit)
{
    // The record starts directly with the service number, has no version text in front and ends
    // after the sound. With no limit stored, maxEvery must read as -1, which means no waiting
    // time.
    TypedValueWriter writer;
    writer.writeInteger(0);
    writer.writeListStart();
    writer.writeInteger(3);
    for (const char *text : {"Smoke", "Smoke in hall"})
        writer.writeText(text);
    writer.writeInteger(-1);
    writer.writeText("");
    writer.writeText("siren");
    writer.writeListEnd();

    TorvixAlerts alerts;
    TypedValueReader reader(writer.bytes());
    alerts.LoadFromReader(reader);
    ASSERT_EQ(alerts.alerts.size(), 1u);
    EXPECT_EQ(alerts.alerts[0]->ServiceID, 3);
    EXPECT_EQ(alerts.alerts[0]->Sound, "siren");
    EXPECT_EQ(alerts.alerts[0]->maxEvery, -1);
}

TEST(TorvixAlertsTest, UnknownVersionStopsLoadingAndKeepsWhatWasRead)
{
    TypedValueWriter writer;
    writer.writeInteger(0);
    writer.writeListStart();
    // A complete current record comes first, so there is something to keep when the next one
    // fails.
    makeAlert(1, "first", 1)->SaveToWriter(writer);
    // A text where the next record starts is taken as its version, and "v2" is not a known one.
    // The list needs no end, as reading stops here.
    writer.writeText("v2");
    TorvixAlerts alerts;
    TypedValueReader reader(writer.bytes());
    try {
        alerts.LoadFromReader(reader);
        FAIL() << "no error";
    } catch (const FileFormatError &e) {
        EXPECT_STREQ(e.what(), "unsupported version");
    }
    // Alerts are added as they are read, so a caller that catches the error finds the earlier ones
    // in the list.
    EXPECT_EQ(alerts.alerts.size(), 1u);
}

TEST(TorvixAlertsTest, MissingFileLeavesTheListAndDamagedFileThrows)
{
    orvixtest::ScratchFolder folder;
    TorvixAlerts alerts;
    // An absent file counts as having no alerts and raises nothing.
    alerts.LoadFromFile(folder.file("absent.ocf"));
    EXPECT_TRUE(alerts.alerts.empty());

    // Damaged values and a damaged frame raise the cache files' format error.
    SaveCompressedFile(folder.file("bad.ocf"), QByteArray("\x06\x02v1", 4));
    EXPECT_THROW(alerts.LoadFromFile(folder.file("bad.ocf")), FileFormatError);
    // Written without SaveCompressedFile, so the content is no compressed stream at all. Both
    // kinds of damage must reach the caller as the same error type.
    QFile noStream(folder.file("plain.ocf"));
    ASSERT_TRUE(noStream.open(QIODevice::WriteOnly));
    noStream.write("plain text");
    noStream.close();
    EXPECT_THROW(alerts.LoadFromFile(noStream.fileName()), FileFormatError);
}

TEST(TorvixAlertsTest, FindAlertTakesTheFirstAndSpacingFollowsTheCode)
{
    TorvixAlerts alerts;
    // Two alerts share service 5; the earlier one, "a", is found. An unknown service gives a null
    // pointer, which callers have to check.
    alerts.alerts.push_back(makeAlert(5, "a", 1));
    alerts.alerts.push_back(makeAlert(5, "b", 1));
    EXPECT_EQ(alerts.FindAlert(5)->Name, "a");
    EXPECT_EQ(alerts.FindAlert(6), nullptr);

    // Codes 1 to 6 run from a minute to a day. Zero and below mean no spacing, and a code above 6,
    // such as 9, counts as a day.
    const std::pair<int, int> spacing[] = {{-1, 0},   {0, 0},     {1, 60},    {2, 300},  {3, 900},
                                           {4, 3600}, {5, 10800}, {6, 86400}, {9, 86400}};
    TorvixAlert alert;
    for (const auto &[code, seconds] : spacing) {
        alert.maxEvery = code;
        EXPECT_EQ(alert.maxEverySeconds(), seconds) << code;
    }
}

} // namespace
