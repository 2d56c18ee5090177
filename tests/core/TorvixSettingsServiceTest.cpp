/*
 * Lets TorvixSettings fetch relay tokens and certificate fingerprints from a local service peer
 * and checks what it stores. A test first tells the peer how to reply, then calls the fetch, and
 * then reads both the account and the requests the peer saw. The reply stays in force until the
 * next control call. Failed fetches have to leave the earlier token or fingerprint in place.
 */
#include "core/OrvixConfig.h"
#include "core/TorvixSettings.h"
#include "support/ServicePeer.h"

#include <QSet>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

using orvixtest::ServicePeer;

namespace {

const QString token = "00112233445566778899AABBCCDDEEFF";
// The fields are token, time, device id, host and port. The time lies in the past on purpose, so
// the token counts as expired as soon as it is stored.
const QString goodTokenReply = token + " 1700000000 4711 127.0.0.1 2200";
// 64 hex digits in mixed case, so that a test can see them being stored in lower case.
const QString fingerprint = QString(32, 'c') + QString(32, 'D');

// The host with its colon and the password with a space, & and = contain characters that a form
// body has to escape.
TorvixSettings account()
{
    TorvixSettings a;
    a.cliID = 44000000000123;
    a.RemoteHost = "gw.example:2199";
    a.Username = "anne";
    a.Password = "se cret&=";
    return a;
}

} // namespace

class TorvixSettingsServiceTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(peer.start()) << peer.errorText().toStdString(); }

    ServicePeer peer;
};

TEST_F(TorvixSettingsServiceTest, TokenFetchStoresTheTokenAndHashesWithFreshCounters)
{
    TorvixSettings a = account();
    peer.control({{"tokenReply", goodTokenReply}});
    // No path returns -7, so a 0 afterwards proves that the call wrote the code.
    qint32 code = -7;
    EXPECT_EQ(a.getNewOCSHash(false, code), relayConnectionHash('~', 0, token));
    EXPECT_EQ(code, 0);
    const TorvixRelayToken held = a.relayToken();
    EXPECT_EQ(held.OCSHashID, token);
    EXPECT_EQ(held.OCSdevID, 4711);
    EXPECT_EQ(held.OCShost, "127.0.0.1");
    EXPECT_EQ(held.OCSport, 2200);
    // The counter holds the next value to use: the hash above took 0 and left 1.
    EXPECT_EQ(held.OCSHashVN, 1);
    EXPECT_FALSE(held.nextNewHash);

    const QList<QJsonObject> requests = peer.requests();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests[0]["path"].toString(), "/iphone/getOCSClientToken.php");
    // Shows the escaping: the colon becomes %3A, the space +, the & %26 and the = %3D. An
    // unescaped & would split the password into two fields.
    EXPECT_EQ(
        requests[0]["body"].toString(),
        "clientID=44000000000123&host=gw.example%3A2199&username=anne&password=se+cret%26%3D");

    // The token's time field is far behind the clock, so every hash fetches
    // again; a reply of four fields keeps the old token and the counter goes on.
    peer.control({{"tokenReply", "only four fields here"}});
    EXPECT_EQ(a.getNewOCSHash(false, code), relayConnectionHash('~', 1, token));
    EXPECT_EQ(code, 0);
    EXPECT_EQ(peer.requests().size(), 2);
    EXPECT_EQ(a.relayToken().OCSHashVN, 2);
}

TEST_F(TorvixSettingsServiceTest, FailedTokenFetchesGiveCodesAndKeepTheToken)
{
    TorvixSettings a = account();
    peer.control({{"tokenReply", goodTokenReply}});
    qint32 code = -7;
    // Stores a good token first and uses counter 0, so the cases below have something to lose.
    a.getNewOCSHash(true, code);
    ASSERT_EQ(code, 0);
    // A reply starting with a minus gives its own number, or 99 if it has none; an unusable text
    // also gives 99. A bad status, a refused redirect or a garbled answer gives 98.
    struct Case
    {
        QJsonObject control;
        qint32 code;
    } cases[] = {
        {{{"tokenReply", "-E12"}}, 12},
        {{{"tokenReply", "-E"}}, 99},
        {{{"tokenReply", "AABB 1700000000 4711 127.0.0.1 port"}}, 99},
        {{{"tokenReply", ""}}, 99},
        {{{"status", 503}}, 98},
        {{{"mode", "redirect-http"}}, 98},
        {{{"mode", "redirect-other-host"}}, 98},
        {{{"mode", "garbage"}}, 98},
    };
    for (const Case &c : cases) {
        peer.control(c.control);
        code = -7;
        EXPECT_EQ(a.getNewOCSHash(false, code), "") << c.code;
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(a.relayToken().OCSHashID, token);
        // Still 1 after each case, because a failed fetch makes no hash and so uses up no counter.
        EXPECT_EQ(a.relayToken().OCSHashVN, 1);
    }
}

