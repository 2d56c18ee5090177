/*
 * Asks the gateway for profiles and takes over a configuration that arrives. The request methods
 * send nothing in demo mode. A configuration passes through parseProfileXML: it is read into new
 * trees, checked, handed to the controller, stored for the account unless a demo runs, and then
 * the layout is rebuilt. A document that fails the checks returns before the controller is given
 * anything of it.
 */
#include "gateway/ProfileRequests.h"

#include "core/DeviceIdentity.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/AccountConfiguration.h"
#include "gateway/AccountRequests.h"
#include "gateway/IImageStore.h"
#include "gateway/ProfileParser.h"
#include "gateway/RequestKind.h"
#include "gateway/TKanzo.h"
#include "model/ThemeChoice.h"

ProfileRequests::ProfileRequests(TKanzo &kanzo)
    : m_kanzo(kanzo)
{}

void ProfileRequests::reloadConfigProxy(QObject *target)
{
    if (m_kanzo.demoNumber() != 0)
        return;
    // Cleared before the account check, so this happens even when no request goes out.
    m_kanzo.warningFlags().clearCredentialWarnings();
    const TorvixSettings *account = m_kanzo.currentAccount();
    if (!account)
        return;
    m_kanzo.sendTwins(RequestKind::ProfileConfiguration,
                      RequestBody()
                          .line(QString())
                          .line(QStringLiteral("/iphone/getconfigproxy.php?Profile=%1&DevType="
                                               "Desktop&appv=3&DeviceToken=")
                                    .arg(account->Profile) +
                                GetDeviceUUID())
                          .line(QString()),
                      target);
}

void ProfileRequests::getProfiles(QObject *target)
{
    if (m_kanzo.demoNumber() != 0)
        return;
    m_kanzo.warningFlags().clearOtherWarnings();
    m_kanzo.warningFlags().clearCredentialWarnings();
    m_kanzo.sendTwins(RequestKind::ProfileList,
                      proxyCall(QStringLiteral("/iphone/getprofilesproxy.php")), target);
}

bool ProfileRequests::configurationArrived(const QString &xml)
{
    if (parseProfileXML(xml))
        return true;
    // parseProfileXML does not emit this itself, so a caller that uses it directly sees only the
    // false.
    Q_EMIT loadProfileFailed();
    return false;
}

void ProfileRequests::configurationFailed()
{
    Q_EMIT loadProfileFailed();
}

void ProfileRequests::profileListArrived(const QString &xml)
{
    Q_EMIT profilesLoaded(xml);
}

bool ProfileRequests::parseProfileXML(const QString &xml)
{
    // Done before the result is known, so a document that does not read clears them too.
    m_kanzo.warningFlags().clearConfigurationWarnings();
    ParsedProfile profile =
        readProfileXML(xml, [this](const QString &line) { Q_EMIT m_kanzo.connectionLogged(line); });
    if (!profile.ok()) {
        Log(QStringLiteral("Kanzo.parseProfileXML: ") + profile.error +
            QStringLiteral("; the previous configuration stays"));
        return false;
    }
    if (!profile.complete()) {
        // Nothing of it could be shown: the pages, alerts and pictures shown now stay.
        Log(QStringLiteral("Kanzo.parseProfileXML: the configuration has no frames or no start "
                           "page; the previous configuration stays"));
        return false;
    }
    // Cleared only on success; after a refused configuration it keeps its value.
    baseState().profileReloadAsked = false;
    // takeConfiguration must leave imageinfo and options in profile, since both are read below.
    m_kanzo.takeConfiguration(profile);
    if (m_kanzo.demoNumber() == 0) {
        if (IImageStore *store = ImageStore())
            store->processImageArray(profile.imageinfo);
        storeProfile(profile.options);
    }
    m_kanzo.recreateLayout();
    return true;
}

void ProfileRequests::storeProfile(const ProfileOptions &options)
{
    m_kanzo.accounts().SetDeviceToken();
    const int accountNr = m_kanzo.currentAccountNr();
    ClearAccountStatus(accountNr);
    // No profile is passed, so the new configuration must already have been taken by the
    // controller. This step runs even without a current account.
    m_kanzo.configuration().writeCacheFiles(accountNr);
    TorvixSettings *account = m_kanzo.currentAccount();
    if (!account)
        return;
    account->MD5 = options.XMLmd5;
    // -2: the user chose a design, which a profile's preference does not override.
    if (account->preferedDesign != -2)
        account->preferedDesign = options.XMLpreferedProfile;
    account->returnToPage = options.XMLreturnpage;
    account->returnToPageTime = options.XMLreturnpageTime;
    account->deviceHasSEMSetup = options.XMLdeviceHasSEMSetup;
    account->mainConfigSEMEnabled = options.XMLmainConfigSEMEnabled;
    // -1 means no preference and -2 the user's own choice; both skip this block. Past the test,
    // preferedDesign equals XMLpreferedProfile, so 2005 gives design type 2 and colour scheme 5.
    if (account->preferedDesign >= 0) {
        account->designType = options.XMLpreferedProfile / 1000;
        account->designColorScheme = options.XMLpreferedProfile % 1000;
        account->autoDarkMode = true;
        setDesignChoice(account->designType, account->designColorScheme);
    }
    m_kanzo.saveSettings();
}
