/*
 * Drives the alert log dialog without a gateway: a recording object keeps the requests the form
 * sends, and the tests hand back replies as XML or picture bytes. FormShow asks for the log, so a
 * test calls it before it delivers one, and an answer goes to the request sent last unless the
 * test kept an earlier one. Alerts arrive oldest first while the rows run newest first under
 * "Clear log", so row numbers and alert indices go opposite ways. A tap on a row with a snapshot
 * sends a second request, whose reply is the picture. The tests of alertLogRows and alertWhenText
 * need no form.
 */
#include "shell/TAlertLogForm.h"

#include "core/Contrast.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "model/ThemeChoice.h"
#include "shell/AlertLogRows.h"
#include "shell/DialogLook.h"
#include "support/RecordingKanzo.h"
#include "support/TestFolders.h"
#include "support/WaitUntil.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/oDesign.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QProgressBar>
#include <QPushButton>
#include <QTreeWidget>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// The moment's text is made from the message, so a row that mixed the texts of two alerts would
// show up at once. A snapshot of 0 means none, and the device then stays 0 as well.
AlertLogItem alert(const QString &message, int snapshot = 0)
{
    AlertLogItem item;
    item.Message = message;
    item.When = QStringLiteral("when ") + message;
    item.snapshot = snapshot;
    item.snapdevice = snapshot > 0 ? 2 : 0;
    return item;
}

// Encodes a real PNG in memory, so that the form has bytes it can decode. All pictures have one
// colour; their size is what tells one reply from another.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

TEST(AlertLogRowsTest, ClearLogFirstThenTheLastDeliveredAlertOnTop)
{
    // A row holds its tag, the alert's index in the delivered list, the two texts and whether it
    // has a snapshot. The "Clear log" row belongs to no alert, hence -1, and it is there even for
    // an empty log.
    EXPECT_EQ(alertLogRows({}), (QList<AlertLogRow>{{clearLogTag, -1, "Clear log", {}, false}}));
    const QList<AlertLogRow> rows = alertLogRows({alert("A"), alert("B", 4), alert("C")});
    // Three alerts give the indices 2, 1, 0 from the top down. B alone was made with a snapshot
    // number (4), so its row alone has the last field true.
    const QList<AlertLogRow> expected{{clearLogTag, -1, "Clear log", {}, false},
                                      {0, 2, "C", "when C", false},
                                      {0, 1, "B", "when B", true},
                                      {0, 0, "A", "when A", false}};
    EXPECT_EQ(rows, expected);
}

TEST(AlertLogRowsTest, TheGatewaysMomentsShowInTheUsersFormat)
{
    struct Case
    {
        const char *when;
        QLocale locale;
        const char *shown;
    };
    // The locale decides on the date's order and the year's digits, and the seconds are dropped:
    // 10:02:11 shows as 10:02. A text that is no moment, such as "yesterday" or an empty one,
    // comes back unchanged.
    const Case cases[] = {
        {"2024-05-01 10:02:11", QLocale(QLocale::German, QLocale::Germany), "01.05.24 10:02"},
        {"2024-05-01 22:40:03", QLocale(QLocale::French, QLocale::France), "01/05/2024 22:40"},
        {"yesterday", QLocale(QLocale::German, QLocale::Germany), "yesterday"},
        {"", QLocale(QLocale::German, QLocale::Germany), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.when);
        EXPECT_EQ(alertWhenText(QString::fromLatin1(c.when), c.locale), QString::fromUtf8(c.shown));
    }
}

