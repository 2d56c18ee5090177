/*
 * Tests the rows that host a larger view or picture: chart, camera, weather and album cover. A
 * test makes a component with node(), wraps it with cell() and then checks the row's height and
 * the geometry of what it holds, or drives the row and looks at what it asked of the gateway.
 * Those requests pile up in the lists of kanzo (reads, statistics, sonosImages, sonosArt), so a
 * list's size tells whether a call caused a new request. Answers are fed back by hand through
 * setValue, processStatusString, parseImage or deliver, which lets a test choose their order.
 */
#include "cells/TorvixCameraCell.h"
#include "cells/TorvixGraphCell.h"
#include "cells/TorvixImageCell.h"
#include "cells/TorvixWeatherCell.h"
#include "gateway/TChartStatisticsController.h"
#include "views/TCameraFrame.h"
#include "views/TCameraView.h"
#include "views/TChartView.h"
#include "views/TWeatherView.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"

#include <QBuffer>
#include <QLabel>

using namespace orvixtest;

namespace {

class HostedViewCellsTest : public CellTest
{
protected:
    TChartStatisticsController statistics;
};

TEST_F(HostedViewCellsTest, AGraphRowIsThreeQuartersOfItsWidthHigh)
{
    TorvixPageComponent *pc = node(QStringLiteral("graph"));
    pc->value = QStringLiteral("88");
    auto *row = cell<TorvixGraphCell>(pc);
    // The chart is 380 wide with a margin of 10 on both sides, so the row is 400 wide, and three
    // quarters of that is 300. The same margins above and below leave 280 for the chart.
    EXPECT_EQ(row->height(), 300);
    EXPECT_EQ(row->chartView()->geometry(), QRect(10, 10, 380, 280));
    // The statistic's id is the number in the component's value text.
    EXPECT_EQ(row->chartView()->sid, 88);
    EXPECT_EQ(row->chartView()->title, QStringLiteral("Kitchen"));
    // last() must not be called on an empty list, so the test stops here if no statistic was asked
    // for.
    ASSERT_FALSE(kanzo.statistics.isEmpty());
    EXPECT_EQ(kanzo.statistics.last().sid, 88);
}

// The height follows the picture's aspect (the option "size"), with room for a caption and, for
// the door station "MoboT24", below the picture.
TEST_F(HostedViewCellsTest, CameraRowsTakeTheCameraAspect)
{
    struct Case
    {
        const char *name;
        const char *options;
        int height;
    };
    // The frame is 380 wide, so a 2:1 picture is 190 high; with the 40 above it and a small rest
    // below, the row comes to 235. The door station adds 90, which gives 325. The extremes are
    // bounded: a 1:3 picture would need 1140 by itself yet the row stops at 1030, and a 1000x50
    // picture would be only 19 high yet the row keeps 44.
    const Case cases[] = {{"Kitchen", "size=640x320", 235},
                          {"Kitchen", "size=100x300", 1030},
                          {"", "size=1000x50", 44},
                          {"Kitchen", "size=640x320,MoboT24=1", 325}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        TorvixPageComponent *pc = node(QStringLiteral("camera"), QString::fromLatin1(c.options));
        pc->Name = QString::fromLatin1(c.name);
        auto *row = cell<TorvixCameraCell>(pc);
        EXPECT_EQ(row->height(), c.height);
        ASSERT_TRUE(row->frame());
        // An empty name starts with the terminating zero, so the test picks 10: without a caption
        // the frame moves up by the caption's 30.
        EXPECT_EQ(row->frame()->geometry().top(), *c.name ? 40 : 10);
        EXPECT_EQ(row->frame()->width(), 380);
    }
    // A camera without options gets no frame and serves as an intercom only. The calls below must
    // cope with the null frame; they pass if they return.
    TorvixPageComponent *intercom = node(QStringLiteral("camera"));
    auto *row = cell<TorvixCameraCell>(intercom);
    EXPECT_TRUE(row->onlyIntercom());
    EXPECT_FALSE(row->frame());
    row->setExtra(QStringLiteral("QUAD=1"));
    row->Connect();
    row->Disconnect();
}

TEST_F(HostedViewCellsTest, ACameraRowPassesItsOptionsAndLifeToTheFrame)
{
    TorvixPageComponent *pc = node(QStringLiteral("camera"), QStringLiteral("size=640x360,QUAD=1"));
    auto *row = cell<TorvixCameraCell>(pc);
    // The quad view is taken from the options handed over here, and it brings four cameras with
    // it.
    row->setExtra(pc->extra);
    EXPECT_EQ(row->frame()->viewType(), TCameraFrame::Quad);
    EXPECT_EQ(row->frame()->cameraCount(), 4);
    // The width from "size" reaches the settings of the single camera as well, not just the row's
    // layout.
    EXPECT_DOUBLE_EQ(row->frame()->getCamera(1)->settings().sizeX, 640);
}

TEST_F(HostedViewCellsTest, WeatherRowsAreAUnitHighPerPartWithRoomForTheForecastTexts)
{
    struct Case
    {
        const char *options;
        int height;
    };
    // A unit is 60. The type gives one or two units and a forecast adds one more, whether "ifc" is
    // 1 or 2: type=2,ifc=2 is 120 + 60 = 180.
    const Case cases[] = {
        {"type=1", 60}, {"type=1,ifc=1", 120}, {"type=2,ifc=2", 180}, {"type=2", 120}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options);
        // The weather options go into the third argument of node(), while the camera tests above
        // use the second.
        TorvixPageComponent *pc =
            node(QStringLiteral("weatherinfo"), QString(), QString::fromLatin1(c.options));
        pc->statusgroup = QStringLiteral("weather");
        auto *row = cell<TorvixWeatherCell>(pc);
        // A forecast row may grow by a little for its texts under the pictures.
        const bool forecast = QByteArray(c.options).contains("ifc");
        // Without a forecast both bounds are the same number, so the height must match exactly.
        EXPECT_GE(row->height(), c.height);
        EXPECT_LE(row->height(), c.height + (forecast ? 20 : 0));
        EXPECT_EQ(row->weatherView()->shortTextLabel->text(), QStringLiteral("Kitchen"));
    }
}

