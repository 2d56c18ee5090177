/*
 * Drives the simulation dialog through its buttons and list rows, with a recording gateway in
 * place of a real one. FormShow() sends two requests, one for the parts and one for the
 * simulation; answer() feeds the replies back by hand, so a test decides their order, and the
 * dialog then splits the parts into a taking and an available list. Edits to the lists stay in the
 * dialog until OK, whereas status taps go out at once. Rows are rebuilt later than the tap that
 * moves them, so a test waits with shows() before it taps a moved row.
 */
#include "shell/TSimulationForm.h"
#include "core/DialogHooks.h"
#include "core/TorvixRequest.h"
#include "core/TorvixSettings.h"
#include "shell/SceneListRows.h"
#include "shell/TorvixSceneController.h"
#include "support/WaitUntil.h"
#include "support/gateway/RecordingKanzo.h"

#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

// The gateway's parts: two lights and the kitchen switch, which can take part, and a scene,
// which cannot be added.
const QString partsXml =
    QStringLiteral("<scheduleactions>"
                   "<action><id>5</id><name>Kitchen</name><type>1</type></action>"
                   "<action><id>7</id><name>Porch</name><type>0</type></action>"
                   "<action><id>9</id><name>Evening</name><type>-1</type></action>"
                   "<action><id>3</id><name>Hall</name><type>0</type></action>"
                   "</scheduleactions>");

QString simulationXml(const QString &inner)
{
    return "<simulation>" + inner + "</simulation>";
}

// In a raw string the backslashes before the quotes stay in the text, so they are part of the
// expected body.
const QString declaration = QStringLiteral(R"(<?xml version=\"1.0\" encoding=\"UTF-8\"?>)");

// Builds the expected save body: the declaration, then one id line for each entry in the order
// given. An empty list still gives the ids element, which is what removing every object sends.
QString idsDocument(const QStringList &ids)
{
    QString document = declaration + "\n<ids>\n";
    for (const QString &id : ids)
        document += "<id>" + id + "</id>\n";
    return document + "</ids>\n";
}

// Keeps the warnings the dialog shows.
class WarningScope
{
public:
    // The hook is shared by the whole process and its lambda writes to this object, so the
    // destructor has to put the old one back. A copy would restore it too early, hence no copying.
    WarningScope()
        : m_saved(dialogHooks().messagePopup)
    {
        dialogHooks().messagePopup = [this](const QString &, const QString &text) {
            shown << text;
        };
    }
    ~WarningScope() { dialogHooks().messagePopup = m_saved; }
    WarningScope(const WarningScope &) = delete;
    WarningScope &operator=(const WarningScope &) = delete;

    QStringList shown;

private:
    decltype(DialogHooks::messagePopup) m_saved;
};

class SimulationFormTest : public ::testing::Test
{
public: // the cases' edits use the fixture
    void SetUp() override
    {
        auto account = std::make_unique<TorvixSettings>();
        account->MD5 = QStringLiteral("cafe");
        kanzo.addAccount(std::move(account));
        form.onDone = [this] { ++finished; };
    }

    // The last request to path still waiting, answered with text (the request is freed).
    void answer(const QString &path, const QString &text)
    {
        // Searched from the newest back, so that after another FormShow() the reply goes to the
        // latest request for the path.
        for (qsizetype i = kanzo.sent.size() - 1; i >= 0; --i) {
            TorvixRequest *request = kanzo.sent[i];
            if (!request || request->postcom != path)
                continue;
            // The slot is emptied before the reply is handed over: the request is gone afterwards,
            // and unanswered() reads through each slot that is not null. Emptying it instead of
            // removing it leaves the sending order alone.
            kanzo.sent[i] = nullptr;
            request->statusCode = 200;
            request->requestResultString = text;
            kanzo.RequestSucces(request);
            return;
        }
        ADD_FAILURE() << "nothing asked of " << path.toStdString();
    }
    // Path and body of the requests sent and not answered, "path body" each.
    QStringList unanswered() const
    {
        QStringList out;
        for (const TorvixRequest *request : kanzo.sent) {
            // The body's parts are joined with nothing between them, so the line ends in the
            // expected strings come from the body itself.
            if (request)
                out << request->postcom + " " + request->postbody.join(QString());
        }
        return out;
    }
    QStringList names(const QList<SceneListItem *> &items) const
    {
        QStringList out;
        for (const SceneListItem *item : items)
            out << item->name;
        return out;
    }
    // Rows shown by an editor, once its deferred rebuild ran.
    bool shows(TorvixSceneController *list, const QStringList &expected) const
    {
        // The rows are read afresh on each try, as a rebuild may replace the cells. Each row must
        // have an item, because its name is read without a check.
        return waitUntil([&] {
            QStringList rows;
            for (const TorvixBaseCell *cell : list->cells())
                rows << list->itemOf(cell)->name;
            return rows == expected;
        });
    }
    void open(const QString &simulation)
    {
        form.FormShow();
        answer("/iphone/gschactions", partsXml);
        answer("/iphone/gsimulation", simulation);
    }