TEST_F(TorvixSettingsServiceTest, WithoutAnyTokenAKeptTokenReplyFails)
{
    TorvixSettings a = account();
    // Four fields mean that the old token is to be kept, but this account has none, so the call
    // fails with 99.
    peer.control({{"tokenReply", "one two three four"}});
    qint32 code = -7;
    EXPECT_EQ(a.getNewOCSHash(false, code), "");
    EXPECT_EQ(code, 99);
}

// Six threads ask for a hash at the same time. Reading and raising the counter has to be one step,
// or two threads would get the same hash.
TEST_F(TorvixSettingsServiceTest, ParallelHashesNeverShareACounter)
{
    TorvixSettings a = account();
    peer.control({{"tokenReply", goodTokenReply}});
    qint32 code = 0;
    QSet<QString> hashes{a.getNewOCSHash(true, code)};
    // These four words are again a reply that keeps the token. A good reply would set the counter
    // back to 0 and make the hashes repeat.
    peer.control({{"tokenReply", "keep the old token"}});
    // Sized beforehand, so that each thread writes only its own element and none makes the list
    // grow.
    QList<QString> results(6);
    std::vector<std::thread> workers;
    for (int i = 0; i < 6; ++i)
        workers.emplace_back([&, i] {
            qint32 workerCode = -7;
            results[i] = a.getNewOCSHash(false, workerCode);
        });
    for (int reads = 0; reads < 200; ++reads)
        EXPECT_EQ(a.relayToken().OCSHashID, token); // the main thread reads meanwhile
    for (std::thread &worker : workers)
        worker.join();
    for (const QString &hash : results)
        hashes.insert(hash);
    // One hash from the start and six from the threads used counters 0 to 6. The set drops
    // duplicates, so a shared counter would leave fewer than 7.
    EXPECT_EQ(hashes.size(), 7);
    EXPECT_FALSE(hashes.contains(""));
    EXPECT_EQ(a.relayToken().OCSHashVN, 7);
}

TEST_F(TorvixSettingsServiceTest, FingerprintFetchStoresOnlyAValidFingerprint)
{
    TorvixSettings a = account();
    peer.control({{"certReply", QString("OK " + fingerprint)}});
    a.getNewAppCert();
    EXPECT_EQ(a.appcert(), fingerprint.toLower());
    EXPECT_EQ(peer.requests().value(0)["path"].toString(), "/iphone/getAppCert.php");

    // The last reply has a valid fingerprint, so only the redirect can be the reason for refusing
    // it.
    const QJsonObject failing[] = {
        {{"certReply", "OK not-a-fingerprint"}},
        {{"certReply", "-E4"}},
        {{"mode", "redirect-http"}, {"certReply", QString("OK " + QString(64, '1'))}},
    };
    for (const QJsonObject &control : failing) {
        peer.control(control);
        a.getNewAppCert();
        EXPECT_EQ(a.appcert(), fingerprint.toLower());
    }
    // Same host redirects are fine.
    peer.control({{"mode", "redirect-same"}, {"certReply", QString("OK " + QString(64, '1'))}});
    a.getNewAppCert();
    EXPECT_EQ(a.appcert(), QString(64, '1'));
}

// Neither round gets an answer: in the first the peer's certificate names another host, in the
// second no service is started. Both give 98 and store nothing.
TEST(TorvixSettingsUnreachableServiceTest, WrongHostOrNoServiceGivesNeitherTokenNorFingerprint)
{
    for (const bool configured : {true, false}) {
        ServicePeer peer; // shows a certificate for another host name
        if (configured) {
            ASSERT_TRUE(peer.start(/*otherHostCertificate=*/true))
                << peer.errorText().toStdString();
            peer.control(
                {{"tokenReply", goodTokenReply}, {"certReply", QString("OK " + fingerprint)}});
        }
        // The second round also shows that the address set by the first peer went away with it.
        EXPECT_EQ(OrvixConfig::get().serviceBaseUrl.isEmpty(), !configured);
        TorvixSettings a = account();
        qint32 code = -7;
        EXPECT_EQ(a.getNewOCSHash(false, code), "");
        EXPECT_EQ(code, 98);
        a.getNewAppCert();
        EXPECT_EQ(a.appcert(), "");
        // The certificate is refused before the request is sent, so no client id or password
        // reaches the wrong host.
        EXPECT_TRUE(peer.requests().isEmpty());
    }
}