TEST_F(HostedViewCellsTest, AWeatherRowAsksOnlyWhenItsForecastIsDue)
{
    TorvixPageComponent *pc =
        node(QStringLiteral("weatherinfo"), QString(), QStringLiteral("type=2"));
    pc->statusgroup = QStringLiteral("weather");
    auto *row = cell<TorvixWeatherCell>(pc);
    TWeatherView *view = row->weatherView();
    qint64 now = 1797375600;
    // The lambda holds a reference to now, so changing the variable later moves the view's clock.
    view->clock = [&now] { return now; };
    row->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads[0].statusgroup, QStringLiteral("weather"));
    // Data 60 old is still fresh, so the next refresh adds no read. After the clock moves on by
    // 180 the data is 240 old and a second read goes out.
    view->lastcurrent = quint64(now - 60);
    row->RefreshValues();
    EXPECT_EQ(kanzo.reads.size(), 1);
    now += 180;
    row->RefreshValues();
    EXPECT_EQ(kanzo.reads.size(), 2);

    // A status for another group must not reach the view; only the row's own status group does.
    row->processStatusString(QStringLiteral("other"), QStringLiteral("x"), QString());
    EXPECT_TRUE(view->lastdata.isEmpty());
    row->processStatusString(QStringLiteral("weather"), QStringLiteral("abc"), QString());
    EXPECT_EQ(view->lastdata, QStringLiteral("abc"));
}

// Gives an encoded picture of the wanted size, so a test can tell covers apart by their size. The
// fill matters because a new QImage holds undefined pixels.
QByteArray png(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    picture.save(&buffer, "PNG");
    return bytes;
}

