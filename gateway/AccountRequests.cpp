#include "gateway/AccountRequests.h"

#include "core/DeviceIdentity.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/ProgramClock.h"
#include "core/TorvixConnector.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/ConnectionState.h"
#include "gateway/RequestKind.h"
#include "gateway/TKanzo.h"
#include "model/ThemeChoice.h"

#include <QDateTime>
#include <QThread>
#include <QUrl>

namespace {

qint64 nowMsSince1899()
{
    return msecsSince1899(programClock().now());
}

} // namespace

AccountRequests::AccountRequests(TKanzo &kanzo)
    : m_kanzo(kanzo)
{}

bool AccountRequests::checkAccountSettings(const QString &UN, const QString &PW, const QString &SK,
                                           const QString &HT, bool useOCS, QObject *target, int tag)
{
    const std::optional<GatewayAddress> address = parseGatewayAddress(HT);
    if (!address || !m_kanzo.currentAccount())
        return false;
    m_lastCertLoad = 0;
    KanzoRequestOptions options = proxiedRequest();
    options.tag = tag;
    return m_kanzo.sendToHost(QStringLiteral("/iphone/serialget"), RequestKind::AccountCheck,
                              RequestBody()
                                  .field(QStringLiteral("username"), UN)
                                  .field(QStringLiteral("password"), PW)
                                  .field(QStringLiteral("sk"), SK)
                                  .line(QStringLiteral("version=3"))
                                  .line({}),
                              target, std::move(options), *address, useOCS, {UN, PW, SK});
}

void AccountRequests::checkAnswered(const TorvixRequest &reply)
{
    Q_EMIT accountChecked(reply.statusCode, reply.tag, QString());
}

void AccountRequests::SetDeviceToken()
{
    m_kanzo.saveSettings();
    const TorvixSettings *account = m_kanzo.currentAccount();
    if (!account)
        return;
    const KanzoSettingsValues &values = m_kanzo.settingsValues();
    // The name is the user's text inside a query string: "&", "=" or "#" in it must
    // not start arguments of their own. All values go in at once, so that a "%"
    // in one of them is never taken for a place of the next.
    const QString name = QString::fromLatin1(QUrl::toPercentEncoding(values.DeviceName));
    const QString arguments =
        QStringLiteral("Name=%1&Lang=%2&Token=%3&DeviceType=4&pid=%4&ds=%5&dsc=%6&dm=0&ovrn=%7")
            .arg(name, values.Lang, GetDeviceUUID(), QString::number(account->Profile),
                 QString::number(getDesign()), QString::number(getDesignScheme()),
                 QString::number(values.DeviceNameChanged ? 1 : 0));
    const RequestBody body = proxyCall(QStringLiteral("/iphone/setDeviceToken.php"), arguments);
    // One on each route, each on its own: not twins.
    for (int route : {1, 2}) {
        KanzoRequestOptions options = proxiedRequest();
        options.route = route;
        m_kanzo.sendRequest(QStringLiteral("/iphone/proxygeturlP"), RequestKind::Registration, body,
                            nullptr, std::move(options));
    }
}

bool AccountRequests::listed(const std::shared_ptr<TorvixSettings> &account) const
{
    for (int index = 0; account && index < m_kanzo.accountCount(); ++index) {
        if (m_kanzo.sharedAccount(index) == account)
            return true;
    }
    return false;
}

void AccountRequests::fetchAppCert(const std::shared_ptr<TorvixSettings> &account,
                                   std::function<void()> done)
{
    // The fetch blocks on the web service: it runs on a worker with a copy of
    // the account, and its result is applied only to an account still listed.
    // A fetch that found nothing leaves the account's fingerprint alone: one
    // pinned meanwhile (the user confirmed the validation code) stays.
    auto copy = std::make_shared<TorvixSettings>(*account);
    const QString before = copy->appcert();
    QThread *worker = QThread::create([copy] { copy->getNewAppCert(); });
    worker->setObjectName(QStringLiteral("appcert fetch"));
    connect(worker, &QThread::finished, this,
            [this, worker, weak = std::weak_ptr<TorvixSettings>(account), copy, before, done] {
                worker->deleteLater();
                const std::shared_ptr<TorvixSettings> account = weak.lock();
                if (!listed(account))
                    return;
                if (copy->appcert() != before)
                    account->setAppcert(copy->appcert());
                if (done)
                    done();
            });
    connect(this, &QObject::destroyed, worker, [worker] { worker->wait(); });
    worker->start();
}

void AccountRequests::getDeviceAppCert()
{
    TorvixSettings *account = m_kanzo.currentAccount();
    if (!account)
        return;
    const qint64 now = nowMsSince1899();
    switch (certificateFailureAction(account->MVC, m_lastCertLoad, now)) {
    case CertificateFailureAction::AskValidationCode:
        // Not over a demo: the account's question waits until the user is back on it.
        if (m_kanzo.demoNumber() == 0)
            getMVCSync();
        return;
    case CertificateFailureAction::Nothing:
        return;
    case CertificateFailureAction::FetchFingerprint:
        noteCertificateLoad(now);
        fetchAppCert(m_kanzo.sharedAccount(m_kanzo.currentAccountNr()), [this] {
            m_kanzo.saveSettings();
            m_kanzo.Reconnect();
        });
        return;
    }
}

void AccountRequests::getMVCSync()
{
    const std::shared_ptr<TorvixSettings> asked = m_kanzo.sharedAccount(m_kanzo.currentAccountNr());
    if (!asked)
        return;
    AskValidationCode(this, Translate(QStringLiteral("Validation code")),
                      Translate(QStringLiteral("Found on web interface of device")), asked->MVC,
                      [this, weak = std::weak_ptr<TorvixSettings>(asked)](bool confirmed) {
                          // The user may have switched accounts or removed this one while
                          // looking for the code.
                          const std::shared_ptr<TorvixSettings> account = weak.lock();
                          if (!account || m_kanzo.currentAccount() != account.get())
                              return;
                          if (!confirmed) {
                              ShowWarning(QStringLiteral("Could not validate device"));
                              return;
                          }
                          account->manMVC = account->MVC;
                          m_kanzo.Reconnect();
                      });
}

void AccountRequests::applyCertificateCheck(const TorvixSettings *account,
                                            const CertificateCheck &check)
{
    for (int index = 0; index < m_kanzo.accountCount(); ++index) {
        const std::shared_ptr<TorvixSettings> known = m_kanzo.sharedAccount(index);
        if (known.get() != account)
            continue;
        if (!check.gatewayCertificate)
            return;
        known->MVC = check.certificateId;
        if (check.adoptFingerprint) {
            known->setAppcert(check.hex);
            m_kanzo.saveSettings();
        } else if (check.fetchFingerprint) {
            fetchAppCert(known, {});
        }
        return;
    }
}
