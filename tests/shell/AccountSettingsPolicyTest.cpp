// The decisions of the account settings dialog and its account check, as tables.
#include "shell/AccountSettingsPolicy.h"
#include "core/OrvixBase.h"
#include "shell/AccountCheckRound.h"
#include "shell/TPINPopupForm.h"

#include <gtest/gtest.h>
#include <map>

namespace {

TEST(AccountSettingsPolicyTest, HostTexts)
{
    // Port 2199 is left out of the text, which matches hostFromText: a host typed without a port
    // gets 2199.
    EXPECT_EQ(hostForm("gw", 2199), "gw");
    EXPECT_EQ(hostForm("gw", 2200), "gw:2200");
    struct Case
    {
        const char *typed;
        int former;
        HostAndPort expected;
    };
    const Case cases[] = {
        {"192.168.1.10", 2250, {"192.168.1.10", 2199}},
        {"192.168.1.10:2200", 2250, {"192.168.1.10", 2200}},
        {"192.168.1.10:", 2250, {"192.168.1.10", 2250}},
        {"192.168.1.10:x1", 2250, {"192.168.1.10", 2250}},
        {"host:1:2", 2250, {"host", 2250}},
        {"", 2250, {"", 2199}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(hostFromText(QString::fromLatin1(c.typed), c.former), c.expected);
    }
}

TEST(AccountSettingsPolicyTest, RowTexts)
{
    // While Accountname is empty the two row texts are put together from user and host, in
    // opposite order and from different hosts: local for one, remote for the other. A name
    // replaces both texts.
    TorvixSettings account;
    account.Username = "anna";
    account.LocalHost = "10.0.0.2";
    account.RemoteHost = "home.example";
    EXPECT_EQ(accountRowText(account), "anna - 10.0.0.2");
    EXPECT_EQ(appliedRowText(account), "home.example - anna");
    account.Accountname = "Home";
    EXPECT_EQ(accountRowText(account), "Home");
    EXPECT_EQ(appliedRowText(account), "Home");
}

// What the main window shows after the dialog: a running demo stays unless OK chose another
// account (or the list changed under it); Cancel never ends it.
TEST(AccountSettingsPolicyTest, WhatShowsAfterTheDialog)
{
    using Step = SettingsDoneStep;
    struct Case
    {
        const char *name;
        SettingsDialogEnd end;
        bool demo;
        Step expected;
    };
    SettingsDialogEnd ok;
    ok.ok = true;
    // The end is taken by value, so each row sets one flag on a copy and ok and cancel stay as
    // they are for the next rows.
    const auto with = [](SettingsDialogEnd end, bool SettingsDialogEnd::*field) {
        end.*field = true;
        return end;
    };
    const SettingsDialogEnd cancel;
    // A language change alone leaves an account as shown, but a demo has to be shown again. After
    // Cancel an addition is dropped and changes nothing, while a deletion still loads the account,
    // unless a demo is running.
    const Case cases[] = {
        {"OK, nothing changed", ok, false, Step::StayAsShown},
        {"OK, another account", with(ok, &SettingsDialogEnd::otherAccount), false,
         Step::LoadAccount},
        {"OK, another user", with(ok, &SettingsDialogEnd::userChanged), false, Step::LoadAccount},
        {"OK, an account added", with(ok, &SettingsDialogEnd::accountsAdded), false,
         Step::LoadAccount},
        {"OK, an account deleted", with(ok, &SettingsDialogEnd::accountsRemoved), false,
         Step::LoadAccount},
        {"OK, another language", with(ok, &SettingsDialogEnd::languageChanged), false,
         Step::StayAsShown},
        {"OK in a demo", ok, true, Step::StayAsShown},
        {"OK in a demo, another language", with(ok, &SettingsDialogEnd::languageChanged), true,
         Step::ShowDemoAgain},
        {"OK in a demo, another account", with(ok, &SettingsDialogEnd::otherAccount), true,
         Step::LoadAccount},
        {"Cancel", cancel, false, Step::StayAsShown},
        {"Cancel after looking at another account", with(cancel, &SettingsDialogEnd::otherAccount),
         false, Step::StayAsShown},
        {"Cancel after an addition (dropped)", with(cancel, &SettingsDialogEnd::accountsAdded),
         false, Step::StayAsShown},
        {"Cancel after a deletion", with(cancel, &SettingsDialogEnd::accountsRemoved), false,
         Step::LoadAccount},
        {"Cancel in a demo after a deletion", with(cancel, &SettingsDialogEnd::accountsRemoved),
         true, Step::StayAsShown},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(settingsDoneStep(c.end, c.demo), c.expected);
    }
}

TEST(AccountSettingsPolicyTest, RefusedEditsLeaveTheAccountAlone)
{
    TorvixSettings account;
    struct Case
    {
        const char *password;
        const char *remote;
        bool relay;
        const char *refusal;
    };
    // An empty refusal means the edit is accepted. Five characters are too short for a password,
    // six are enough. The remote host may be empty unless the relay is on, and ":2200" counts as
    // empty then, since nothing stands before its colon.
    const Case cases[] = {
        {"12345", "gw", false, "Password too short."},
        {"123456", "", false, ""},
        {"123456", "", true, "For OCS the remote host needs to be set."},
        {"123456", ":2200", true, "For OCS the remote host needs to be set."},
        {"123456", "gw:2200", true, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password + std::string(" ") + c.remote);
        AccountEdit edit{"Home", "u", c.password, "10.0.0.2", c.remote, "k", c.relay};
        EXPECT_EQ(accountEditRefusal(edit, account), QString::fromLatin1(c.refusal));
    }
    // The local text carries a port and the remote one does not, so applying gives 2300 and 2199.
    // That the same edit no longer differs afterwards shows that the typed texts and the stored
    // host and port pairs are compared by meaning.
    AccountEdit edit{"Home", "u", "123456", "10.0.0.2:2300", "gw", "k", true};
    EXPECT_TRUE(accountEditDiffers(edit, account));
    applyAccountEdit(edit, account);
    EXPECT_FALSE(accountEditDiffers(edit, account));
    EXPECT_EQ(account.LocalPort, 2300);
    EXPECT_EQ(account.RemotePort, 2199);
    EXPECT_TRUE(account.useOCS);
}

// The values kept for an account's pages are dropped only when an edit leads it to another
// gateway or user.
TEST(AccountSettingsPolicyTest, OnlyAnotherHostOrUserLeadsElsewhere)
{
    // The account is first brought in line with this edit, so that the row "nothing" starts from
    // no difference and each other row differs in one field only.
    const AccountEdit same{"Home", "u", "123456", "10.0.0.2", "gw", "k", false};
    TorvixSettings account;
    applyAccountEdit(same, account);
    struct Case
    {
        const char *name;
        // The lambdas capture nothing and so convert to plain function pointers, which lets the
        // table hold one change per row.
        void (*change)(AccountEdit &edit);
        bool elsewhere;
    } cases[] = {
        {"nothing", [](AccountEdit &) {}, false},
        {"name", [](AccountEdit &e) { e.accountName = "Barn"; }, false},
        {"password", [](AccountEdit &e) { e.password = "654321"; }, false},
        {"key", [](AccountEdit &e) { e.sharedKey = "k2"; }, false},
        {"relay", [](AccountEdit &e) { e.useOCS = true; }, false},
        {"user", [](AccountEdit &e) { e.username = "ann"; }, true},
        {"local host", [](AccountEdit &e) { e.localHost = "10.0.0.3"; }, true},
        {"local port", [](AccountEdit &e) { e.localHost = "10.0.0.2:2300"; }, true},
        {"remote host", [](AccountEdit &e) { e.remoteHost = "gw2"; }, true},
    };
    for (const Case &c : cases) {
        AccountEdit edit = same;
        c.change(edit);
        EXPECT_EQ(accountEditLeadsElsewhere(edit, account), c.elsewhere) << c.name;
    }
}

TEST(AccountSettingsPolicyTest, DiscoveryFillsOnlyEmptyHostFields)
{
    const FoundGateway found{"Attic", "192.168.1.40", 2250};
    auto fresh = newAccount(&found);
    EXPECT_EQ(fresh->LocalHost, "192.168.1.40");
    EXPECT_EQ(fresh->RemoteHost, "Attic");
    EXPECT_EQ(fresh->LocalPort, 2250);
    EXPECT_EQ(fresh->RemotePort, 2250);

    // A host the user typed keeps its own port: LocalPort stays 2199 and does not become the 2250
    // found. Only the empty remote host is filled, after which a second call finds both hosts set
    // and returns false.
    TorvixSettings typed;
    typed.LocalHost = "10.0.0.2";
    EXPECT_TRUE(fillFromDiscovery(typed, found));
    EXPECT_EQ(typed.LocalHost, "10.0.0.2");
    EXPECT_EQ(typed.LocalPort, 2199);
    EXPECT_EQ(typed.RemoteHost, "Attic");
    EXPECT_FALSE(fillFromDiscovery(typed, found)) << "nothing left to fill";
    EXPECT_EQ(newAccount(nullptr)->LocalHost, "");
}

TEST(AccountSettingsPolicyTest, ProfileListReplies)
{
    // The reply mixes line feeds, a carriage return with line feed, an empty line and an unended
    // last line. "x Attic" is skipped because it does not start with a number, and the empty line
    // counts neither as a profile nor as skipped.
    const ProfileList list =
        parseProfileList("1 Ground floor\n2 Upper floor\r\nx Attic\n\n7 Garden");
    ASSERT_EQ(list.profiles.size(), 3);
    EXPECT_EQ(list.profiles[1].Name, "Upper floor");
    EXPECT_EQ(list.profiles[2].Id, 7) << "the last line needs no line feed";
    EXPECT_EQ(list.skipped, QStringList{"x Attic"});
    EXPECT_EQ(profileRow(list.profiles, 7), 2);
    // An id that is not in the list falls back to row 0, so the dialog still has a row to select.
    EXPECT_EQ(profileRow(list.profiles, 99), 0);
    EXPECT_TRUE(parseProfileList("").profiles.isEmpty());
}

struct CheckCase
{
    const char *name;
    // The second number is a route, swapped for the tag last handed out for it before the round
    // sees it. Code -1 is no result: it makes the test send that route again.
    std::vector<std::pair<int, int>> results; // code, tag
    bool pinned;
    // One step for each result in order; an entry with code -1 adds none.
    std::vector<AccountCheckRound::Step> steps;
    const char *credentials, *local, *remote;
    bool busy;
    int endAfterMs; // after the last result
};

TEST(AccountCheckRoundTest, Results)
{
    using Step = AccountCheckRound::Step;
    constexpr int L = AccountCheckRound::localTag;
    constexpr int R = AccountCheckRound::remoteTag;
    // A 401 still shows that the host was reached, so the host lines pass and only the credentials
    // fail. In the pinned case the first 88 asks for a retry and the 0 after it is ignored; once
    // the route is sent again, the second 88 is recorded as a failure. A single result leaves the
    // round busy, because the other route has not reported yet.
    const CheckCase cases[] = {
        {"local succeeds",
         {{200, L}},
         true,
         {Step::Recorded},
         "Check passed",
         "Check passed",
         "",
         true,
         2000},
        {"local succeeds, remote fails",
         {{200, L}, {0, R}},
         true,
         {Step::Recorded, Step::Recorded},
         "Check passed",
         "Check passed",
         "Failed",
         false,
         0},
        {"both refuse the credentials",
         {{401, L}, {401, R}},
         true,
         {Step::Recorded, Step::Recorded},
         "Failed",
         "Check passed",
         "Check passed",
         false,
         4000},
        {"pinned certificate rejected: one retry, then failed",
         {{88, L}, {0, L}, {-1, L}, {88, L}, {500, R}},
         true,
         {Step::Retry, Step::Ignore, Step::Recorded, Step::Recorded},
         "",
         "Failed",
         "Failed",
         false,
         4000},
        {"unknown certificate: the code is asked, the check held until it goes again",
         {{88, R}, {0, R}},
         false,
         {Step::AskCode, Step::Ignore},
         "",
         "",
         "",
         true,
         0},
        {"other tags pass by", {{200, 5}}, true, {Step::Ignore}, "", "", "", true, 0},
        {"a report of an earlier send passes by",
         {{200, L + 100000}},
         true,
         {Step::Ignore},
         "",
         "",
         "",
         true,
         0},
    };
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        AccountCheckRound round;
        // Both routes are sent before any result comes in, so a round with one report still waits
        // for the other.
        std::map<int, int> sent{{L, round.sendTag(L)}, {R, round.sendTag(R)}};
        std::vector<Step> steps;
        // A route that was sent is replaced by its latest tag. Numbers that were never sent, such
        // as 5 or localTag + 100000, go in unchanged, and the round has to ignore them.
        for (const auto &[code, route] : c.results) {
            if (code == -1)
                sent[route] = round.sendTag(route); // the dialog sends the check again
            else
                steps.push_back(
                    round.take(code, sent.count(route) ? sent[route] : route, c.pinned));
        }
        EXPECT_EQ(steps, c.steps);
        EXPECT_EQ(round.lines().credentials, c.credentials);
        EXPECT_EQ(round.lines().localHost, c.local);
        EXPECT_EQ(round.lines().remoteHost, c.remote);
        EXPECT_EQ(round.lines().busy, c.busy);
        EXPECT_EQ(round.endAfterMs(), c.endAfterMs);
    }
}

TEST(AccountCheckRoundTest, RelayAdvice)
{
    // The advice is asked for a round in which the local host passed and the remote one failed.
    // Each tag is fetched right before its result is given, as take ignores tags it does not know.
    AccountCheckRound remoteFailed;
    remoteFailed.take(200, remoteFailed.sendTag(AccountCheckRound::localTag), true);
    remoteFailed.take(0, remoteFailed.sendTag(AccountCheckRound::remoteTag), true);
    // Builds an answer that did arrive: done and success are both set. The unanswered one below is
    // done without success.
    const auto info = [](bool us, bool ds, bool de, int version) {
        TOCSRect rect;
        rect.ocsinfoUS = us;
        rect.ocsinfoDS = ds;
        rect.ocsinfoDE = de;
        rect.ocsinfoDV = version;
        rect.ocsinfosuccess = true;
        rect.ocsinfodone = true;
        return rect;
    };
    struct Case
    {
        const char *name;
        TOCSRect info;
        bool useOCS;
        bool loadProfiles;
        RelayAdvice expected;
    };
    TOCSRect unanswered;
    unanswered.ocsinfodone = true;
    // The flags fall away one at a time, from the device's connection to its subscription to any
    // subscription. The old firmware row and the one after it differ only in the version, so the
    // limit lies between 2003108 and 2003109. Without an answer only loadProfiles decides.
    const Case cases[] = {
        {"ready, flag off", info(true, true, true, 2004000), false, false,
         RelayAdvice::EnableAndRecheck},
        {"old firmware", info(true, true, false, 2003108), true, false,
         RelayAdvice::FirmwareTooOld},
        {"device not connected", info(true, true, false, 2003109), true, false,
         RelayAdvice::AskToAlertDevice},
        {"not for this device", info(true, false, false, 2003109), true, false,
         RelayAdvice::NoSubscriptionForDevice},
        {"no subscription", info(false, false, false, 2003109), true, false,
         RelayAdvice::NoSubscription},
        {"no answer: profiles", unanswered, true, true, RelayAdvice::LoadProfiles},
        {"no answer, same user", unanswered, true, false, RelayAdvice::None},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(relayAdvice(c.info, c.useOCS, remoteFailed, c.loadProfiles), c.expected);
    }
}

TEST(PinPadPlacementTest, AThirdDownTheOwner)
{
    // Centred across and a third of the free height down: (600 - 233) / 2 = 183.5, rounded up to
    // 184, and (900 - 414) / 3 = 162. An owner of the pad's own size leaves no free space, so the
    // pad lands on the owner's corner.
    EXPECT_EQ(pinPadPosition(QRect(0, 0, 600, 900), QSize(233, 414)), QPoint(184, 162));
    EXPECT_EQ(pinPadPosition(QRect(10, 20, 233, 414), QSize(233, 414)), QPoint(10, 20));
}

} // namespace
