/*
 * Checks what the account requests send and what a late result may change. Requests are found in
 * sent in the order they were made, with routes and direct hosts noted beside them, and body gives
 * the text of one. The last two tests hold a step open, a question to the user or a fetch on a
 * worker, change the account meanwhile and then let the step end.
 */
#include "gateway/AccountRequests.h"

#include "core/DeviceIdentity.h"
#include "core/DialogHooks.h"
#include "core/GatewayCertificate.h"
#include "core/OrvixBase.h"
#include "core/TorvixSettings.h"
#include "gateway/KanzoRequestsFixture.h"
#include "gateway/SettingsFile.h"
#include "gateway/TKanzo.h"
#include "model/ThemeChoice.h"
#include "support/WaitUntil.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class AccountRequestsTest : public KanzoRequestsFixture
{
};

TEST_F(AccountRequestsTest, RegistrationGoesOnEachRouteOnItsOwn)
{
    kanzo.renameDevice("Desk");
    kanzo.setLanguage("nl");
    kanzo.accounts().SetDeviceToken();
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_EQ(kanzo.routes, (QList<int>{1, 2}));
    // Each arg call fills the lowest marker left, so the order of the calls has to follow the
    // numbers in the query.
    const QString expected =
        QStringLiteral("\r\n/iphone/setDeviceToken.php\r\nName=Desk&Lang=nl&Token=%1"
                       "&DeviceType=4&pid=3&ds=%2&dsc=%3&dm=0&ovrn=1\r\n\r\n")
            .arg(GetDeviceUUID())
            .arg(getDesign())
            .arg(getDesignScheme());
    for (int i : {0, 1}) {
        EXPECT_EQ(kanzo.sent[i]->postcom, "/iphone/proxygeturlP");
        EXPECT_EQ(kanzo.sent[i]->toDo, 14);
        EXPECT_EQ(kanzo.sent[i]->postver, 3);
        EXPECT_EQ(body(i), expected);
        EXPECT_EQ(kanzo.sent[i]->relatedRequest, nullptr);
    }
}

TEST_F(AccountRequestsTest, RegistrationEscapesTheDeviceName)
{
    // The name is the user's own text inside a query string.
    kanzo.renameDevice(QStringLiteral("Jan's desk & co=1/#2 \u00e9 %4"));
    // The percent sign is escaped too, so %4 becomes %254, and the accented letter becomes its two
    // UTF-8 bytes, C3 and A9. Only the start is compared; the test above covers the rest of the
    // body.
    kanzo.accounts().SetDeviceToken();
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_TRUE(body(0).startsWith(
        "\r\n/iphone/"
        "setDeviceToken.php\r\nName=Jan%27s%20desk%20%26%20co%3D1%2F%232%20%C3%A9%20%254&Lang=en&"))
        << body(0).toStdString();
}

TEST_F(AccountRequestsTest, AccountCheckGoesToTheTypedHost)
{
    kanzo.accounts().noteCertificateLoad(5);
    // Spaces around the port are dropped, and a host without a port gets 2199. A port that is not
    // a number and a line break in the user name are refused with nothing sent: the body holds one
    // key=value per line, so the break would add an md5 line.
    EXPECT_TRUE(
        kanzo.accounts().checkAccountSettings("me", "pw", "key", "gw: 2200 ", true, nullptr, 9));
    EXPECT_TRUE(kanzo.accounts().checkAccountSettings("me", "pw", "key", "gw", false, nullptr, 1));
    EXPECT_FALSE(
        kanzo.accounts().checkAccountSettings("me", "pw", "key", "gw:22x", false, nullptr, 1));
    EXPECT_FALSE(
        kanzo.accounts().checkAccountSettings("me\nmd5=x", "pw", "key", "gw", false, nullptr, 1));
    EXPECT_EQ(kanzo.accounts().lastCertificateLoad(), 0);
    EXPECT_EQ(kanzo.direct, (QStringList{"gw:2200", "gw:2199"}));
    ASSERT_EQ(kanzo.sent.size(), 2);
    EXPECT_EQ(kanzo.sent[0]->postcom, "/iphone/serialget");
    EXPECT_EQ(kanzo.sent[0]->toDo, 12);
    EXPECT_EQ(kanzo.sent[0]->postver, 3);
    EXPECT_EQ(kanzo.sent[0]->tag, 9);
    EXPECT_EQ(body(0), "username=me\r\npassword=pw\r\nsk=key\r\nversion=3\r\n\r\n");
    EXPECT_EQ(kanzo.pendingRequestCount(), 2);
}

TEST_F(AccountRequestsTest, AValidationCodeGoesOnlyToTheAccountItWasAskedFor)
{
    QStringList shown;
    dialogHooks().messagePopup = [&](const QString &, const QString &text) { shown << text; };
    kanzo.currentAccount()->MVC = 4711;
    kanzo.accounts().noteCertificateLoad(msecsSince1899(QDateTime::currentDateTime()) - 300000);
    DialogHooks::Answered answer;
    qint32 asked = 0;
    // Keeps the callback instead of answering, so the question stays open while the accounts
    // change below.
    dialogHooks().askCode = [&](const QString &, const QString &, qint32 code,
                                DialogHooks::Answered answered) {
        asked = code;
        answer = std::move(answered);
    };
    kanzo.accounts().getDeviceAppCert();
    ASSERT_TRUE(answer);
    // The account is removed while the user looks for the code.
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    kanzo.removeAccount(0);
    // The answer is true only if the hook was handed the MVC set above, so this is the case of a
    // correct code arriving too late.
    answer(asked == 4711);
    EXPECT_EQ(kanzo.currentAccount()->manMVC, -1);
    EXPECT_TRUE(shown.isEmpty());
}

// A certificate failure with no stored fingerprint asks the web service for it on a worker;
// meanwhile the user confirms the validation code and the gateway's certificate is pinned. A
// fetch that finds nothing (here: no service) must not put the empty copy back over the pin.
TEST_F(AccountRequestsTest, AFetchThatFindsNoFingerprintKeepsAPinAdoptedMeanwhile)
{
    const QString pin = QString(64, QLatin1Char('c'));
    const QString settingsFile = baseState().appDataFolder + settingsFileName;
    kanzo.accounts().getDeviceAppCert();
    CertificateCheck confirmed;
    confirmed.gatewayCertificate = true;
    confirmed.hex = pin;
    confirmed.adoptFingerprint = true;
    kanzo.accounts().applyCertificateCheck(kanzo.currentAccount(), confirmed);
    ASSERT_EQ(kanzo.currentAccount()->appcert(), pin);
    // The fetch's end saves the settings again.
    ASSERT_TRUE(QFile::remove(settingsFile));
    // The file's return is the signal that the fetch is over: one left from the adoption would end
    // the wait at once, before the fetch had its chance to overwrite the pin.
    ASSERT_TRUE(orvixtest::waitUntil([&] { return QFile::exists(settingsFile); }));
    EXPECT_EQ(kanzo.currentAccount()->appcert(), pin);
}

} // namespace
