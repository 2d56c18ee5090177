#pragma once

#include <QList>
#include <QString>

// The decision on a certificate presented by a gateway connection. The relay
// service's certificate is pinned by subject and fingerprint; any other is the
// gateway's own, accepted when it matches the account's stored fingerprint or
// when its certificate ID is the validation code the user entered.

// A fingerprint written as hex pairs joined by ":" (any case) in its plain
// form: lower case, no separators.
QString fingerprintHex(const QString &fingerprint);

// The validation code shown on the gateway's web interface: the weighted sum
// of the 32 fingerprint bytes, exclusive-or the mask, reduced to 0..9999999.
// -1 when hex is not 64 hexadecimal digits or there are not 32 weights.
int certificateId(const QString &hex, const QList<int> &weights, quint32 mask);

struct CertificatePolicy
{
    QString relaySubject;     // one-line subject of the relay's certificate
    QString relayFingerprint; // its pinned SHA-256, "AB:CD:..." form; empty = none
    QList<int> idWeights;     // 32 weights of the certificate ID
    quint32 idMask = 0;
};

// What the check found, for the connection (accepted) and for the account the
// connection belongs to (the rest, applied on the main thread).
struct CertificateCheck
{
    bool accepted = false;
    bool gatewayCertificate = false; // not the relay's: the fields below apply
    QString hex;                     // the gateway certificate's fingerprint, hex form
    int certificateId = -1;          // becomes the account's MVC
    bool adoptFingerprint = false;   // manMVC matched: store hex as appcert and save
    bool fetchFingerprint = false;   // no stored fingerprint: ask the web service for it
};

// subject is the certificate subject's one-line form, hex its SHA-256 as 64
// lower-case hex digits; expectedHex the account's stored fingerprint
// (appcert); manMvc the code the user entered (-1 none).
CertificateCheck checkCertificate(const QString &subject, const QString &hex,
                                  const QString &expectedHex, int manMvc,
                                  const CertificatePolicy &policy);
