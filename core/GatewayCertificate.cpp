/*
 * Decides whether a connection's certificate is accepted and what the account should take over
 * from it. checkCertificate settles the relay's certificate first, then holds any other against
 * the stored fingerprint and the code the user entered. It changes nothing itself: the flags in
 * the result tell the caller what to do.
 */
#include "core/GatewayCertificate.h"

QString fingerprintHex(const QString &fingerprint)
{
    QString hex = fingerprint;
    hex.remove(QLatin1Char(':'));
    return hex.toLower();
}

int certificateId(const QString &hex, const QList<int> &weights, quint32 mask)
{
    if (hex.size() != 64 || weights.size() != 32)
        return -1;
    const QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    // fromHex skips characters that are not hex digits, so only the way back to text proves that
    // all 64 were.
    if (bytes.size() != 32 || bytes.toHex() != hex.toLower().toLatin1())
        return -1;
    quint32 sum = 0;
    for (int i = 0; i < 32; ++i)
        sum += quint32(quint8(bytes[i])) * quint32(weights[i]);
    // The sum wraps at 32 bits. With a mask of 0, a sum of 12345678 gives 2345678.
    return int((sum ^ mask) % 10000000u);
}

CertificateCheck checkCertificate(const QString &subject, const QString &hex,
                                  const QString &expectedHex, int manMvc,
                                  const CertificatePolicy &policy)
{
    CertificateCheck check;
    if (!policy.relaySubject.isEmpty() && subject == policy.relaySubject) {
        // A certificate with the relay's subject never reaches the checks below, so an entered
        // code cannot accept it.
        check.accepted = !policy.relayFingerprint.isEmpty() &&
                         fingerprintHex(policy.relayFingerprint) == hex.toLower();
        return check;
    }
    check.gatewayCertificate = true;
    check.hex = hex.toLower();
    if (expectedHex.size() >= 3)
        check.accepted = expectedHex.compare(check.hex, Qt::CaseInsensitive) == 0;
    else
        check.fetchFingerprint = true;
    check.certificateId = certificateId(check.hex, policy.idWeights, policy.idMask);
    // -1 means both "no code entered" and "no ID", so without the first test the two would match.
    if (manMvc >= 0 && manMvc == check.certificateId) {
        check.adoptFingerprint = true;
        check.accepted = true;
    }
    return check;
}
