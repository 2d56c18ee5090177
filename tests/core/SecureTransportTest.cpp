/*
 * Drives SecureTransport against a real TLS echo process on the local machine, after a few checks
 * that need no peer. The fixture makes certificates in a scratch folder, starts the peer with one
 * of them and offers options for the two ways of judging it: by CA and host name, or by a
 * callback. A connection is made in two steps, connectTcp and then startTls, and plain data may
 * pass between them. The last tests use a second thread to show that close and wake end a wait
 * that has no time-out.
 */
#include "core/SecureTransport.h"
#include "core/ProgramModules.h"
#include "support/PeerProcess.h"
#include "support/TestFolders.h"
#include "support/ThreadProbe.h"

#include <QElapsedTimer>
#include <QProcess>
#include <gtest/gtest.h>
#include <thread>

using orvixtest::PeerProcess;
using orvixtest::TestCertificates;
using Error = SecureTransport::Error;

// The kind decides whether a certificate is compared by address or by name. Blanks around the host
// are trimmed first. "1.2.3" has too few parts for an IPv4 address and counts as a name, as does
// an empty host.
TEST(SecureTransportTest, HostCheckTellsAddressesFromNames)
{
    struct Case
    {
        const char *host;
        HostCheck::Kind kind;
        const char *value;
    } cases[] = {
        {"127.0.0.1", HostCheck::Kind::IpAddress, "127.0.0.1"},
        {" 10.1.2.3 ", HostCheck::Kind::IpAddress, "10.1.2.3"},
        {"::1", HostCheck::Kind::IpAddress, "::1"},
        {"service.example", HostCheck::Kind::Dns, "service.example"},
        {"1.2.3", HostCheck::Kind::Dns, "1.2.3"},
        {"", HostCheck::Kind::Dns, ""},
    };
    for (const Case &c : cases) {
        const HostCheck check = hostCheckFor(QString::fromLatin1(c.host));
        EXPECT_EQ(check.kind, c.kind) << c.host;
        EXPECT_EQ(check.value, QString::fromLatin1(c.value)) << c.host;
    }
}

TEST(SecureTransportTest, FingerprintIsLowerCaseSha256)
{
    // The expected value is the well-known SHA-256 digest of "abc".
    EXPECT_EQ(certificateFingerprint("abc"),
              "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // No certificate gives no fingerprint. Hashing the empty input would return a real looking
    // 64-digit value instead.
    EXPECT_EQ(certificateFingerprint({}), "");
}

TEST(SecureTransportTest, ConnectFailsCleanlyWithoutPeer)
{
    SecureTransport transport;
    EXPECT_FALSE(transport.connectTcp("", 2199, 1000));
    EXPECT_EQ(transport.error(), Error::ConnectFailed);

    // Nobody listens on port 1.
    EXPECT_FALSE(transport.connectTcp("127.0.0.1", 1, 1000));
    EXPECT_EQ(transport.error(), Error::ConnectFailed);
    // Writing without a connection fails at once and puts its own reason, IoFailed, in place of
    // the earlier ConnectFailed.
    EXPECT_FALSE(transport.writeAll("x"));
    EXPECT_EQ(transport.error(), Error::IoFailed);
}

// Holds what a test with a peer needs: certificates made anew for the test and a peer process that
// is started by startPeer, so that a test can choose the peer's arguments first.
class SecureTransportPeerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes GoogleTest skip the test body, so no test runs with missing
        // certificates.
        ASSERT_TRUE(certificates.make(folder.path())) << certificates.errorText.toStdString();
    }

    // With otherHost the peer shows a certificate made for a different host than the address the
    // tests connect to. The peer's port is known only after this call.
    void startPeer(QStringList arguments, bool otherHost = false)
    {
        arguments << "--cert" << (otherHost ? certificates.otherHostCert : certificates.serverCert)
                  << "--key" << (otherHost ? certificates.otherHostKey : certificates.serverKey);
        ASSERT_TRUE(peer.start("tls_echo_peer.py", arguments)) << peer.errorText().toStdString();
    }

    // Options for a checked connection: the certificate must lead to the test CA in caFile and be
    // valid for hostName. The test CA is not among the system's own, so clearing caFile is enough
    // to have the peer rejected.
    TlsOptions serviceOptions() const
    {
        TlsOptions options;
        options.mode = TlsOptions::Mode::SystemCas;
        options.hostName = "127.0.0.1";
        options.caFile = certificates.caFile;
        return options;
    }

    // Options that leave the decision to the callback; no host name or CA file is set.
    static TlsOptions pinnedOptions(std::function<bool(const PeerCertificate &)> accept)
    {
        TlsOptions options;
        options.mode = TlsOptions::Mode::Pinned;
        options.acceptPeer = std::move(accept);
        return options;
    }

    // The server certificate's fingerprint as the openssl command gives it.
    QString serverFingerprint() const
    {
        // Asks a separate program for the value, so that a mistake in the transport's own hashing
        // cannot hide by being made on both sides.
        QProcess openssl;
        openssl.start("openssl", {"x509", "-in", certificates.serverCert, "-noout", "-fingerprint",
                                  "-sha256"});
        openssl.waitForFinished();
        const QString line = QString::fromLatin1(openssl.readAllStandardOutput()).trimmed();
        // The output has the form name=AB:CD:..., so the part after the equals sign is taken, the
        // colons are removed and the digits put in lower case. If the command gave nothing, the
        // result is empty and the comparison fails.
        return line.mid(line.indexOf('=') + 1).remove(':').toLower();
    }

    // The handshake is tried only if the TCP connection stands. The result alone does not say
    // which step failed; transport.error() does.
    bool connectAndStart(SecureTransport &transport, const TlsOptions &options)
    {
        return transport.connectTcp("127.0.0.1", peer.port(), 3000) &&
               transport.startTls(options, 3000);
    }

    // Members are destroyed in reverse order, so the peer goes before the folder that holds its
    // certificate and key files.
    orvixtest::ScratchFolder folder;
    TestCertificates certificates;
    PeerProcess peer;
};

