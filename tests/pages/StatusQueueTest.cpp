#include "pages/StatusQueue.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace {

// Every line the queue hands on, taken in slices of `slice` lines.
QStringList takeAll(StatusQueue &queue, qsizetype slice)
{
    QStringList lines;
    while (!queue.isEmpty()) {
        const QString text = queue.take(slice);
        EXPECT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.endsWith('\n'));
        lines += text.chopped(1).split('\n');
    }
    return lines;
}

} // namespace

TEST(StatusQueueTest, LinesWaitInTheirOrderAndANewerValueTakesTheOlderOnesPlace)
{
    struct Case
    {
        const char *what;
        QStringList texts; // as the polls brought them
        QStringList handedOn;
    };
    const Case cases[] = {
        {"lines in their order, line ends of every kind",
         {"S 1 I 0\r\nG 1/1/1 I 1\rA 7 0 door\n", "S 2 F 2.5"},
         {"S 1 I 0", "G 1/1/1 I 1", "A 7 0 door", "S 2 F 2.5"}},
        {"a newer value of a key waits where it came, the older is dropped",
         {"S 1 I 0\nS 2 I 0\nS 1 I 1\n", "S 3 I 0\nS 2 I 1"},
         {"S 1 I 1", "S 3 I 0", "S 2 I 1"}},
        {"status keys and group addresses are apart",
         {"S 1/1/1 I 0\nG 1/1/1 I 1\nS 1/1/1 I 2"},
         {"G 1/1/1 I 1", "S 1/1/1 I 2"}},
        {"alerts, short and quoted lines all keep their turn",
         {"A 7 0 x\nA 7 0 x\nS 1 I\nS 1 I\nS 1 S \"a b\"\nS 1 S \"a b\""},
         {"A 7 0 x", "A 7 0 x", "S 1 I", "S 1 I", "S 1 S \"a b\"", "S 1 S \"a b\""}},
        {"empty lines are left out", {"\n\nS 1 I 0\r\n\r\n"}, {"S 1 I 0"}},
    };
    for (const Case &c : cases) {
        for (const qsizetype slice : {1, 2, 1000}) {
            SCOPED_TRACE(QStringLiteral("%1, slices of %2").arg(c.what).arg(slice).toStdString());
            StatusQueue queue;
            for (const QString &text : c.texts)
                queue.append(text);
            EXPECT_EQ(queue.size(), c.handedOn.size());
            EXPECT_EQ(takeAll(queue, slice), c.handedOn);
        }
    }
}

// Lines that come while earlier ones are being handed on: a value waiting is replaced, one
// handed on already is not taken back, and the newest value of each key comes last.
TEST(StatusQueueTest, LinesArrivingBetweenSlices)
{
    StatusQueue queue;
    queue.append(QStringLiteral("S a I 0\nS b I 0\nS c I 0\n"));
    EXPECT_EQ(queue.take(1), "S a I 0\n");
    queue.append(QStringLiteral("S a I 1\nS c I 1\n"));
    EXPECT_EQ(queue.size(), 3);
    EXPECT_EQ(takeAll(queue, 1), (QStringList{"S b I 0", "S a I 1", "S c I 1"}));
    EXPECT_TRUE(queue.take(5).isEmpty());
}

// A flood of lines for the same keys waits in as many lines as there are keys.
TEST(StatusQueueTest, AFloodOfTheSameKeysWaitsInOneLineAKey)
{
    StatusQueue queue;
    for (int poll = 0; poll < 200; ++poll) {
        QString text;
        for (int key = 0; key < 50; ++key)
            text += QStringLiteral("S %1 I %2\n").arg(key).arg(poll);
        queue.append(text);
    }
    EXPECT_EQ(queue.size(), 50);
    const QStringList lines = takeAll(queue, 7);
    ASSERT_EQ(lines.size(), 50);
    for (int key = 0; key < 50; ++key)
        EXPECT_EQ(lines[key], QStringLiteral("S %1 I 199").arg(key));
}
