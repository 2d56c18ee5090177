#pragma once

#include <QString>
#include <memory>

struct FrameRecord;
struct ParsedProfile;
class TorvixAlerts;
class TorvixPageComponent;

// The configuration the pages show: the page tree, the frame records and the alert
// definitions of the current account, replaced as a whole by a new profile configuration or
// by the account's cache files. Each account keeps its own cache files in the application
// data folder, numbered by its place in the account list. Main thread only.
class AccountConfiguration
{
public:
    AccountConfiguration();
    ~AccountConfiguration();

    // nullptr while none is loaded (or the cached one was damaged).
    TorvixPageComponent *pageTree() const { return m_pages.get(); }
    const FrameRecord *startFrame() const { return m_frames.get(); }
    TorvixAlerts *alerts() const { return m_alerts.get(); }

    // Replaces the configuration with account's cache files: empty trees without them, no
    // page tree, no alerts and an empty frame when the page or frame file is damaged (the log
    // says why), and no alerts when the alert file is. valueOwner names whose values the page
    // tree keeps.
    void loadCacheFiles(int account, const QString &valueOwner);
    // Takes the trees of a complete profile configuration, which must have been made ready
    // (finishProfileTree).
    void take(ParsedProfile &profile);
    // Writes the configuration to account's cache files; each is replaced atomically, so
    // one that cannot be written keeps the old one.
    void writeCacheFiles(int account) const;

    // The page tree keeps its values under the number of the account it belongs to: when
    // accounts a and b exchange places, the number follows its account.
    void accountsExchanged(int a, int b);
    // The account at that number is gone: the values its page tree still reports are kept
    // under no account (they never reach the value cache file, nor another account).
    void accountRemoved(int ac);

    // The cache files and pictures of accounts ac1 and ac2 exchange places, when the
    // accounts do.
    static void switchAccountFiles(int ac1, int ac2);
    // Deletes the cache files and pictures of account ac, so that an account that takes its
    // place later starts empty.
    static void removeAccountFiles(int ac);
    // removeAccountFiles for every account index from first on that has files.
    static void removeAccountFilesFrom(int first);

private:
    static QString cacheFilePath(const QString &kind, int account);

    std::unique_ptr<TorvixPageComponent> m_pages;
    std::unique_ptr<FrameRecord> m_frames;
    std::unique_ptr<TorvixAlerts> m_alerts;
};