TEST_F(SecureTransportPeerTest, VerifiedConnectionCarriesDataBothWays)
{
    startPeer({});
    SecureTransport transport;
    ASSERT_TRUE(connectAndStart(transport, serviceOptions()))
        << transport.errorText().toStdString();
    EXPECT_TRUE(transport.isTls());
    EXPECT_EQ(transport.peerCertificate().fingerprint, serverFingerprint());
    EXPECT_TRUE(transport.peerCertificate().subject.contains("CN=server"));

    // The peer sends the text back. readLine must strip both kinds of line end and keep what
    // arrived behind the line for the next read; "rest" has no line end and is therefore fetched
    // by its length.
    ASSERT_TRUE(transport.writeAll("first line\r\nsecond\nrest"));
    QByteArray line;
    ASSERT_TRUE(transport.readLine(line, 3000));
    EXPECT_EQ(line, "first line");
    ASSERT_TRUE(transport.readLine(line, 3000));
    EXPECT_EQ(line, "second");
    EXPECT_EQ(transport.readExactly(4, 3000), "rest");

    // A TLS record carries at most 16384 bytes, so 200000 bytes need 13 records or more.
    // readExactly has to gather them, and writeAll may not stop after a partial write.
    const QByteArray big(200000, 'z');
    ASSERT_TRUE(transport.writeAll(big));
    EXPECT_EQ(transport.readExactly(big.size(), 5000), big);
}

TEST_F(SecureTransportPeerTest, WithoutTheTlsModuleTheHandshakeFailsWithItsReason)
{
    startPeer({});
    SecureTransport transport;
    setProgramModuleMissing(QStringLiteral("orvix_tls"), true);
    EXPECT_FALSE(connectAndStart(transport, serviceOptions()));
    // Put back before the checks: an assertion that ends the test early would otherwise leave the
    // module missing for the tests that follow in the same process.
    setProgramModuleMissing(QStringLiteral("orvix_tls"), false);
    EXPECT_EQ(transport.error(), Error::TlsFailed);
    EXPECT_TRUE(transport.errorText().contains(QStringLiteral("orvix_tls")))
        << transport.errorText().toStdString();
    // A failed handshake must not leave the bare TCP connection open, where a caller might go on
    // to send data unencrypted.
    EXPECT_FALSE(transport.isConnected());
    EXPECT_FALSE(transport.isTls());

    // With the module back the same transport connects.
    ASSERT_TRUE(connectAndStart(transport, serviceOptions()))
        << transport.errorText().toStdString();
    ASSERT_TRUE(transport.writeAll("ping\n"));
    QByteArray line;
    ASSERT_TRUE(transport.readLine(line, 3000));
    EXPECT_EQ(line, "ping");
}

