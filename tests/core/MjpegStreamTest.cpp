#include "core/MjpegStream.h"

#include <QBuffer>
#include <gtest/gtest.h>

TEST(MjpegStreamTest, ReplyKindByMediaType)
{
    using Mode = MjpegReplyKind::Mode;
    struct Case
    {
        const char *mediaType;
        Mode mode;
        int imagetype;
    } cases[] = {
        {"multipart/x-mixed-replace", Mode::Stream, MjpegImageType::None},
        {"image/jpeg", Mode::SinglePicture, MjpegImageType::Jpeg},
        {"image/jpg", Mode::SinglePicture, MjpegImageType::Jpeg},
        {"image/png", Mode::SinglePicture, MjpegImageType::Png},
        {"image/bmp", Mode::SinglePicture, MjpegImageType::Bmp},
        {"image/gif", Mode::SinglePicture, MjpegImageType::Gif},
        {"text/html", Mode::Refused, MjpegImageType::None},
        {"Image/JPEG", Mode::Refused, MjpegImageType::None}, // case matters
        {"", Mode::Refused, MjpegImageType::None},
    };
    for (const Case &c : cases) {
        const MjpegReplyKind kind = mjpegReplyKind(QString::fromLatin1(c.mediaType));
        EXPECT_EQ(kind.mode, c.mode) << c.mediaType;
        EXPECT_EQ(kind.imagetype, c.imagetype) << c.mediaType;
    }
}

TEST(MjpegStreamTest, CameraUrls)
{
    struct Case
    {
        const char *url;
        const char *host;
        int port;
        const char *target;
        bool https;
        const char *user; // nullptr: none in the URL
        const char *password;
    } cases[] = {
        {"http://cam.local/video.mjpg", "cam.local", 80, "/video.mjpg", false, nullptr, nullptr},
        {"http://admin:pw:x@10.0.0.5/img", "10.0.0.5", 80, "/img", false, "admin", "pw:x"},
        {"http://admin:s3cret@10.0.0.5:8080/a?b=c", "10.0.0.5", 8080, "/a?b=c", false, "admin",
         "s3cret"},
        {"http://justuser@cam", "cam", 80, "/", false, nullptr, nullptr},
        // An at sign in the path is no user information.
        {"http://cam/pictures/me@2x.jpg", "cam", 80, "/pictures/me@2x.jpg", false, nullptr,
         nullptr},
        {"https://v:p@cam/s", "cam", 443, "/s", true, "v", "p"},
        {"cam:81", "cam", 81, "/", false, nullptr, nullptr},
        {"http://cam:abc/x", "cam", 80, "/x", false, nullptr, nullptr},
    };
    for (const Case &c : cases) {
        const MjpegUrl url = splitMjpegUrl(QString::fromLatin1(c.url));
        EXPECT_EQ(url.address.host, c.host) << c.url;
        EXPECT_EQ(url.address.port, c.port) << c.url;
        EXPECT_EQ(url.address.target, c.target) << c.url;
        EXPECT_EQ(url.address.https, c.https) << c.url;
        EXPECT_EQ(url.username.has_value(), c.user != nullptr) << c.url;
        if (c.user) {
            EXPECT_EQ(url.username, QString::fromLatin1(c.user)) << c.url;
            EXPECT_EQ(url.password, QString::fromLatin1(c.password)) << c.url;
        }
    }
}

TEST(MjpegStreamTest, RetryPauseGrowsUpToItsLimit)
{
    struct Case
    {
        int failures, minMs, maxMs, expected;
    } cases[] = {
        {0, 1000, 30000, 1000},  {1, 1000, 30000, 2000},   {4, 1000, 30000, 16000},
        {5, 1000, 30000, 30000}, {40, 1000, 30000, 30000}, {3, 5000, 1000, 5000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(mjpegRetryDelayMs(c.failures, c.minMs, c.maxMs), c.expected) << c.failures;
}

TEST(MjpegStreamTest, PicturesDecodeWhateverTheirLabel)
{
    QImage source(20, 10, QImage::Format_RGB32);
    source.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    source.save(&buffer, "PNG");
    EXPECT_EQ(decodeMjpegPicture(png, MjpegImageType::Png).size(), QSize(20, 10));
    EXPECT_EQ(decodeMjpegPicture(png, MjpegImageType::Jpeg).size(), QSize(20, 10));
    EXPECT_EQ(decodeMjpegPicture(png, MjpegImageType::None).size(), QSize(20, 10));
    EXPECT_TRUE(decodeMjpegPicture("no picture", MjpegImageType::Jpeg).isNull());
}