    // Members are destroyed in reverse order, so the gateway outlives the form that was given a
    // pointer to it.
    RecordingKanzo kanzo;
    TSimulationForm form{&kanzo};
    WarningScope warnings;
    int finished = 0;
};

// The second pass reuses the form, so it also shows that FormShow() drops the lists and the status
// of 1 left by the first. Id 4 is in no part and disappears; ids 7 and 3 come out by name, as Hall
// (3) and Porch (7).
TEST_F(SimulationFormTest, BothRepliesInEitherOrderBuildTheListsSorted)
{
    for (const bool partsFirst : {true, false}) {
        SCOPED_TRACE(partsFirst ? "parts first" : "simulation first");
        form.FormShow();
        EXPECT_EQ(unanswered(), (QStringList{"/iphone/gschactions md5=cafe\r\n",
                                             "/iphone/gsimulation md5=cafe\r\n"}));
        EXPECT_EQ(form.status(), 0);
        if (partsFirst)
            answer("/iphone/gschactions", partsXml);
        else
            answer("/iphone/gsimulation",
                   simulationXml("<status>1</status><id>7</id><id>3</id><id>4</id>"));
        EXPECT_EQ(form.takingList(), nullptr) << "the editors wait for both replies";
        if (partsFirst)
            answer("/iphone/gsimulation",
                   simulationXml("<status>1</status><id>7</id><id>3</id><id>4</id>"));
        else
            answer("/iphone/gschactions", partsXml);
        EXPECT_EQ(names(form.taking()), (QStringList{"Hall", "Porch"}));
        EXPECT_EQ(names(form.available()), QStringList{"Kitchen"});
        ASSERT_NE(form.takingList(), nullptr);
        EXPECT_TRUE(shows(form.takingList(), {"Hall", "Porch"}));
        EXPECT_TRUE(shows(form.availableList(), {"Kitchen"}));
        EXPECT_EQ(form.status(), 1);
        EXPECT_EQ(form.statusButton()->text(), "Status playing");
        EXPECT_FALSE(form.hasChanged());
    }
}

