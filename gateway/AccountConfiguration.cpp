/*
 * Keeps the current account's page tree, frame record and alerts in memory and moves them to and
 * from three cache files per account. The trees come either from loadCacheFiles or from take, and
 * writeCacheFiles stores whichever is held. The static functions work on files and pictures only
 * and leave the loaded trees alone. When accounts change places or go, the owner name inside the
 * loaded page tree therefore has to be changed separately, by accountsExchanged or accountRemoved.
 */
#include "gateway/AccountConfiguration.h"

#include "core/CompressedFile.h"
#include "core/FileFormatError.h"
#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/PathExchange.h"
#include "gateway/IImageStore.h"
#include "gateway/ProfileFrameTree.h"
#include "gateway/ProfileParser.h"
#include "model/FrameRecord.h"
#include "model/TorvixAlerts.h"
#include "model/TorvixPageComponent.h"

#include <QDir>
#include <QSet>
#include <algorithm>
#include <exception>
#include <optional>
#include <utility>

namespace {

// The dot belongs to the kind: cacheFilePath appends the account number straight to it, and
// accountOfCachedFile cuts the number out right behind it.
const QString componentsKind = QStringLiteral("components.");
const QString layoutsKind = QStringLiteral("layouts.");
const QString alertsKind = QStringLiteral("alerts.");
// The account of a cached file's name ("components.N.ocf", "layouts.N.ocf", "alerts.N.ocf",
// "ImageInfo.N.dat"); none for another name. Read by hand: it runs at every start, where a
// regular expression cost more than all the rest of the settings read.
std::optional<int> accountOfCachedFile(QStringView name)
{
    const std::pair<QStringView, QStringView> forms[] = {{componentsKind, u".ocf"},
                                                         {layoutsKind, u".ocf"},
                                                         {alertsKind, u".ocf"},
                                                         {u"ImageInfo.", u".dat"}};
    for (const auto &[head, tail] : forms) {
        // A name exactly as long as head and tail has no number: "components..ocf" is passed over
        // here. The length test also keeps the size given to sliced() above zero.
        if (name.size() <= head.size() + tail.size() || !name.startsWith(head) ||
            !name.endsWith(tail))
            continue;
        // For "components.12.ocf" the head has 11 characters and the tail 4 of the 17, which
        // leaves the 2 characters "12" from position 11.
        const QStringView number =
            name.sliced(head.size(), name.size() - head.size() - tail.size());
        // toInt() would also accept a sign, so "layouts.-1.ocf" has to be refused here. No other
        // form shares this head, so the search can end at once.
        if (!std::all_of(number.begin(), number.end(),
                         [](QChar c) { return c >= u'0' && c <= u'9'; }))
            return std::nullopt;
        return number.toInt();
    }
    return std::nullopt;
}

// The value owner of a removed account's page tree: no account number, so the value cache
// file never holds its entries.
const QString removedAccountOwner = QStringLiteral("removed");

} // namespace

// Constructor and destructor are defined here because the header only forward-declares the types
// its unique_ptr members own, and deleting them needs the complete types.
AccountConfiguration::AccountConfiguration() = default;
AccountConfiguration::~AccountConfiguration() = default;

QString AccountConfiguration::cacheFilePath(const QString &kind, int account)
{
    // Nothing is put between folder and kind, so appDataFolder must end with a separator. Account
    // 2 gives "components.2.ocf" in that folder.
    return baseState().appDataFolder + kind + QString::number(account) + QStringLiteral(".ocf");
}

void AccountConfiguration::writeCacheFiles(int account) const
{
    // The three trees are used without a null check, so a complete configuration must be held.
    // After take() that is so, but not after loadCacheFiles() met a damaged page or frame file.
    m_pages->SaveToFile(cacheFilePath(componentsKind, account));
    const auto logFailure = [](const CompressedFileError &e) {
        Log(QStringLiteral("Kanzo.writeCacheFiles: ") + QString::fromUtf8(e.what()));
    };
    // Frames and alerts each have their own try block, so that a failed layouts file does not keep
    // the alerts from being written.
    try {
        m_frames->SaveToFile(cacheFilePath(layoutsKind, account));
    } catch (const CompressedFileError &e) {
        logFailure(e);
    }
    try {
        m_alerts->SaveToFile(cacheFilePath(alertsKind, account));
    } catch (const CompressedFileError &e) {
        logFailure(e);
    }
}

