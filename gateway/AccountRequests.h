#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class TKanzo;
class TorvixRequest;
class TorvixSettings;
struct CertificateCheck;

// The requests about the accounts themselves: checking an account before it is stored, this
// client's registration with the gateway, and the validation of the gateway's certificate
// (its fingerprint from the web service, or the validation code the user types). The
// controller owns it, carries its requests and hands it their answers. Main thread only.
class AccountRequests : public QObject
{
    Q_OBJECT
public:
    explicit AccountRequests(TKanzo &kanzo);

    // Checks an account before it is stored, with its own credentials against the
    // typed host; false (nothing sent) when the port is not a number.
    bool checkAccountSettings(const QString &UN, const QString &PW, const QString &SK,
                              const QString &HT, bool useOCS, QObject *target, int tag);
    // Saves the settings, then registers this client on both routes.
    void SetDeviceToken();

    // The connection to the current account's gateway failed on its certificate: its
    // fingerprint is fetched anew, or after a recent fetch the user is asked for the
    // validation code.
    void getDeviceAppCert();
    // What the connection learnt of an account's gateway certificate.
    void applyCertificateCheck(const TorvixSettings *account, const CertificateCheck &check);
    // When the gateway's certificate fingerprint was last fetched (milliseconds since
    // 1899), 0 since the warnings were reset.
    qint64 lastCertificateLoad() const { return m_lastCertLoad; }
    // Notes when it was fetched: another certificate failure soon after asks for the
    // validation code.
    void noteCertificateLoad(qint64 atMs) { m_lastCertLoad = atMs; }

    // The answer to an account check, or its failure, handed over by the controller.
    void checkAnswered(const TorvixRequest &reply);

Q_SIGNALS:
    // The answer to checkAccountSettings: the reply's status code, or the failure's, and
    // the tag it was asked with.
    void accountChecked(int status, int tag, const QString &text);

private:
    void getMVCSync();
    // Fetches the account's gateway fingerprint off the main thread, then runs done on the
    // main thread when the account is still listed.
    void fetchAppCert(const std::shared_ptr<TorvixSettings> &account, std::function<void()> done);
    // Whether account is still one of the controller's accounts.
    bool listed(const std::shared_ptr<TorvixSettings> &account) const;

    TKanzo &m_kanzo;
    qint64 m_lastCertLoad = 0;
};