TEST_F(SimulationFormTest, OkSendsTheChosenObjectsOnlyAfterAChange)
{
    struct Case
    {
        const char *what;
        // An edit gets the fixture as an argument, since the table's lambdas capture nothing.
        std::function<void(SimulationFormTest &)> edit;
        QStringList sent;
    };
    const Case cases[] = {
        {"no change", [](SimulationFormTest &) {}, {}},
        {"an object added",
         [](SimulationFormTest &t) {
             t.form.AddPanelClick();
             tapSceneListRow(sceneListRow(t.form.availableList(), "Kitchen"));
             EXPECT_FALSE(t.form.addPanelOpen());
             // An added object goes to the end and is not sorted in, so the ids sent are 3, 7, 5.
             EXPECT_TRUE(t.shows(t.form.takingList(), {"Hall", "Porch", "Kitchen"}));
             EXPECT_TRUE(t.shows(t.form.availableList(), {}));
         },
         {"/iphone/ssimulation md5=cafe\r\n\r\n" + idsDocument({"3", "7", "5"})}},
        {"added and removed again",
         [](SimulationFormTest &t) {
             tapSceneListRow(sceneListRow(t.form.availableList(), "Kitchen"));
             // The next tap needs Kitchen's new row. A failed ASSERT leaves just this lambda, and
             // the case goes on to the OK click.
             ASSERT_TRUE(t.shows(t.form.takingList(), {"Hall", "Porch", "Kitchen"}));
             tapSceneListRow(sceneListRow(t.form.takingList(), "Kitchen"));
             EXPECT_TRUE(t.shows(t.form.availableList(), {"Kitchen"}));
         },
         {"/iphone/ssimulation md5=cafe\r\n\r\n" + idsDocument({"3", "7"})}},
        {"every object removed",
         [](SimulationFormTest &t) {
             tapSceneListRow(sceneListRow(t.form.takingList(), "Porch"));
             ASSERT_TRUE(t.shows(t.form.takingList(), {"Hall"}));
             tapSceneListRow(sceneListRow(t.form.takingList(), "Hall"));
             // A removed object goes to the top: Porch lands before Kitchen, then Hall before
             // Porch.
             EXPECT_TRUE(t.shows(t.form.availableList(), {"Hall", "Porch", "Kitchen"}));
         },
         {"/iphone/ssimulation md5=cafe\r\n\r\n" + idsDocument({})}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The save sent by the case before is still unanswered and would be counted in this one.
        kanzo.sent.clear();
        open(simulationXml("<status>0</status><id>7</id><id>3</id>"));
        c.edit(*this);
        // The count runs on through all cases, so each compares with its own start. OK ends the
        // dialog even when there is nothing to send.
        const int before = finished;
        form.okButton()->click();
        EXPECT_EQ(finished, before + 1);
        EXPECT_EQ(unanswered(), c.sent);
    }
}

TEST_F(SimulationFormTest, CancelSendsNothing)
{
    open(simulationXml("<id>7</id>"));
    // Makes a change first, so that there is something for Cancel to drop.
    tapSceneListRow(sceneListRow(form.availableList(), "Kitchen"));
    form.cancelButton()->click();
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(unanswered(), QStringList{});
}

TEST_F(SimulationFormTest, StatusTapsAreSentAtOnce)
{
    // A tap switches between 0 and 1, or between 2 and 3. Both 1 and 3 read as playing, so the
    // text alone does not tell which pair the dialog is in.
    const struct
    {
        int from;
        QList<int> after; // status after each tap
        QStringList texts;
    } cases[] = {
        {0, {1, 0}, {"Status playing", "Status stopped"}},
        {2, {3, 2}, {"Status playing", "Status recording"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        kanzo.sent.clear();
        open(simulationXml(QStringLiteral("<status>%1</status>").arg(c.from)));
        QStringList expected;
        // No status request is answered here, so the new status and text must show without waiting
        // for a reply, and the requests pile up in tap order.
        for (qsizetype tap = 0; tap < c.after.size(); ++tap) {
            form.statusButton()->click();
            EXPECT_EQ(form.status(), c.after[tap]);
            EXPECT_EQ(form.statusButton()->text(), c.texts[tap]);
            expected << QStringLiteral("/iphone/setsimulationstatus md5=cafe\r\n\r\nstatus=%1\r\n")
                            .arg(c.after[tap]);
        }
        EXPECT_EQ(unanswered(), expected);
    }
}

TEST_F(SimulationFormTest, ReadOnlyRefusesEveryChange)
{
    open(simulationXml("<readonly/><status>2</status><id>7</id>"));
    ASSERT_TRUE(form.isReadOnly());
    form.statusButton()->click();
    tapSceneListRow(sceneListRow(form.availableList(), "Kitchen"));
    tapSceneListRow(sceneListRow(form.takingList(), "Porch"));
    // One warning for each refused tap: the status, the addition and the removal.
    EXPECT_EQ(warnings.shown, QStringList(3, "No access"));
    EXPECT_EQ(form.status(), 2);
    EXPECT_EQ(names(form.taking()), QStringList{"Porch"});
    form.okButton()->click();
    EXPECT_EQ(unanswered(), QStringList{});
}

TEST_F(SimulationFormTest, NoAccessBuildsNoListsAndKeepsTheStatusStopped)
{
    // The refusal arrives as the text of a successful reply, after the parts have come in, and
    // still no list may be built.
    open("NO ACCESS");
    EXPECT_EQ(warnings.shown, QStringList{"No access"});
    EXPECT_EQ(form.takingList(), nullptr);
    EXPECT_EQ(form.status(), 0);
    EXPECT_EQ(form.statusButton()->text(), "Status stopped");
    form.okButton()->click();
    EXPECT_EQ(unanswered(), QStringList{});
}

TEST_F(SimulationFormTest, ReopeningStartsAgainFromTheGatewaysLists)
{
    open(simulationXml("<status>1</status><id>7</id>"));
    tapSceneListRow(sceneListRow(form.availableList(), "Kitchen"));
    ASSERT_TRUE(form.hasChanged());
    form.CancelButtonClick();
    form.FormShow();
    EXPECT_EQ(form.takingList(), nullptr);
    EXPECT_EQ(form.status(), 0);
    EXPECT_FALSE(form.hasChanged());
    // Answered in the other order than open() uses. Kitchen, added before the cancel, must be back
    // among the available objects.
    answer("/iphone/gsimulation", simulationXml("<status>1</status><id>7</id>"));
    answer("/iphone/gschactions", partsXml);
    EXPECT_EQ(names(form.taking()), QStringList{"Porch"});
    EXPECT_EQ(names(form.available()), (QStringList{"Hall", "Kitchen"}));
}

} // namespace
