// What an account or demo left still owes reaches no one once another is shown.
#include "core/DialogHooks.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "gateway/IImageStore.h"
#include "gateway/TKanzo.h"
#include "model/ImageIndex.h"
#include "support/gateway/RecordingKanzo.h"
#include "support/model/RecordingTargets.h"

#include <functional>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// Records the calls and loads nothing; an id in stored means that a picture got through to the
// store.
class ImageStoreProbe : public IImageStore
{
public:
    void processImageArray(const QList<TImageInfo> &) override {}
    void tryLoadNextImage() override { ++nextAsked; }
    void parseData(int id, const QByteArray &) override { stored << id; }
    void accountTurnEnded() override { ++turnsEnded; }
    void ClearImagesOfAccount(int) override {}
    void switchAccountImages(int, int) override {}
    QList<int> stored;
    int nextAsked = 0;
    int turnsEnded = 0;
};

// Everything an answer could reach: the controller's announcements, the warnings and the
// askers.
struct Reached
{
    QStringList events;
    RecordingValueTarget value;
    QObject asker;
};

struct OwedRequest
{
    // Becomes the end of the test's name, so it may hold only letters, digits and underscores and
    // must differ from the others in the table.
    const char *name;
    std::function<void(TKanzo &kanzo, Reached &reached)> ask;
    int status; // of the answer; 0: the request fails
    QString text;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// OwedRequest; otherwise a failure would show the raw bytes of the entry.
void PrintTo(const OwedRequest &owed, std::ostream *out)
{
    *out << owed.name;
}

// Takes one table entry through the same steps: ask under the first account, leave it, then let
// the answer arrive. Whatever still gets through is noted in reached or store, which have to stay
// empty.
class AccountTurnTest : public ::testing::TestWithParam<OwedRequest>
{
protected:
    void SetUp() override
    {
        // The MD5 values tell the accounts apart: expectNothingReached looks for beef on the
        // second, to see that no answer changed it.
        for (const char *md5 : {"cafe", "beef"}) {
            auto account = std::make_unique<TorvixSettings>();
            account->MD5 = QLatin1String(md5);
            account->Username = QStringLiteral("u");
            account->Password = QStringLiteral("secret1");
            kanzo.addAccount(std::move(account));
        }
        setImageStore(&store);
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            reached.events << QStringLiteral("warning ") + text;
        };
        // The inner lambda keeps just the pointer, so event has to outlive the connections, as the
        // string literals below do.
        const auto note = [this](const char *event) {
            return [this, event] { reached.events << QLatin1String(event); };
        };
        QObject::connect(&kanzo, &TKanzo::configurationShown, note("configuration shown"));
        QObject::connect(&kanzo, &TKanzo::imagesArrived, note("pictures"));
        QObject::connect(&kanzo, &TKanzo::loadingNoticeDone, note("loading notice done"));
        QObject::connect(&kanzo.profiles(), &ProfileRequests::profilesLoaded, note("profile list"));
        QObject::connect(&kanzo.profiles(), &ProfileRequests::loadProfileFailed,
                         note("profile failed"));
        QObject::connect(&kanzo.accounts(), &AccountRequests::accountChecked,
                         note("account checked"));
    }
    void TearDown() override
    {
        // The store and the hooks are reached from outside this fixture and point into it, so both
        // are undone before its members go.
        setImageStore(nullptr);
        dialogHooks() = DialogHooks();
    }
    // Asks under the first account, lets leave end its turn, then answers.
    void askLeaveAndAnswer(const std::function<void()> &leave)
    {
        const OwedRequest &owed = GetParam();
        owed.ask(kanzo, reached);
        // The request must still be open when the account is left. A failed ASSERT ends only this
        // method; the calling test goes on to its own checks.
        ASSERT_EQ(kanzo.sent.size(), kanzo.pendingRequestCount());
        leave();
        // Goes over a copy, so that a request sent in reply to an answer cannot disturb the loop.
        // Such a request would show up in the pending count afterwards.
        for (TorvixRequest *request : QList<TorvixRequest *>(kanzo.sent)) {
            request->statusCode = owed.status;
            request->requestResultString = owed.text;
            request->requestData = owed.text.toUtf8();
            // Status 0 stands for no answer at all. 401 and 404 are answers, so they go through
            // RequestSucces just as 200 does.
            if (owed.status == 0) {
                request->ErrorNr = 103;
                kanzo.RequestFailed(request);
            } else {
                kanzo.RequestSucces(request);
            }
        }
        // A dropped answer must still take its request off the pending ones.
        EXPECT_EQ(kanzo.pendingRequestCount(), 0);
    }
    void expectNothingReached()
    {
        EXPECT_TRUE(reached.events.isEmpty()) << qPrintable(reached.events.join(", "));
        EXPECT_TRUE(reached.value.received.isEmpty());
        EXPECT_TRUE(store.stored.isEmpty()) << "a picture was taken";
        EXPECT_EQ(kanzo.account(1)->MD5, "beef");
    }

