/*
 * Checks how a server certificate is judged from its subject and fingerprint. Fingerprints are
 * first brought to plain lower-case hex, and certificateId() reduces one to a number below
 * 10,000,000 that can be compared with a code. checkCertificate() then combines the pin of the
 * relay, the stored fingerprint and that code into a decision, which may also ask to adopt or
 * fetch a fingerprint.
 */
#include "core/GatewayCertificate.h"

#include <gtest/gtest.h>

namespace {

// The same 32 bytes as the relay fingerprint in policy(), there written with colons and capitals.
const QString relayHex = QStringLiteral("00112233445566778899aabbccddeeff"
                                        "00112233445566778899aabbccddeeff");
const QString gatewayHex = QStringLiteral("ba7816bf8f01cfea414140de5dae2223"
                                          "b00361a396177a9cb410ff61f20015ad");

QList<int> ones()
{
    // With every weight 1 the id is the plain sum of the 32 bytes, so results can be worked out by
    // hand.
    return QList<int>(32, 1);
}

CertificatePolicy policy()
{
    CertificatePolicy p;
    p.relaySubject = QStringLiteral("/O=relay/CN=relay");
    p.relayFingerprint = QStringLiteral("00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF:"
                                        "00:11:22:33:44:55:66:77:88:99:AA:BB:CC:DD:EE:FF");
    p.idWeights = ones();
    p.idMask = 0;
    return p;
}

} // namespace

TEST(GatewayCertificateTest, FingerprintHexForm)
{
    EXPECT_EQ(fingerprintHex(policy().relayFingerprint), relayHex);
    EXPECT_EQ(fingerprintHex(QStringLiteral("Ab:cD")), "abcd");
}
TEST(GatewayCertificateTest, CertificateId)
{
    const QString allFF(64, QLatin1Char('f'));
    EXPECT_EQ(certificateId(allFF, ones(), 0), 32 * 255);
    // The mask is applied by XOR: 8160 is 0x1FE0, which becomes 0x1F1F, or 7967.
    EXPECT_EQ(certificateId(allFF, ones(), 0xFF), (32 * 255) ^ 0xFF);
    // The sum of 816,000,000 still fits an int and leaves 6,000,000 after the modulo.
    EXPECT_EQ(certificateId(allFF, QList<int>(32, 100000), 0), (32 * 255 * 100000) % 10000000);
    EXPECT_LT(certificateId(allFF, ones(), 0xFFFFFFFFu), 10000000);
    // The result is -1 unless there are 64 hex digits and 32 weights: here 31 bytes, then a letter
    // that is no hex digit, then 31 weights.
    EXPECT_EQ(certificateId(allFF.left(62), ones(), 0), -1);
    EXPECT_EQ(certificateId(allFF.left(63) + "g", ones(), 0), -1);
    EXPECT_EQ(certificateId(allFF, QList<int>(31, 1), 0), -1);
}

TEST(GatewayCertificateTest, Decisions)
{
    const int gatewayId = certificateId(gatewayHex, ones(), 0);
    const QString relaySubject = policy().relaySubject;
    struct Case
    {
        const char *name;
        QString subject, hex, expected;
        // -1 stands for no code given.
        int manMvc;
        bool accepted, gatewayCert, adopt, fetch;
    };
    // The subject decides first: under the relay's subject only the pin counts, so the second row
    // is refused although its stored fingerprint matches. For other subjects a matching stored
    // fingerprint or a matching code is enough. Only acceptance by code adopts the fingerprint,
    // and a fetch is asked for whenever nothing is stored, even if the code matched.
    const Case cases[] = {
        {"pinned relay", relaySubject, relayHex, "", -1, true, false, false, false},
        {"relay subject, other key", relaySubject, gatewayHex, gatewayHex, -1, false, false, false,
         false},
        {"stored fingerprint matches", "/CN=gw", gatewayHex, gatewayHex, -1, true, true, false,
         false},
        {"stored fingerprint differs", "/CN=gw", gatewayHex, QString(64, QLatin1Char('0')), -1,
         false, true, false, false},
        {"nothing stored", "/CN=gw", gatewayHex, "", -1, false, true, false, true},
        {"nothing stored, code matches", "/CN=gw", gatewayHex, "", gatewayId, true, true, true,
         true},
        {"nothing stored, code differs", "/CN=gw", gatewayHex, "", gatewayId + 1, false, true,
         false, true},
        {"stored differs, code matches", "/CN=gw", gatewayHex, QString(64, QLatin1Char('0')),
         gatewayId, true, true, true, false},
    };
    for (const Case &c : cases) {
        const CertificateCheck check =
            checkCertificate(c.subject, c.hex, c.expected, c.manMvc, policy());
        EXPECT_EQ(check.accepted, c.accepted) << c.name;
        EXPECT_EQ(check.gatewayCertificate, c.gatewayCert) << c.name;
        EXPECT_EQ(check.adoptFingerprint, c.adopt) << c.name;
        EXPECT_EQ(check.fetchFingerprint, c.fetch) << c.name;
        if (c.gatewayCert) {
            EXPECT_EQ(check.hex, gatewayHex) << c.name;
            EXPECT_EQ(check.certificateId, gatewayId) << c.name;
        }
    }
}

TEST(GatewayCertificateTest, EmptyPinRefusesTheRelaySubject)
{
    CertificatePolicy p = policy();
    p.relayFingerprint.clear();
    // The presented fingerprint is empty too, so a mere comparison with the cleared pin would find
    // them equal and accept.
    EXPECT_FALSE(checkCertificate(p.relaySubject, QString(), QString(), -1, p).accepted);
}
