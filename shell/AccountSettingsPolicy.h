#pragma once

#include "core/TorvixSettings.h"

#include <QList>
#include <QString>
#include <QStringList>

struct FoundGateway;

// The decisions of the account settings dialog, apart from its widgets.

// Asked before edits that were not applied are let go.
extern const QString unappliedEditsQuestion;

// An account's host as shown and typed: the host alone on the gateway port
// (2199), else host, ":" and the port.
QString hostForm(const QString &host, int port);

struct HostAndPort
{
    QString host;
    int port = TorvixSettings::defaultPort;
    bool operator==(const HostAndPort &) const = default;
};
// A typed host text split at its first ":": the host before it and the decimal
// port after it. Without a colon the port is 2199; a port that is not a number
// (or nothing after the colon) keeps formerPort.
HostAndPort hostFromText(const QString &text, int formerPort);

// The row of an account in the account list: its name, else "user - local host".
QString accountRowText(const TorvixSettings &account);
// The row right after Apply: its name, else "remote host - user".
QString appliedRowText(const TorvixSettings &account);

// The six account edits and the relay box, as typed.
struct AccountEdit
{
    QString accountName;
    QString username;
    QString password;
    QString localHost;  // host form
    QString remoteHost; // host form
    QString sharedKey;
    bool useOCS = false;
};

// Why an edit cannot be applied; the untranslated message, empty when it can.
QString accountEditRefusal(const AccountEdit &edit, const TorvixSettings &account);
// Writes an edit that passed the check into the account.
void applyAccountEdit(const AccountEdit &edit, TorvixSettings &account);
// Whether the edit differs from the account as shown.
bool accountEditDiffers(const AccountEdit &edit, const TorvixSettings &account);
// Whether the edit leads the account to another gateway or user (a host or the user name),
// whose values the ones kept for the account's pages are not.
bool accountEditLeadsElsewhere(const AccountEdit &edit, const TorvixSettings &account);

// A new account ("New account" translated), with the gateway LAN discovery found
// filling its empty host fields when there is one.
std::unique_ptr<TorvixSettings> newAccount(const FoundGateway *found);
// Fills only the empty host fields of a new account from the discovered gateway:
// its address as local host, its name as remote host, its port for both (2199
// when it named none). True when a field was filled.
bool fillFromDiscovery(TorvixSettings &account, const FoundGateway &found);

// The gateway's profile list: lines of a decimal id, one space and the name; the
// last line may lack its line feed. Lines that do not read are skipped and
// named in skipped, so that the caller can log them.
struct ProfileList
{
    QList<TorvixProfileItem> profiles;
    QStringList skipped;
};
ProfileList parseProfileList(const QString &text);

// The row of the profile list to select: the one whose id is chosen, else 0.
int profileRow(const QList<TorvixProfileItem> &profiles, int chosen);

// How the settings dialog ended, against the state at its opening.
struct SettingsDialogEnd
{
    bool ok = false;              // OK or Load profile; else Cancel (or the program quits)
    bool otherAccount = false;    // the account chosen is not the one shown at the opening
    bool userChanged = false;     // that account's user name was changed (Apply)
    bool accountsRemoved = false; // accounts were deleted
    bool accountsAdded = false;   // accounts were added (and kept: OK)
    bool languageChanged = false; // a language other than the opening's was kept (OK)
    // The account to show: the chosen one after OK, the one of the opening (wherever it
    // moved) after Cancel.
    int accountToShow = -1;
};

// What the main window shows after the dialog.
enum class SettingsDoneStep {
    StayAsShown,   // the pages shown stay: the account's (put back as current) or the demo's
    ShowDemoAgain, // the running demo stays, shown again in the language chosen
    LoadAccount,   // the account to show is loaded from its files (a running demo ends)
};
// Another account, another user or an added or deleted account loads the account anew; a
// running demo stays unless another account was chosen with OK.
SettingsDoneStep settingsDoneStep(const SettingsDialogEnd &end, bool demoRuns);