    RecordingKanzo kanzo;
    ImageStoreProbe store;
    Reached reached;
};

TEST_P(AccountTurnTest, NothingOfAnAccountLeftReachesTheNextAccount)
{
    askLeaveAndAnswer([&] { kanzo.switchAccount(1); });
    expectNothingReached();
}

TEST_P(AccountTurnTest, NothingOfAnAccountLeftReachesADemo)
{
    askLeaveAndAnswer([&] { kanzo.startDemo(1); });
    expectNothingReached();
}

// The store hears of the turn's end, so that it asks again for what was dropped; the
// dropped answer itself asks for nothing, which would reach the gateway shown now.
TEST(AccountTurnPictureTest, TheStoreIsToldAndTheDroppedPictureAsksForNothing)
{
    RecordingKanzo kanzo;
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    kanzo.addAccount(std::make_unique<TorvixSettings>());
    ImageStoreProbe store;
    setImageStore(&store);
    TImageInfo picture;
    picture.identifier = 7;
    kanzo.getLocalImage(picture);
    kanzo.switchAccount(1);
    EXPECT_EQ(store.turnsEnded, 1);
    TorvixRequest *request = kanzo.sent.at(0);
    // A complete, successful answer, so that the ended turn is what keeps picture 7 out of the
    // store.
    request->statusCode = 200;
    request->requestData = "png";
    kanzo.RequestSucces(request);
    kanzo.switchAccount(1);
    // kanzo was declared first and is destroyed after store, so the store is taken out while both
    // exist.
    setImageStore(nullptr);
    EXPECT_TRUE(store.stored.isEmpty());
    EXPECT_EQ(store.nextAsked, 0);
    EXPECT_EQ(store.turnsEnded, 1) << "showing the same account again is no new turn";
}

// Answers with status 200 are made to fit what was asked: the value text, for one, names the same
// group 1/2/3. The entries ending in Fails look for warnings and failure notices that come too
// late.
const OwedRequest owedRequests[] = {
    {"ProfileConfiguration",
     [](TKanzo &kanzo, Reached &) { kanzo.profiles().reloadConfigProxy(nullptr); }, 200,
     QStringLiteral("<config>")},
    {"ProfileConfigurationFails",
     [](TKanzo &kanzo, Reached &) { kanzo.profiles().reloadConfigProxy(nullptr); },
     404,
     {}},
    {"ProfileList", [](TKanzo &kanzo, Reached &) { kanzo.profiles().getProfiles(nullptr); }, 200,
     QStringLiteral("<profiles><profile><id>3</id></profile></profiles>")},
    {"ProfileListFails",
     [](TKanzo &kanzo, Reached &) { kanzo.profiles().getProfiles(nullptr); },
     0,
     {}},
    {"AccountCheck",
     [](TKanzo &kanzo, Reached &reached) {
         kanzo.accounts().checkAccountSettings("u", "secret1", "k", "127.0.0.1:2199", false,
                                               &reached.asker, 1);
     },
     200,
     {}},
    {"AccountCheckFails",
     [](TKanzo &kanzo, Reached &reached) {
         kanzo.accounts().checkAccountSettings("u", "secret1", "k", "127.0.0.1:2199", false,
                                               &reached.asker, 1);
     },
     401,
     {}},
    {"Picture",
     [](TKanzo &kanzo, Reached &) {
         TImageInfo picture;
         picture.identifier = 7;
         kanzo.getLocalImage(picture);
     },
     200, QStringLiteral("png")},
    {"ValueRead",
     [](TKanzo &kanzo, Reached &reached) {
         kanzo.getValueForGroup("1/2/3", reached.value.reply(), 0);
     },
     200, QStringLiteral("statusgroup:1/2/3\nvalue: 22\n")},
    {"ValueReadFails",
     [](TKanzo &kanzo, Reached &reached) {
         kanzo.getValueForGroup("1/2/3", reached.value.reply(), 0);
     },
     401,
     {}},
    {"Statistics",
     [](TKanzo &kanzo, Reached &reached) {
         // The result is ignored on purpose: even a call with an empty optional counts as reached.
         kanzo.getStatistics(5, {&reached.asker, [&reached](std::optional<QString>) {
                                     reached.events << QStringLiteral("statistics");
                                 }});
     },
     200, QStringLiteral("<stats/>")},
    {"RemoteAccessFails", [](TKanzo &kanzo, Reached &) { kanzo.enableRemoteAccess(); }, 0, {}},
};

// Runs both TEST_P tests for each entry, under names such as
// Kinds/AccountTurnTest.NothingOfAnAccountLeftReachesADemo/Picture.
INSTANTIATE_TEST_SUITE_P(Kinds, AccountTurnTest, ::testing::ValuesIn(owedRequests),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
