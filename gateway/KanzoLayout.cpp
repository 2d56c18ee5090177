// TKanzo: the account's cache files, the cached configuration and the view tree.
#include "gateway/TKanzo.h"

#include "core/CompressedFile.h"
#include "core/DelayedCalls.h"
#include "core/FileFormatError.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/PathExchange.h"
#include "core/TorvixAlerts.h"
#include "pages/TLocalImages.h"
#include "pages/TorvixFrame.h"
#include "pages/TorvixPageComponent.h"
#include "pages/oDesign.h"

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

void TKanzo::replaceFrameTree(TorvixFrame *frames)
{
    const bool shown = layout && XMLstartFrame && XMLstartFrame == layoutFrame;
    if (!shown)
        delete XMLstartFrame.data();
    XMLstartFrame = frames;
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
    replaceFrameTree(nullptr);
    try {
        basePage = std::make_unique<TorvixPageComponent>();
        basePage->LoadFromFile(cacheFilePath(componentsKind, accountnr));
        replaceFrameTree(new TorvixFrame(this));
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
    sharedDefaultFont().setPointSizeF(16 * GSF);
    deleteLayout();
    makeLayout();
}

void TKanzo::makeLayout()
{
    if (createLayout) {
        layout = createLayout(XMLstartFrame, basePage.get());
        layoutFrame = layout ? XMLstartFrame : nullptr;
    }
    if (onLayoutChanged)
        onLayoutChanged();
}

void TKanzo::deleteLayout()
{
    QObject *old = layout.data();
    if (!old)
        return;
    layout = nullptr;
    delete old;
    delete layoutFrame.data(); // unless the view tree freed it already
    layoutFrame = nullptr;
}

void TKanzo::rescaleLayout()
{
    applyUiScale(GSF);
    CancelAllDelayed();
    loadLayout();
}

void TKanzo::switchAccountFiles(int ac1, int ac2)
{
    if (ac1 == ac2)
        return;
    if (TLocalImages *store = LocalImages())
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
    if (TLocalImages *store = LocalImages())
        store->ClearImagesOfAccount(ac);
}