TEST_F(SecureTransportPeerTest, VerificationRejectsUnknownCaWrongHostAndNewerTls)
{
    // Each row changes one condition of the connection that works elsewhere in this fixture. The
    // peer that speaks only TLS 1.3 leaves no common version, so its row ends as TlsFailed and not
    // as a rejected certificate.
    struct Case
    {
        const char *name;
        bool otherHostCertificate;
        bool withCaFile;
        QStringList peerArguments;
        Error expected;
    } cases[] = {
        {"no CA file", false, false, {}, Error::CertificateRejected},
        {"certificate for another host", true, true, {}, Error::CertificateRejected},
        {"peer wants TLS 1.3", false, true, {"--tls13-only"}, Error::TlsFailed},
    };
    for (const Case &c : cases) {
        // A peer of its own for each row, since certificate and arguments are fixed when the
        // process starts.
        PeerProcess casePeer;
        QStringList arguments = c.peerArguments;
        arguments << "--cert"
                  << (c.otherHostCertificate ? certificates.otherHostCert : certificates.serverCert)
                  << "--key"
                  << (c.otherHostCertificate ? certificates.otherHostKey : certificates.serverKey);
        ASSERT_TRUE(casePeer.start("tls_echo_peer.py", arguments));
        TlsOptions options = serviceOptions();
        if (!c.withCaFile)
            options.caFile.clear();
        SecureTransport transport;
        // Asserted apart from startTls, so that the refusal below can only come from the
        // handshake.
        ASSERT_TRUE(transport.connectTcp("127.0.0.1", casePeer.port(), 3000)) << c.name;
        EXPECT_FALSE(transport.startTls(options, 3000)) << c.name;
        EXPECT_EQ(transport.error(), c.expected)
            << c.name << " " << transport.errorText().toStdString();
        EXPECT_FALSE(transport.isConnected()) << c.name;
    }
}

TEST_F(SecureTransportPeerTest, PinnedModeLetsTheCallerDecide)
{
    startPeer({}, true); // a chain no CA of ours vouches for: the pin alone decides
    // Both answers are tried against the same peer and certificate, so the callback's answer is
    // the only thing that differs.
    for (const bool accept : {false, true}) {
        int asked = 0;
        PeerCertificate seen;
        SecureTransport transport;
        const bool ok = connectAndStart(transport, pinnedOptions([&](const PeerCertificate &peer) {
                                            ++asked;
                                            // Copied, because the reference is a parameter of the
                                            // callback and is compared only after the connection
                                            // attempt is over.
                                            seen = peer;
                                            return accept;
                                        }));
        EXPECT_EQ(ok, accept);
        // One question per handshake; a caller that shows a dialog here would otherwise ask its
        // user twice.
        EXPECT_EQ(asked, 1);
        EXPECT_TRUE(seen.subject.contains("CN=elsewhere"));
        EXPECT_EQ(seen.fingerprint.size(), 64);
        // The certificate stays readable after a refusal too, so a caller can still show what was
        // turned down.
        EXPECT_EQ(transport.peerCertificate().fingerprint, seen.fingerprint);
        if (!accept) {
            EXPECT_EQ(transport.error(), Error::CertificateRejected);
        }
    }
}

TEST_F(SecureTransportPeerTest, PlainExchangeBeforeTlsOnTheSameConnection)
{
    // The peer first reads a plain line, answers with this text and only then expects the
    // handshake on the same socket.
    startPeer({"--preamble", "GO AHEAD"});
    SecureTransport transport;
    ASSERT_TRUE(transport.connectTcp("127.0.0.1", peer.port(), 3000));
    ASSERT_TRUE(transport.writeAll("JOIN 42\n"));
    QByteArray line;
    ASSERT_TRUE(transport.readLine(line, 3000));
    EXPECT_EQ(line, "GO AHEAD");
    // Until startTls succeeds the exchange is in clear text, and isTls must say so.
    EXPECT_FALSE(transport.isTls());
    ASSERT_TRUE(
        transport.startTls(pinnedOptions([](const PeerCertificate &) { return true; }), 3000))
        << transport.errorText().toStdString();
    ASSERT_TRUE(transport.writeAll("ping"));
    EXPECT_EQ(transport.readExactly(4, 3000), "ping");
}