// Without a cover the row is no empty square: only its margins stay.
TEST_F(HostedViewCellsTest, AnAlbumCoverRowIsASquareAsWideAsTheRowAllowsWhileItHasACover)
{
    struct Case
    {
        int design;
        int width;
        bool covered;
        int height;
        QRect cover;
    };
    // The cover is a centred square of at most 380: in a row 600 wide it starts at (600 - 380) / 2
    // = 110. A row 300 wide leaves 280 with side margins of 10, or 260 in design 1, where they are
    // 20. Without a cover the square shrinks to nothing at the middle, and the two margins of 10
    // make the height 20.
    const Case cases[] = {{0, 600, true, 400, {110, 10, 380, 380}},
                          {0, 300, true, 300, {10, 10, 280, 280}},
                          {1, 300, true, 280, {20, 10, 260, 260}},
                          {0, 600, false, 20, {300, 10, 0, 0}},
                          {1, 300, false, 20, {150, 10, 0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << (c.covered ? " covered" : " empty"));
        setDesign(c.design, 2, false, false);
        auto *row = cell<TorvixImageCell>(node(QStringLiteral("albumcover")));
        // Only the width is set from outside; the height stays as it was until doLayout works it
        // out.
        row->resize(c.width, row->height());
        if (c.covered)
            row->parseImage(png(QSize(16, 16)));
        row->doLayout(nullptr);
        EXPECT_EQ(row->height(), c.height);
        EXPECT_EQ(row->image()->geometry(), c.cover);
        delete row;
    }
}

TEST_F(HostedViewCellsTest, AnAlbumCoverRowFetchesEachNewAddressOnce)
{
    TorvixPageComponent *pc = node(QStringLiteral("albumcover"));
    pc->statusgroup = QStringLiteral("4/0/2");
    auto *row = cell<TorvixImageCell>(pc);
    row->RefreshValues();
    ASSERT_EQ(kanzo.reads.size(), 1);
    EXPECT_EQ(kanzo.reads[0].statusgroup, QStringLiteral("4/0/2"));
    EXPECT_EQ(kanzo.reads[0].target, row);

    const QString address = QStringLiteral("http://127.0.0.1/art/blue.png");
    // The same address comes twice, and the second must not start another fetch.
    row->setValue(pc->statusgroup, QString(), address, 0);
    row->setValue(pc->statusgroup, QString(), address, 0);
    ASSERT_EQ(kanzo.sonosImages.size(), 1);
    EXPECT_EQ(kanzo.sonosImages[0].statusgroup, address);
    EXPECT_EQ(kanzo.sonosImages[0].target, row);
    row->parseImage(png(QSize(16, 16)));
    EXPECT_EQ(row->cover().size(), QSize(16, 16));
    row->parseImage(QByteArray("no picture"));
    EXPECT_EQ(row->cover().size(), QSize(16, 16)) << "a damaged answer keeps the cover";

    // A pushed status line leaves the cover alone; a short value is no cover.
    row->processStatusString(pc->statusgroup, QStringLiteral("x"), QString());
    EXPECT_FALSE(row->cover().isNull());
    // The value "x" drops the cover and is not taken for an address, so the number of fetches
    // stays at one.
    row->setValue(pc->statusgroup, QString(), QStringLiteral("x"), 0);
    EXPECT_TRUE(row->cover().isNull());
    EXPECT_EQ(kanzo.sonosImages.size(), 1);
}

// Covers come back in any order: only the one of the address the row holds now shows.
TEST_F(HostedViewCellsTest, AnAlbumCoverOfAnEarlierAddressIsNotShown)
{
    TorvixPageComponent *pc = node(QStringLiteral("albumcover"));
    pc->statusgroup = QStringLiteral("4/0/2");
    auto *row = cell<TorvixImageCell>(pc);
    row->setValue(pc->statusgroup, QString(), QStringLiteral("http://127.0.0.1/art/1.png"), 0);
    row->setValue(pc->statusgroup, QString(), QStringLiteral("http://127.0.0.1/art/2.png"), 0);
    ASSERT_EQ(kanzo.sonosArt.size(), 2);
    // The answers arrive in reverse. The 16x16 picture belongs to the second, current address, and
    // the 8x8 one of the first address comes late and must not replace it.
    kanzo.sonosArt[1].deliver(png(QSize(16, 16)));
    kanzo.sonosArt[0].deliver(png(QSize(8, 8)));
    EXPECT_EQ(row->cover().size(), QSize(16, 16));

    // The player stopped before the cover came.
    row->setValue(pc->statusgroup, QString(), QStringLiteral("http://127.0.0.1/art/3.png"), 0);
    row->setValue(pc->statusgroup, QString(), QStringLiteral("0"), 0);
    // The value "0" asked for nothing, so the third request is the one for 3.png. Its answer comes
    // when the row no longer holds that address and is dropped.
    ASSERT_EQ(kanzo.sonosArt.size(), 3);
    kanzo.sonosArt[2].deliver(png(QSize(8, 8)));
    EXPECT_TRUE(row->cover().isNull());
}

} // namespace
