// TKanzo: taking a profile configuration.
#include "gateway/TKanzo.h"

#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TorvixSettings.h"
#include "gateway/IImageStore.h"
#include "gateway/ProfileFrameTree.h"
#include "gateway/ProfileParser.h"
#include "model/FrameRecord.h"
#include "model/ThemeChoice.h"

bool TKanzo::parseProfileXML(const QString &xml)
{
    warnings.clearConfigurationWarnings();
    ParsedProfile profile =
        readProfileXML(xml, [this](const QString &line) { Q_EMIT connectionLogged(line); });
    if (!profile.ok()) {
        log(QStringLiteral("Kanzo.parseProfileXML: ") + profile.error +
            QStringLiteral("; the previous configuration stays"));
        return false;
    }
    if (!profile.complete()) {
        // Nothing of it could be shown: the pages, alerts and pictures shown now stay.
        log(QStringLiteral("Kanzo.parseProfileXML: the configuration has no frames or no start "
                           "page; the previous configuration stays"));
        return false;
    }
    const bool demoRuns = demo != 0;
    baseState().profileReloadAsked = false;
    // The view tree shows the trees about to be replaced: it goes first.
    deleteLayout();
    // Whose values the new tree keeps, before its components write their first values.
    profile.basePage->valueOwner = valueOwner();
    finishProfileTree(profile, demoRuns);
    basePage = std::move(profile.basePage);
    Alerts = std::move(profile.alerts);
    XMLstartFrame = frameRecordOf(*profile.startFrame);
    if (!demoRuns) {
        if (IImageStore *store = ImageStore())
            store->processImageArray(profile.imageinfo);
        storeProfile(profile.options);
    }
    recreateLayout();
    return true;
}

void TKanzo::storeProfile(const ProfileOptions &options)
{
    SetDeviceToken();
    ClearAccountStatus(accountnr);
    writeCacheFiles();
    TorvixSettings *account = currentAccount();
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
    if (account->preferedDesign >= 0) {
        account->designType = options.XMLpreferedProfile / 1000;
        account->designColorScheme = options.XMLpreferedProfile % 1000;
        account->autoDarkMode = true;
        setDesignChoice(account->designType, account->designColorScheme);
    }
    saveSettings();
}