TEST_F(SecureTransportPeerTest, ReadTimesOutAndCloseFromAnotherThreadWakesBlockedRead)
{
    startPeer({"--mode", "silent"});
    SecureTransport transport;
    ASSERT_TRUE(connectAndStart(transport, serviceOptions()));

    // A time-out returns an empty array, the same as other failures, so only error() tells them
    // apart. It does not end the connection: readAvailable afterwards finds nothing to read and
    // resets the error to None.
    EXPECT_TRUE(transport.readSome(16, 100).isEmpty());
    EXPECT_EQ(transport.error(), Error::Timeout);
    EXPECT_TRUE(transport.readAvailable().isEmpty());
    EXPECT_EQ(transport.error(), Error::None);

    // Atomic because the reader thread writes them while this thread looks at them. readError can
    // be a plain variable, since it is read only after the join.
    std::atomic<bool> returned = false;
    std::atomic<int> readerId = 0;
    Error readError = Error::None;
    std::thread reader([&] {
        readerId = orvixtest::currentThreadId();
        transport.readSome(16, -1); // no time-out: only the close can end it
        readError = transport.error();
        returned = true;
    });
    // Waits until the reader really sleeps in the read. Closing earlier would test a read on a
    // transport already closed, not the waking of a blocked one.
    EXPECT_TRUE(orvixtest::waitForBlockedThread(readerId));
    EXPECT_FALSE(returned);
    QElapsedTimer sinceClose;
    sinceClose.start();
    transport.close();
    reader.join();
    EXPECT_EQ(readError, Error::Closed);
    // A wide bound for slow machines; without a wake-up the read would not return at all.
    EXPECT_LT(sinceClose.elapsed(), 10000);

    EXPECT_FALSE(transport.isConnected());
    EXPECT_FALSE(transport.writeAll("late"));
    // close is final: the peer still listens, yet this object refuses to connect again. A
    // transport whose handshake failed, in contrast, can be used for another try.
    EXPECT_FALSE(transport.connectTcp("127.0.0.1", peer.port(), 1000));
    EXPECT_EQ(transport.error(), Error::Closed);
}

// A wake-up ends a wait for data at once and leaves the connection as it was; one that
// comes while nobody waits ends the next wait, so a queued request is never left waiting.
TEST_F(SecureTransportPeerTest, WakeEndsTheWaitForDataWithoutClosing)
{
    startPeer({});
    SecureTransport transport;
    ASSERT_TRUE(connectAndStart(transport, serviceOptions()));
    using Wait = SecureTransport::Wait;

    EXPECT_EQ(transport.waitForReadableOrWake(50), Wait::TimedOut);

    Wait result = Wait::Failed;
    std::atomic<int> waiterId = 0;
    std::thread waiter([&] {
        waiterId = orvixtest::currentThreadId();
        result = transport.waitForReadableOrWake(-1); // only data or a wake-up end it
    });
    // The wake-up has to meet a thread that already waits; the case of one that comes before the
    // wait follows below.
    EXPECT_TRUE(orvixtest::waitForBlockedThread(waiterId));
    QElapsedTimer sinceWake;
    sinceWake.start();
    transport.wake();
    waiter.join();
    EXPECT_EQ(result, Wait::Woken);
    EXPECT_LT(sinceWake.elapsed(), 10000);

    transport.wake();
    transport.wake();
    // The wake-up was kept, so this returns at once in spite of the long time-out. Taking it uses
    // it up, and the next wait runs into its time-out.
    EXPECT_EQ(transport.waitForReadableOrWake(5000), Wait::Woken);
    EXPECT_EQ(transport.waitForReadableOrWake(50), Wait::TimedOut) << "both wake-ups are one";

    ASSERT_TRUE(transport.writeAll("echo\n"));
    // Readable only reports that data is there; the line is still to be fetched with readLine.
    EXPECT_EQ(transport.waitForReadableOrWake(3000), Wait::Readable);
    QByteArray line;
    ASSERT_TRUE(transport.readLine(line, 3000));
    EXPECT_EQ(line, "echo");

    transport.close();
    // After a close the wait must fail instead of lasting its full time, or a loop around it would
    // not notice the end.
    EXPECT_EQ(transport.waitForReadableOrWake(1000), Wait::Failed);
    EXPECT_EQ(transport.error(), Error::Closed);
}
