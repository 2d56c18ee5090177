// TKanzo: the settings file's values and the account list.
#include "gateway/TKanzo.h"

#include "core/CompressedFile.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TorvixConnector.h"
#include "core/TorvixSettings.h"

#include <exception>
#include <utility>

const TorvixSettings *TKanzo::account(int index) const
{
    return sharedAccount(index).get();
}

TorvixSettings *TKanzo::account(int index)
{
    return const_cast<TorvixSettings *>(std::as_const(*this).account(index));
}

std::shared_ptr<TorvixSettings> TKanzo::sharedAccount(int index) const
{
    if (index < 0 || index >= int(settings.size()))
        return nullptr;
    return settings[std::size_t(index)];
}

const TorvixSettings *TKanzo::currentAccount() const
{
    return account(accountnr);
}

TorvixSettings *TKanzo::currentAccount()
{
    return account(accountnr);
}

TorvixSettings *TKanzo::addAccount(std::unique_ptr<TorvixSettings> account)
{
    settings.push_back(std::move(account));
    return settings.back().get();
}

int TKanzo::indexOfAccount(const TorvixSettings *account) const
{
    for (int index = 0; account && index < accountCount(); ++index) {
        if (settings[std::size_t(index)].get() == account)
            return index;
    }
    return -1;
}

void TKanzo::exchangeAccounts(int from, int to)
{
    std::swap(settings[std::size_t(from)], settings[std::size_t(to)]);
    AccountConfiguration::switchAccountFiles(from, to);
    // The values the accounts' pages showed last go with their pages, for an offline start,
    // and so do the values the pages on screen report from now on.
    ExchangeAccountStatus(from, to);
    m_configuration.accountsExchanged(from, to);
}

void TKanzo::removeAccount(int index)
{
    // The account moves to the end with its files, so that the files of the accounts
    // after it follow them down one place; the last number's files are then its own.
    int last = index;
    for (; last < int(settings.size()) - 1; ++last)
        exchangeAccounts(last, last + 1);
    ClearAccountStatus(last);
    m_configuration.accountRemoved(last);
    settings.pop_back();
    AccountConfiguration::removeAccountFiles(last);
}

void TKanzo::setLanguage(const QString &code)
{
    Lang = code;
}

void TKanzo::setIntroductionShown(bool shown)
{
    introdone = shown ? 1 : 0;
}

void TKanzo::storeWindowPlacement(int left, int top, int width, int height, int state)
{
    WinLeft = left;
    WinTop = top;
    WinWidth = width;
    WinHeight = height;
    WinState = state;
}

void TKanzo::setWindowOptions(bool snapToSides, bool autoHide, bool fullScreenButtons)
{
    autosnap = snapToSides;
    autohide = autoHide;
    FSButtons = fullScreenButtons;
}

void TKanzo::chooseUiScale(float scale)
{
    GSF = scale;
}

void TKanzo::renameDevice(const QString &name)
{
    if (name == DeviceName)
        return;
    DeviceName = name;
    DeviceNameChanged = true;
}

void TKanzo::setSettingsPin(const SettingsPinGuard &pin)
{
    static_cast<SettingsPinGuard &>(*this) = pin;
}

QString TKanzo::settingsPath() const
{
    return baseState().appDataFolder + settingsFileName;
}

void TKanzo::loadSettings()
{
    m_settingsFileUnread = false;
    try {
        int accountsRead = 0;
        const QString failure = loadSettingsFile(settingsPath(), *this, &accountsRead);
        if (!failure.isEmpty()) {
            log(QStringLiteral("Kanzo.loadSettings: ") + failure);
            ShowMessageText(Translate(QStringLiteral("Warning")),
                            Translate(QStringLiteral("The settings could not be read. The old "
                                                     "file was kept as %1."))
                                .arg(settingsPath() + QStringLiteral(".broken")));
        }
        // The cached files of accounts the settings no longer hold would be shown as a new
        // account's.
        AccountConfiguration::removeAccountFilesFrom(accountsRead);
    } catch (const std::exception &e) {
        // The file is still in its place: saving would replace the user's accounts with what
        // this run knows, and the cached files still belong to them.
        m_settingsFileUnread = true;
        log(QStringLiteral("Kanzo.loadSettings: ") + QString::fromUtf8(e.what()));
        ShowMessageText(Translate(QStringLiteral("Warning")),
                        Translate(QStringLiteral("The settings could not be read. They are not "
                                                 "saved while the program runs, so that %1 "
                                                 "stays as it is."))
                            .arg(settingsPath()));
    }
    // Requests made from now on go to the current account as read; requests already under
    // way keep the record they were made from.
    orvixConnector->setAccount(sharedAccount(accountnr));
    applyUiScaleOf(GSF);
}

void TKanzo::saveSettings()
{
    applyUiScaleOf(GSF);
    if (m_settingsFileUnread) {
        log(QStringLiteral("Kanzo.saveSettings: not saved, the settings file could not be read"));
        return;
    }
    try {
        saveSettingsFile(settingsPath(), *this);
    } catch (const std::exception &e) {
        log(QStringLiteral("Kanzo.saveSettings: ") + QString::fromUtf8(e.what()));
        tellSettingsUnsaved();
    }
}

void TKanzo::checkSettingsCanBeSaved()
{
    // Changes made in this run would be lost at its end without a word.
    if (!m_settingsFileUnread && !CanReplaceFile(settingsPath()))
        tellSettingsUnsaved();
}

void TKanzo::tellSettingsUnsaved()
{
    if (m_toldSettingsUnsaved)
        return;
    m_toldSettingsUnsaved = true;
    ShowMessageText(Translate(QStringLiteral("Warning")),
                    Translate(QStringLiteral("The settings could not be saved to %1. Changes are "
                                             "lost when orvix ends."))
                        .arg(settingsPath()));
}
