// TKanzo: the account's cache files, the cached configuration and the view tree.
#include "gateway/TKanzo.h"

#include "core/CompressedFile.h"
#include "core/DelayedCalls.h"
#include "core/FileFormatError.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/PathExchange.h"
#include "gateway/IImageStore.h"
#include "model/FrameRecord.h"
#include "model/ThemeChoice.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"

#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <exception>

namespace {

const QString componentsKind = QStringLiteral("components.");
const QString layoutsKind = QStringLiteral("layouts.");
const QString alertsKind = QStringLiteral("alerts.");

} // namespace

QString TKanzo::cacheFilePath(const QString &kind, int account) const
{
    return baseState().appDataFolder + kind + QString::number(account) + QStringLiteral(".ocf");
}

QString TKanzo::valueOwner() const
{
    // A demo's values are its own: they never reach an account's entries nor the file.
    return demo != 0 ? QStringLiteral("demo") + QString::number(demo) : QString::number(accountnr);
}

void TKanzo::applyUiScaleOf(float scale)
{
    if (applyScale)
        applyScale(scale);
    else
        setUiScale(scale);
}

void TKanzo::writeCacheFiles()
{
    // Each file is replaced atomically: one that cannot be written keeps the old one.
    basePage->SaveToFile(cacheFilePath(componentsKind, accountnr));
    const auto logFailure = [this](const CompressedFileError &e) {
        log(QStringLiteral("Kanzo.writeCacheFiles: ") + QString::fromUtf8(e.what()));
    };
    try {
        XMLstartFrame->SaveToFile(cacheFilePath(layoutsKind, accountnr));
    } catch (const CompressedFileError &e) {
        logFailure(e);
    }
    try {
        Alerts->SaveToFile(cacheFilePath(alertsKind, accountnr));
    } catch (const CompressedFileError &e) {
        logFailure(e);
    }
}

void TKanzo::loadLayout()
{
    deleteLayout();
    basePage.reset();
    Alerts.reset();
    XMLstartFrame.reset();
    try {
        basePage = std::make_unique<TorvixPageComponent>();
        basePage->valueOwner = valueOwner();
        basePage->LoadFromFile(cacheFilePath(componentsKind, accountnr));
        XMLstartFrame = std::make_unique<FrameRecord>();
        XMLstartFrame->LoadFromFile(cacheFilePath(layoutsKind, accountnr));
        Alerts = std::make_unique<TorvixAlerts>();
        try {
            Alerts->LoadFromFile(cacheFilePath(alertsKind, accountnr));
        } catch (const FileFormatError &e) {
            // The pages stand without their alerts until the next download rewrites them.
            log(QStringLiteral("Kanzo.loadLayout: the cached alerts of account %1 are damaged: %2")
                    .arg(accountnr)
                    .arg(QString::fromUtf8(e.what())));
            Alerts = std::make_unique<TorvixAlerts>();
        }
    } catch (const std::exception &e) {
        // The account shows nothing until its configuration is downloaded again,
        // which rewrites the files.
        log(QStringLiteral("Kanzo.loadLayout: the cached configuration of account %1 is "
                           "damaged: %2")
                .arg(accountnr)
                .arg(QString::fromUtf8(e.what())));
        basePage.reset();
        Alerts.reset();
    }
    makeLayout();
}

void TKanzo::recreateLayout()
{
    applyUiScaleOf(GSF);
    deleteLayout();
    makeLayout();
}

void TKanzo::makeLayout()
{
    if (createLayout) {
        layout = createLayout(XMLstartFrame.get(), basePage.get());
    }
    Q_EMIT layoutChanged();
}

void TKanzo::deleteLayout()
{
    QObject *old = layout.data();
    if (!old)
        return;
    layout = nullptr;
    delete old;
}

void TKanzo::rescaleLayout()
{
    applyUiScaleOf(GSF);
    CancelAllDelayed();
    // A running demo's pages come from its own profile, not from the account's files.
    if (demo != 0)
        recreateLayout();
    else
        loadLayout();
}

void TKanzo::switchAccountFiles(int ac1, int ac2)
{
    if (ac1 == ac2)
        return;
    if (IImageStore *store = ImageStore())
        store->switchAccountImages(ac1, ac2);
    for (const QString &kind : {componentsKind, layoutsKind, alertsKind}) {
        const QString temp = baseState().appDataFolder + kind + QStringLiteral("dqt");
        if (!ExchangePaths(cacheFilePath(kind, ac1), cacheFilePath(kind, ac2), temp))
            log(QStringLiteral("Kanzo.switchAccountFiles: %1%2 and %1%3 not exchanged")
                    .arg(kind)
                    .arg(ac1)
                    .arg(ac2));
    }
}

void TKanzo::removeAccountFilesFrom(int first)
{
    static const QRegularExpression accountFile(QStringLiteral(
        "^(?:components|layouts|alerts)\\.(\\d+)\\.ocf$|^ImageInfo\\.(\\d+)\\.dat$"));
    QSet<int> accounts;
    for (const QString &name : QDir(baseState().appDataFolder).entryList(QDir::Files)) {
        const QRegularExpressionMatch match = accountFile.match(name);
        const int account =
            match.captured(1).isEmpty() ? match.captured(2).toInt() : match.captured(1).toInt();
        if (match.hasMatch() && account >= first)
            accounts.insert(account);
    }
    for (int account : std::as_const(accounts))
        removeAccountFiles(account);
}

void TKanzo::removeAccountFiles(int ac)
{
    for (const QString &kind : {componentsKind, layoutsKind, alertsKind}) {
        if (!RemovePath(cacheFilePath(kind, ac)))
            log(QStringLiteral("Kanzo.removeAccountFiles: %1%2 not deleted").arg(kind).arg(ac));
    }
    // The next account at this index must not show this one's pictures.
    if (IImageStore *store = ImageStore())
        store->ClearImagesOfAccount(ac);
}
