/*
 * Checks the text formats exchanged with the gateway, without any connection: parsing a single
 * status reply, parsing a batch of them, and building a request body.
 */
#include "gateway/StatusReplies.h"
#include "gateway/RequestBody.h"

#include <gtest/gtest.h>

namespace {

TEST(StatusRepliesTest, SingleReplyCutsItsPrefixes)
{
    EXPECT_EQ(parseSingleStatusReply("statusgroup:1/2/3\nvalue: 22\n"),
              (StatusValue{"1/2/3", "22"}));
    // Text after the second line feed is ignored.
    EXPECT_EQ(parseSingleStatusReply("statusgroup:1/2/3\nvalue: 22\nmore\n"),
              (StatusValue{"1/2/3", "22"}));
    const char *tooShort[] = {
        "statusgroup:\nvalue: 22\n",    // first line of 12 characters
        "statusgroup:1/2/3\nvalue:\n",  // second line of 7 characters
        "statusgroup:1/2/3\nvalue: 22", // no second line feed
        "statusgroup:1/2/3",
        "",
    };
    for (const char *reply : tooShort)
        EXPECT_EQ(parseSingleStatusReply(reply), std::nullopt) << reply;
}

TEST(StatusRepliesTest, BatchedReplyPairsValuesWithTheLastId)
{
    // The last value follows no id line of its own, so it is kept with an empty id and not filed
    // under 1/1/2.
    const QList<StatusValue> expected = {{"1/1/1", "21.5"}, {"1/1/2", "0"}, {"", "7"}};
    EXPECT_EQ(
        parseBatchedStatusReply("id: 1/1/1\nvalue: 21.5\nid: 1/1/2\nvalue: 0\nnoise\nvalue: 7\n"),
        expected);
    EXPECT_TRUE(parseBatchedStatusReply("").isEmpty());
}

TEST(RequestBodyTest, LinesEndWithCrLfAndLineBreaksInvalidateTheBody)
{
    RequestBody body;
    body.field("md5", "abc").field("group", "1/3/7");
    EXPECT_TRUE(body.isValid());
    EXPECT_EQ(body.text(), "md5=abc\r\ngroup=1/3/7\r\n");

    RequestBody hostile;
    // Written out as it stands, this value would add a second group line to the body.
    hostile.field("value", "1\r\ngroup=0/0/1");
    EXPECT_FALSE(hostile.isValid());
    // Appending an invalid body makes the receiving one invalid too, although its own fields were
    // good.
    body.append(hostile);
    EXPECT_FALSE(body.isValid());
    EXPECT_FALSE(RequestBody().line("a\nb").isValid());
}

} // namespace
