/*
 * Holds the rules of the account settings dialog as plain functions over values. Hosts travel as
 * one text: hostForm() joins host and port for showing, hostFromText() splits them again, and the
 * comparisons work on the joined form. An edit is meant to pass accountEditRefusal() before
 * applyAccountEdit(), which checks nothing itself. The rest fills new accounts from a discovered
 * gateway, reads the profile list and picks what is shown after the dialog closes.
 */
#include "shell/AccountSettingsPolicy.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"

namespace {

constexpr int shortestPassword = 6;

} // namespace

const QString unappliedEditsQuestion =
    QStringLiteral("Settings have changed, are you sure to continue without applying these "
                   "changed?");

QString hostForm(const QString &host, int port)
{
    if (port == TorvixSettings::defaultPort)
        return host;
    return host + QLatin1Char(':') + QString::number(port);
}

HostAndPort hostFromText(const QString &text, int formerPort)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0)
        return {text, TorvixSettings::defaultPort};
    bool ok = false;
    // "box:80" gives port 80; for "box:" the empty rest does not convert, ok is false and
    // formerPort is kept.
    const int port = text.mid(colon + 1).toInt(&ok);
    return {text.left(colon), ok ? port : formerPort};
}

QString accountRowText(const TorvixSettings &account)
{
    if (!account.Accountname.isEmpty())
        return account.Accountname;
    return account.Username + QStringLiteral(" - ") + account.LocalHost;
}

QString appliedRowText(const TorvixSettings &account)
{
    if (!account.Accountname.isEmpty())
        return account.Accountname;
    return account.RemoteHost + QStringLiteral(" - ") + account.Username;
}

// The first reason found is returned, so a short password hides a missing remote host.
QString accountEditRefusal(const AccountEdit &edit, const TorvixSettings &account)
{
    if (edit.password.size() < shortestPassword)
        return QStringLiteral("Password too short.");
    // The split matters here: ":80" is not an empty text, yet it names no host and is refused.
    if (edit.useOCS && hostFromText(edit.remoteHost, account.RemotePort).host.isEmpty())
        return QStringLiteral("For OCS the remote host needs to be set.");
    return {};
}

void applyAccountEdit(const AccountEdit &edit, TorvixSettings &account)
{
    account.Accountname = edit.accountName;
    account.Username = edit.username;
    account.Password = edit.password;
    account.SharedKey = edit.sharedKey;
    account.useOCS = edit.useOCS;
    // The account's present port is the fallback, so it has to be read before LocalPort is
    // overwritten; the remote pair below works the same way.
    const HostAndPort local = hostFromText(edit.localHost, account.LocalPort);
    account.LocalHost = local.host;
    account.LocalPort = local.port;
    const HostAndPort remote = hostFromText(edit.remoteHost, account.RemotePort);
    account.RemoteHost = remote.host;
    account.RemotePort = remote.port;
}

bool accountEditDiffers(const AccountEdit &edit, const TorvixSettings &account)
{
    return edit.accountName != account.Accountname || edit.username != account.Username ||
           edit.password != account.Password || edit.sharedKey != account.SharedKey ||
           edit.localHost != hostForm(account.LocalHost, account.LocalPort) ||
           edit.remoteHost != hostForm(account.RemoteHost, account.RemotePort);
}

// A changed port alone counts, as hostForm() makes it part of the text. A new password, shared key
// or account name does not.
bool accountEditLeadsElsewhere(const AccountEdit &edit, const TorvixSettings &account)
{
    return edit.username != account.Username ||
           edit.localHost != hostForm(account.LocalHost, account.LocalPort) ||
           edit.remoteHost != hostForm(account.RemoteHost, account.RemotePort);
}

std::unique_ptr<TorvixSettings> newAccount(const FoundGateway *found)
{
    auto account = std::make_unique<TorvixSettings>();
    account->Accountname = Translate(QStringLiteral("New account"));
    if (found)
        fillFromDiscovery(*account, *found);
    return account;
}

bool fillFromDiscovery(TorvixSettings &account, const FoundGateway &found)
{
    // A port of 0 or less counts as not named.
    const int port = found.port > 0 ? found.port : TorvixSettings::defaultPort;
    bool filled = false;
    // Each host is judged on its own, and its port is set only along with it, so a host already
    // entered keeps its port.
    if (account.LocalHost.isEmpty() && !found.address.isEmpty()) {
        account.LocalHost = found.address;
        account.LocalPort = port;
        filled = true;
    }
    if (account.RemoteHost.isEmpty() && !found.name.isEmpty()) {
        account.RemoteHost = found.name;
        account.RemotePort = port;
        filled = true;
    }
    return filled;
}

ProfileList parseProfileList(const QString &text)
{
    ProfileList list;
    for (const QString &line : text.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // Lines may end in CR LF; the CR would otherwise become part of the name.
        const QString trimmed = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
        const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
        bool ok = false;
        const int id = trimmed.left(space).toInt(&ok);
        // Without a space, left(-1) returns the whole line, so "12" alone converts; the test on
        // space is what rejects it.
        if (!ok || space < 0) {
            if (!trimmed.isEmpty())
                list.skipped << trimmed;
            continue;
        }
        // Only the first space separates: "7 Living room" gives id 7 and the name "Living room".
        list.profiles.append(TorvixProfileItem{id, trimmed.mid(space + 1)});
    }
    return list;
}

int profileRow(const QList<TorvixProfileItem> &profiles, int chosen)
{
    for (qsizetype i = 0; i < profiles.size(); ++i) {
        if (profiles.at(i).Id == chosen)
            return int(i);
    }
    // Also the answer for an empty list, where row 0 does not exist.
    return 0;
}

SettingsDoneStep settingsDoneStep(const SettingsDialogEnd &end, bool demoRuns)
{
    // Deletions count even after Cancel, additions only after OK.
    const bool accountsChanged = end.accountsRemoved || (end.ok && end.accountsAdded);
    if (end.ok && (end.otherAccount || end.userChanged || accountsChanged))
        return SettingsDoneStep::LoadAccount;
    // Past the test above, accountsChanged can be true only for deletions followed by Cancel; a
    // running demo stays even then, while without a demo the account is loaded again.
    if (demoRuns)
        return end.ok && end.languageChanged ? SettingsDoneStep::ShowDemoAgain
                                             : SettingsDoneStep::StayAsShown;
    // The numbers of the accounts moved under the pages: they come again from the files.
    return accountsChanged ? SettingsDoneStep::LoadAccount : SettingsDoneStep::StayAsShown;
}
