// The browser frame over the real web engine module, against the web test peer on 127.0.0.1.
#include "views/TBrowserFrame.h"
#include "views/WebModule.h"

#include "support/PeerProcess.h"
#include "support/WaitUntil.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <algorithm>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace orvixtest;

namespace {

// In milliseconds, so one minute at most for each wait on the engine.
constexpr int engineWaitMs = 60000;

// The processes this test program started, by the program file they run.
QStringList childPrograms()
{
    QStringList programs;
    const QString self = QString::number(getpid());
    for (const QString &pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        // A process that has ended since the listing, or a directory without a readable stat file,
        // is passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString line = QString::fromLatin1(stat.readAll());
        // The fields after the program name, which may hold spaces, in parentheses.
        const QStringList fields =
            line.mid(line.lastIndexOf(QLatin1Char(')')) + 2).split(QLatin1Char(' '));
        // fields[0] is the state and fields[1] the parent's process id: "12 (web helper) S 77 ..."
        // gives "S" and "77". Only direct children match, not their own children. The size check
        // covers a read that came back empty.
        if (fields.size() > 1 && fields[1] == self)
            programs.append(QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget());
    }
    return programs;
}

// The engine's view in the frame (its signals are reached by name: the test does not link the
// engine).
QWidget *webView(const TBrowserFrame &frame)
{
    // inherits compares class names along the whole chain of base classes, so a subclass of the
    // engine's view is found too. Without such a child the result is null, which callers must
    // check.
    for (QWidget *child : frame.findChildren<QWidget *>()) {
        if (child->inherits("QWebEngineView"))
            return child;
    }
    return nullptr;
}

class WebEngineModuleTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The environment the program entry gives the engine, before it starts.
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS",
                "--disable-gpu --disable-background-networking --disable-component-update");
        qputenv("QTWEBENGINEPROCESS_PATH", ORVIX_BUILD_DIR "/webhelper");
        // Chromium does not start as root with its sandbox on, so a test run as root has to turn
        // it off.
        if (geteuid() == 0)
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    }

    void SetUp() override
    {
        // The peer comes first because peerAddress needs its port; if it does not start, the test
        // body is not run.
        ASSERT_TRUE(peer.start(QStringLiteral("web_peer.py"), {})) << qPrintable(peer.errorText());
        frame.resize(400, 300);
        frame.show();
    }

    QString peerAddress(const QString &path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(peer.port()).arg(path);
    }

    // Declared before the frame and so destroyed after it: the peer is still there while the view
    // is taken down.
    PeerProcess peer;
    TBrowserFrame frame;
};

TEST_F(WebEngineModuleTest, ShowsAPageFrom127001InWebhelperProcesses)
{
    frame.FHomepage = peerAddress(QStringLiteral("/"));
    frame.CreateBrowser();
    ASSERT_TRUE(webEngineModuleLoaded());
    EXPECT_TRUE(waitUntil([this] { return frame.title() == QLatin1String("orvix web peer"); },
                          engineWaitMs));
    EXPECT_TRUE(peer.sawLine(QStringLiteral("GET /")));
    QStringList names;
    // Looked up only once the title has arrived, when the engine's processes are known to be
    // running.
    for (const QString &program : childPrograms())
        names.append(QFileInfo(program).fileName());
    EXPECT_TRUE(names.contains(QLatin1String("webhelper"))) << qPrintable(names.join(' '));
    EXPECT_FALSE(names.contains(QLatin1String("QtWebEngineProcess")));
}

TEST_F(WebEngineModuleTest, ARefusedAddressShowsTheErrorPage)
{
    // Listening lets the system pick a free port; closing it again leaves a port that refuses
    // connections.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    QList<QUrl> failed;
    // Connected before CreateBrowser, so that an early failure is not missed.
    QObject::connect(&frame, &TBrowserFrame::errorPageShown,
                     [&failed](const QUrl &url) { failed.append(url); });
    frame.FHomepage = QStringLiteral("http://127.0.0.1:%1/").arg(port);
    frame.CreateBrowser();
    QWidget *view = webView(frame);
    ASSERT_TRUE(view);
    // The view exists only after CreateBrowser, so the spy cannot be set up sooner.
    QSignalSpy loads(view, SIGNAL(loadFinished(bool)));
    ASSERT_TRUE(waitUntil([&failed] { return !failed.isEmpty(); }, engineWaitMs));
    EXPECT_EQ(failed.first().port(), port);
    // The error page is shown, and is no new failure of its own.
    const auto errorPageLoaded = [&loads] {
        // The refused load may itself report false first, so any later true counts as the error
        // page's load.
        return std::any_of(loads.cbegin(), loads.cend(),
                           [](const QList<QVariant> &load) { return load.at(0).toBool(); });
    };
    EXPECT_TRUE(waitUntil(errorPageLoaded, engineWaitMs));
    // Counted after the error page has loaded, when a failure caused by that page would have been
    // added.
    EXPECT_EQ(failed.size(), 1);
}

TEST_F(WebEngineModuleTest, APageCannotReadLocalFiles)
{
    frame.FHomepage = peerAddress(QStringLiteral("/local"));
    frame.CreateBrowser();
    EXPECT_TRUE(
        waitUntil([this] { return frame.title() == QLatin1String("file refused"); }, engineWaitMs))
        << qPrintable(frame.title());
}

TEST_F(WebEngineModuleTest, GatewayHtmlCannotReadLocalFiles)
{
    frame.CreateBrowser();
    // The title starts as "x", which is neither outcome: "file refused" can only come from the
    // script's rejected fetch, not from a script that never ran.
    frame.LoadString(
        QStringLiteral("<html><head><title>x</title></head><body><script>"
                       "fetch('file:///etc/hostname').then(function(){document.title='file read';},"
                       "function(){document.title='file refused';});</script></body></html>"));
    EXPECT_TRUE(
        waitUntil([this] { return frame.title() == QLatin1String("file refused"); }, engineWaitMs))
        << qPrintable(frame.title());
}

} // namespace