class AlertLogDialogTest : public ::testing::Test
{
protected:
    // Members are built before SetUp runs, so the form exists before the account does. The account
    // has to be there by the first FormShow, whose request carries its Profile and AlertSinceWhen.
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        account->Profile = 3;
        account->AlertSinceWhen = 1700000000;
        kanzo.addAccount(std::move(account));
        form.onDone = [this] { ++done; };
    }

    // Null as long as nothing was sent; otherwise the newest request, so a test that needs an
    // older one must keep its pointer before the next tap.
    TorvixRequest *lastSent() const { return kanzo.sent.isEmpty() ? nullptr : kanzo.sent.last(); }
    // The parts are joined with nothing between them, so a search can span the border of two
    // parts.
    QString body(const TorvixRequest *request) const { return request->postbody.join(QString()); }
    // Fills in the status and the reply, both as raw bytes and as text, before RequestSucces
    // passes the request on: the handler must find the reply complete when it runs.
    void answer(TorvixRequest *request, const QByteArray &bytes)
    {
        request->statusCode = 200;
        request->requestData = bytes;
        request->requestResultString = QString::fromUtf8(bytes);
        kanzo.RequestSucces(request);
    }
    QStringList rowTexts() const
    {
        QStringList texts;
        for (int i = 0; i < form.list()->topLevelItemCount(); ++i)
            texts << form.list()->topLevelItem(i)->text(0);
        return texts;
    }
    // Answers the newest request, so one must have been sent and it must be the log's. An empty
    // string makes a log without alerts.
    void deliver(const QString &alerts)
    {
        answer(lastSent(), ("<alertlog>" + alerts + "</alertlog>").toUtf8());
    }

    RecordingKanzo kanzo;
    // Takes the address of kanzo, so it has to be declared after it: it is then built later and
    // destroyed earlier.
    TAlertLogForm form{&kanzo};
    int done = 0;
};

TEST_F(AlertLogDialogTest, AsksFromTheSinceMomentAndListsTheLastAlertFirst)
{
    form.FormShow();
    // Until the reply comes, one placeholder row stands in the list, without "Clear log".
    EXPECT_EQ(rowTexts(), QStringList{"Loading..."});
    ASSERT_NE(lastSent(), nullptr);
    EXPECT_EQ(lastSent()->postcom, "/iphone/proxygeturlP");
    EXPECT_TRUE(body(lastSent()).contains("Profile=3&Fromwhere=1700000000"))
        << body(lastSent()).toStdString();
    deliver("<alert><message>A</message><when>1</when></alert>"
            "<alert><message>B</message><when>2</when></alert>"
            "<alert><message>C</message><when>3</when></alert>");
    EXPECT_EQ(rowTexts(), (QStringList{"Clear log", "C", "B", "A"}));
    EXPECT_EQ(form.list()->topLevelItem(1)->text(1), "3");

    // The same form is shown again, so the rows of the first log must be replaced and not added
    // to.
    form.FormShow(); // an empty log the next time
    deliver(QString());
    EXPECT_EQ(rowTexts(), QStringList{"Clear log"});
    form.OKButtonClick();
    EXPECT_EQ(done, 1);
}

// Shown in the default window's width: a message too long for one line takes the lines it
// needs (it is not cut short), and every row is high enough for a finger.
TEST_F(AlertLogDialogTest, ALongMessageTakesTheLinesItNeedsAndEveryRowIsEasyToTap)
{
    const QString longMessage =
        QStringLiteral("The window of the children's room is open while the alarm is armed");
    form.FormShow();
    deliver("<alert><message>" + longMessage +
            "</message><when>2024-04-27 21:05:48</when>"
            "<snapshot>4</snapshot></alert>"
            "<alert><message>Door</message><when>2024-05-02 18:15:40</when></alert>");
    // Shown as the overlay shows it: out of the hidden form, fitted into the window's room.
    auto *box = static_cast<TScrollBoxFix *>(form.ScrollBox());
    QWidget overlay;
    box->setParent(&overlay);
    box->fitInto(QSize(400, 650));
    box->resize(qRound(box->preferedWidth), qRound(box->preferedHeight));
    overlay.show();
    QTreeWidget &list = *form.list();
    // The long message was delivered first of two, so it is the lowest row: 0 is "Clear log", 1 is
    // "Door", 2 is this one.
    QTreeWidgetItem *item = list.topLevelItem(2);
    ASSERT_EQ(item->text(0), longMessage);
    // The message's room: its column less the mark and the margins around them.
    const int room = list.columnWidth(0) - list.iconSize().width() - 16;
    // Measures the wrapped text in a rectangle 10000 pixels high, so that only the width limits it
    // and the height that comes back is that of all its lines.
    const int needed = list.fontMetrics()
                           .boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, longMessage)
                           .height();
    ASSERT_GT(needed, list.fontMetrics().lineSpacing()) << "it needs more than one line";
    // The row's height may settle only once events have run, so it is polled and not read just
    // once.
    EXPECT_TRUE(orvixtest::waitUntil([&] { return list.visualItemRect(item).height() >= needed; }))
        << list.visualItemRect(item).height() << " px for " << needed << " px of lines";
    for (int row = 0; row < list.topLevelItemCount(); ++row)
        EXPECT_GE(list.visualItemRect(list.topLevelItem(row)).height(), 40) << "row " << row;
    EXPECT_GE(form.okButton()->height(), dialogButtonHeight);
    // Qt deletes a widget's children with it, and the overlay goes at the end of this test; the
    // box has to leave it first, or the form would lose its own content.
    box->setParent(&form); // back home, as the overlay sends it
}