void AccountConfiguration::loadCacheFiles(int account, const QString &valueOwner)
{
    // The old trees go first, so pointers obtained earlier from pageTree(), alerts() or
    // startFrame() are invalid from here on.
    m_pages.reset();
    m_alerts.reset();
    m_frames.reset();
    try {
        m_pages = std::make_unique<TorvixPageComponent>();
        // The owner is set before the file is read, so the tree already has it while its content
        // loads.
        m_pages->valueOwner = valueOwner;
        m_pages->LoadFromFile(cacheFilePath(componentsKind, account));
        m_frames = std::make_unique<FrameRecord>();
        m_frames->LoadFromFile(cacheFilePath(layoutsKind, account));
        m_alerts = std::make_unique<TorvixAlerts>();
        // Only a FileFormatError is held back here. Any other exception from the alerts reaches
        // the outer handler, which drops the pages too.
        try {
            m_alerts->LoadFromFile(cacheFilePath(alertsKind, account));
        } catch (const FileFormatError &e) {
            // The pages stand without their alerts until the next download rewrites them.
            Log(QStringLiteral("Kanzo.loadLayout: the cached alerts of account %1 are damaged: %2")
                    .arg(account)
                    .arg(QString::fromUtf8(e.what())));
            // A fresh object replaces the one whose loading broke off, so no half-read alerts
            // remain.
            m_alerts = std::make_unique<TorvixAlerts>();
        }
    } catch (const std::exception &e) {
        // Nothing of a damaged file stays to be built: the account shows the start screen of
        // an account without a configuration until its configuration is downloaded again,
        // which rewrites the files.
        Log(QStringLiteral("Kanzo.loadLayout: the cached configuration of account %1 is "
                           "damaged: %2")
                .arg(account)
                .arg(QString::fromUtf8(e.what())));
        m_pages.reset();
        m_alerts.reset();
        // Unlike pages and alerts, the frame record is put back empty, so startFrame() is not null
        // after a failed load.
        m_frames = std::make_unique<FrameRecord>();
    }
}

void AccountConfiguration::take(ParsedProfile &profile)
{
    m_pages = std::move(profile.basePage);
    m_alerts = std::move(profile.alerts);
    // startFrame is dereferenced unchecked and must be set. The previous trees are deleted by
    // these assignments, so pointers to them must no longer be used.
    m_frames = frameRecordOf(*profile.startFrame);
}

void AccountConfiguration::accountsExchanged(int a, int b)
{
    if (!m_pages)
        return;
    QString &owner = m_pages->valueOwner;
    // The second test must be an else: with a = 1 and b = 2, owner "1" becomes "2", and a separate
    // second test would turn it back into "1". An owner that is neither number stays as it is.
    if (owner == QString::number(a))
        owner = QString::number(b);
    else if (owner == QString::number(b))
        owner = QString::number(a);
}

void AccountConfiguration::accountRemoved(int ac)
{
    // Only a tree that belongs to the removed account is renamed, and the loaded pages themselves
    // stay.
    if (m_pages && m_pages->valueOwner == QString::number(ac))
        m_pages->valueOwner = removedAccountOwner;
}

void AccountConfiguration::switchAccountFiles(int ac1, int ac2)
{
    if (ac1 == ac2)
        return;
    if (IImageStore *store = ImageStore())
        store->switchAccountImages(ac1, ac2);
    for (const QString &kind : {componentsKind, layoutsKind, alertsKind}) {
        // The temporary name, such as "components.dqt", lacks the ".ocf" ending, so
        // accountOfCachedFile never takes it for an account's file. A kind that fails is logged
        // and the next is still tried.
        const QString temp = baseState().appDataFolder + kind + QStringLiteral("dqt");
        if (!ExchangePaths(cacheFilePath(kind, ac1), cacheFilePath(kind, ac2), temp))
            Log(QStringLiteral("Kanzo.switchAccountFiles: %1%2 and %1%3 not exchanged")
                    .arg(kind)
                    .arg(ac1)
                    .arg(ac2));
    }
}

void AccountConfiguration::removeAccountFilesFrom(int first)
{
    // One account can own several matching files, and the set makes it be removed once. With first
    // = 2, "layouts.2.ocf" and "ImageInfo.2.dat" both lead to account 2, while "alerts.1.ocf" is
    // left alone.
    QSet<int> accounts;
    for (const QString &name : QDir(baseState().appDataFolder).entryList(QDir::Files)) {
        const std::optional<int> account = accountOfCachedFile(name);
        if (account && *account >= first)
            accounts.insert(*account);
    }
    for (int account : std::as_const(accounts))
        removeAccountFiles(account);
}

void AccountConfiguration::removeAccountFiles(int ac)
{
    for (const QString &kind : {componentsKind, layoutsKind, alertsKind}) {
        // A file that cannot be deleted is only logged, so the other kinds and the pictures are
        // still cleared.
        if (!RemovePath(cacheFilePath(kind, ac)))
            Log(QStringLiteral("Kanzo.removeAccountFiles: %1%2 not deleted").arg(kind).arg(ac));
    }
    // The next account at this index must not show this one's pictures.
    if (IImageStore *store = ImageStore())
        store->ClearImagesOfAccount(ac);
}
