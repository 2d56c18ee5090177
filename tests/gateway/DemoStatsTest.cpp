/*
 * Checks the recorded sample files in the resources and the reply header that goes with them. The
 * files hold only the data and the closing tags, while demoStatsReply chooses the file and writes
 * the opening part with the series' type and time offset. The tests therefore cover both halves of
 * a reply: the shape and values of the samples, and the choice made for each series id.
 */
#include "gateway/DemoXml.h"

#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// What one file must contain; spacing, first and last are in seconds, and the two means bound the
// whole series.
struct SampleSet
{
    int set, points, spacing;
    qint64 first, last;
    double lowestMean, highestMean;
};

TEST(DemoStatsTest, SampleSetsHaveTheirAnnouncedShape)
{
    // The columns depend on each other: 287 points at 900 seconds span 286 steps, and 1368513900 +
    // 286 * 900 is 1368771300, the last time of set 1.
    const SampleSet sets[] = {
        {1, 287, 900, 1368513900, 1368771300, 8.8, 17.12},
        {2, 365, 3600, 1367460000, 1368770400, 7.84, 24.75},
        {3, 287, 900, 1368509400, 1368766800, 0.079, 1.306},
        {4, 263, 3600, 1367823600, 1368766800, 0, 1.525},
        {5, 263, 3600, 1367823600, 1368766800, 0, 3.971},
    };
    // Numbers need exactly six decimals, and only the minimum may be negative. A point written
    // differently is not matched and shows up as a wrong count below.
    const QRegularExpression point(QStringLiteral(
        "<dpoint><time>(\\d+)</time><mean>(\\d+\\.\\d{6})</mean><min>(-?\\d+\\.\\d{6})</min>"
        "<max>(\\d+\\.\\d{6})</max></dpoint>"));
    for (const SampleSet &s : sets) {
        QFile file(QStringLiteral(":/demo/demostats%1").arg(s.set));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << s.set;
        const QString text = QString::fromLatin1(file.readAll());
        EXPECT_TRUE(text.trimmed().startsWith(QStringLiteral("<data>")));
        // The file closes a statgroup it never opens, because the opening tag comes from the reply
        // header.
        EXPECT_TRUE(text.endsWith(QStringLiteral("</data>\n</statgroup>\n")));
        QList<qint64> times;
        QList<double> means;
        for (const QRegularExpressionMatch &m : point.globalMatch(text)) {
            times << m.captured(1).toLongLong();
            means << m.captured(2).toDouble();
            EXPECT_LE(m.captured(3).toDouble(), means.last());
            EXPECT_GE(m.captured(4).toDouble(), means.last());
        }
        // Stops before first() and last(), which must not be called on an empty list.
        ASSERT_EQ(times.size(), s.points) << s.set;
        EXPECT_EQ(times.first(), s.first);
        EXPECT_EQ(times.last(), s.last);
        // Equal steps also prove that the times rise without gaps or duplicates.
        for (qsizetype n = 1; n < times.size(); ++n)
            ASSERT_EQ(times[n] - times[n - 1], s.spacing) << s.set << " at " << n;
        EXPECT_DOUBLE_EQ(*std::min_element(means.begin(), means.end()), s.lowestMean);
        EXPECT_DOUBLE_EQ(*std::max_element(means.begin(), means.end()), s.highestMean);
    }
}

TEST(DemoStatsTest, FirstSamplesOfTheTemperatureSets)
{
    const std::pair<int, const char *> firsts[] = {
        {1, "<time>1368513900</time><mean>9.120000</mean><min>9.120000</min><max>9.120000</max>"},
        {2, "<time>1367460000</time><mean>8.800000</mean><min>8.800000</min><max>8.800000</max>"},
    };
    for (const auto &[set, first] : firsts) {
        QFile file(QStringLiteral(":/demo/demostats%1").arg(set));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(file.readAll());
        // The tag is 8 characters long, so the expected text must start right behind the first
        // one. If it is absent, indexOf gives -1, which the left side can never be.
        EXPECT_EQ(text.indexOf(QStringLiteral("<dpoint>")) + 8, text.indexOf(QLatin1String(first)));
    }
}

TEST(DemoStatsTest, SeriesChooseSampleSetTypeAndOffset)
{
    const qint64 midnight = 1700006400; // a day boundary
    // The two offsets differ by 604800 seconds, exactly one week.
    const qint64 first = midnight - 1368131400;
    const qint64 second = midnight - 1368736200;
    struct Case
    {
        int sid, set, type;
        qint64 offset;
    };
    // Type 10 goes with the sets sampled every 900 seconds and type 30 with the hourly ones. Id 0
    // has no set of its own and gets set 1.
    const Case cases[] = {{88, 1, 10, first},  {89, 2, 30, second}, {93, 3, 10, first},
                          {94, 4, 30, second}, {95, 5, 30, second}, {0, 1, 10, first}};
    for (const Case &c : cases) {
        const DemoStatsReply reply = demoStatsReply(c.sid, midnight);
        EXPECT_EQ(reply.sampleSet, c.set) << c.sid;
        EXPECT_EQ(reply.header, QStringLiteral("<statgroup>\n<id>%1</id>\n<vid>566</vid>\n"
                                               "<vtype>2</vtype>\n<type>%2</type>\n"
                                               "<timedif>%3</timedif>\n")
                                    .arg(c.sid)
                                    .arg(c.type)
                                    .arg(c.offset));
    }
}

} // namespace