// The sample gateway's log, like every gateway's, is delivered oldest first: the dialog shows
// the newest on top.
TEST_F(AlertLogDialogTest, TheSampleLogShowsTheNewestAlertFirst)
{
    QFile file(orvixtest::sourcePath(QStringLiteral("tools/profiles/sample/alertlog.xml")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    form.FormShow();
    answer(lastSent(), file.readAll());
    QStringList moments;
    for (const AlertLogItem &alert : form.alerts())
        moments.prepend(alert.When); // as the rows show them, the top first
    // With fewer moments the comparison below would say little about the order.
    ASSERT_GE(moments.size(), 3);
    QStringList newestFirst = moments;
    // The moments are compared as text. That follows time where the year comes first and the
    // digits are padded: "2024-05-02 18:15:40" sorts above "2024-04-27 21:05:48".
    std::sort(newestFirst.begin(), newestFirst.end(), std::greater<>());
    EXPECT_EQ(moments, newestFirst);
}

TEST_F(AlertLogDialogTest, ClearLogMovesTheSinceMomentToNowAndLeavesOnlyItsRow)
{
    form.FormShow();
    deliver("<alert><message>A</message></alert><alert><message>B</message></alert>");
    // The clock is read before and after the tap, and the stored moment must lie between the two,
    // so a second that ticks over meanwhile does not fail the test.
    const qint64 before = QDateTime::currentSecsSinceEpoch();
    form.AlertsLVItemClick(0);
    const qint64 since = kanzo.account(0)->AlertSinceWhen;
    EXPECT_GE(since, before);
    EXPECT_LE(since, QDateTime::currentSecsSinceEpoch());
    EXPECT_EQ(rowTexts(), QStringList{"Clear log"});
    EXPECT_TRUE(form.alerts().empty());

    // The next request must carry the moved moment in place of the 1700000000 from SetUp.
    form.FormShow();
    EXPECT_TRUE(body(lastSent()).contains(QStringLiteral("Fromwhere=%1").arg(since)));
}

TEST_F(AlertLogDialogTest, ATapOnAnAlertWithASnapshotShowsItsPictureOnly)
{
    form.FormShow();
    deliver(
        "<alert><message>Plain</message></alert>"
        "<alert><message>Door</message><snapshot>5</snapshot><snapdevice>2</snapdevice></alert>"
        "<alert><message>Yard</message><snapshot>6</snapshot><snapdevice>3</snapdevice></alert>");
    // With three alerts the row is 3 minus the alert's index: Plain (0) is row 3, Door (1) row 2,
    // Yard (2) row 1. The count of requests shows that the tap on Plain sent nothing.
    const qsizetype sentBefore = kanzo.sent.size();
    form.AlertsLVItemClick(3); // "Plain": no snapshot
    EXPECT_EQ(kanzo.sent.size(), sentBefore);
    EXPECT_FALSE(form.snapshotPanel()->isVisibleTo(form.ScrollBox()));

    form.AlertsLVItemClick(2); // Door
    TorvixRequest *door = lastSent();
    ASSERT_EQ(door->postcom, "/iphone/getsnapshot");
    EXPECT_TRUE(body(door).contains("snapshot=5\r\ndevice=2")) << body(door).toStdString();
    // Now two picture requests are open at once, and the later tap is the one that counts.
    form.AlertsLVItemClick(1); // Yard, before Door's picture came
    TorvixRequest *yard = lastSent();
    EXPECT_TRUE(form.snapshotPanel()->isVisibleTo(form.ScrollBox()));
    EXPECT_TRUE(form.busy()->isVisibleTo(form.ScrollBox()));

    // Door's reply comes after the user moved on to Yard, so it must not be shown. The sizes prove
    // it: 8 x 8 never appears, 12 x 10 does.
    answer(door, png(QSize(8, 8)));
    EXPECT_TRUE(form.snapshot()->bitmap().isNull()); // another snapshot's picture
    answer(yard, png(QSize(12, 10)));
    EXPECT_EQ(form.snapshot()->bitmap().size(), QSize(12, 10));
    EXPECT_FALSE(form.busy()->isVisibleTo(form.ScrollBox()));

    form.Image1Click();
    EXPECT_FALSE(form.snapshotPanel()->isVisibleTo(form.ScrollBox()));
}

TEST_F(AlertLogDialogTest, ASnapshotThatDoesNotDecodeShowsTheFailureMark)
{
    form.FormShow();
    deliver("<alert><message>Door</message><snapshot>5</snapshot></alert>");
    form.AlertsLVItemClick(1);
    // The reply itself succeeds with status 200, so it is the decoding that fails. The busy mark
    // must go in this case too, or the panel would seem to load for ever.
    answer(lastSent(), "no picture");
    EXPECT_EQ(form.snapshot()->bitmap(), TLocalImages::getResourceImage(QStringLiteral("IM411")));
    EXPECT_FALSE(form.busy()->isVisibleTo(form.ScrollBox()));
}

// The "Clear log" row and the snapshot marks take the accent colour; on the list's ground
// they must read in every look (a light scheme's accent on the white list did not), and
// messages with and without a mark start at one place.
TEST_F(AlertLogDialogTest, ClearRowAndMarksReadAndMessagesLineUpInEveryLook)
{
    struct Look
    {
        int design;
        int scheme;
    };
    const Look looks[] = {{0, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}, {1, 5}, {1, 6}};
    // The design is global to the program, so the one found here is kept and set again after the
    // loop; other tests would otherwise run in the last look.
    const Look before{getDesign(), getDesignScheme()};
    for (const Look look : looks) {
        setDesign(look.design, look.scheme, false, false);
        // Shown anew after each change of design, so that the rows and marks are made in the
        // colours of this look.
        form.FormShow();
        deliver("<alert><message>Plain</message></alert>"
                "<alert><message>Door</message><snapshot>5</snapshot></alert>");
        const QTreeWidget &list = *form.list();
        const QRgb ground = list.palette().color(QPalette::Base).rgba();
        const std::string where =
            "design " + std::to_string(look.design) + " scheme " + std::to_string(look.scheme);
        const QRgb clearInk = list.topLevelItem(0)->foreground(0).color().rgba();
        EXPECT_GE(ContrastRatio(clearInk, ground), textContrast) << where;
        // Shown the newest first: "Door" (with its snapshot) above "Plain".
        const QImage mark = list.topLevelItem(1)->icon(0).pixmap(list.iconSize()).toImage();
        // Looks for the most opaque pixel, since the mark's soft edges are part transparent and
        // would give a false colour. The search starts at alpha 0, so a wholly transparent mark
        // leaves ink at 0 and fails the first check below.
        QRgb ink = 0;
        for (int y = 0; y < mark.height(); ++y) {
            for (int x = 0; x < mark.width(); ++x) {
                if (qAlpha(mark.pixel(x, y)) > qAlpha(ink))
                    ink = mark.pixel(x, y);
            }
        }
        EXPECT_GT(qAlpha(ink), 0) << where << ": no mark";
        EXPECT_GE(ContrastRatio(ink, ground), largeContrast) << where;
        // A row without a snapshot still has an icon of the full size; without it the message
        // would start further left than those beside a mark.
        const QIcon plain = list.topLevelItem(2)->icon(0);
        EXPECT_EQ(plain.actualSize(list.iconSize()), list.iconSize()) << where;
    }
    setDesign(before.design, before.scheme, false, false);
}

} // namespace
