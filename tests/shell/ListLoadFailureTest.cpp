// The editors and the alert log against a gateway on 127.0.0.1 that answers their lists with
// an error or not at all: each says its list could not be loaded and offers to close, instead
// of "Loading..." for ever.
#include "shell/LoadFailurePanel.h"
#include "shell/TAlertLogForm.h"
#include "shell/TScenariosForm.h"
#include "shell/TSchedulerForm.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <functional>
#include <memory>

using namespace orvixtest;

namespace {

// One dialog as the main window opens it: its content shown, told how it ends.
struct Dialog
{
    std::unique_ptr<QWidget> form;
    LoadFailurePanel *failure = nullptr;
    // Whether the list shows "Loading..." (or nothing) rather than what the gateway sent.
    std::function<bool()> stillLoading;
};

struct Case
{
    const char *name;
    std::function<Dialog(TKanzo &, QWidget &owner, int &closed)> open;
    const char *message;
};

const Case cases[] = {
    {"schedule editor",
     [](TKanzo &kanzo, QWidget &owner, int &closed) {
         auto *form = new TSchedulerForm(&kanzo, &owner);
         form->done = [&closed] { ++closed; };
         form->FormShow();
         return Dialog{std::unique_ptr<QWidget>(form), form->loadFailure,
                       [form] { return form->SchedulersLV->count() <= 1; }};
     },
     "The schedules could not be loaded."},
    {"scenario editor",
     [](TKanzo &kanzo, QWidget &owner, int &closed) {
         auto *form = new TScenariosForm(&kanzo, &owner);
         form->done = [&closed] { ++closed; };
         form->FormShow();
         return Dialog{std::unique_ptr<QWidget>(form), form->loadFailure,
                       [form] { return form->ScenariosLV->count() <= 1; }};
     },
     "The scenarios could not be loaded."},
    {"alert log",
     [](TKanzo &kanzo, QWidget &owner, int &closed) {
         auto *form = new TAlertLogForm(&kanzo, &owner);
         form->onDone = [&closed] { ++closed; };
         form->FormShow();
         return Dialog{std::unique_ptr<QWidget>(form), form->loadFailure(),
                       [form] { return form->list()->topLevelItemCount() <= 1; }};
     },
     "The alert log could not be loaded."},
};

class ListLoadFailureTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        // A silent gateway is given up after this; the wait below is far longer.
        configure({shortAnswerTimeout()});
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
        owner.resize(400, 650);
        owner.show();
    }

    QWidget owner;
};

TEST_F(ListLoadFailureTest, AFailedListSaysSoAndOffersToClose)
{
    for (const char *fault : {"fault status 500", "fault silence"}) {
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + ", " + fault);
            // The last dialog's other requests are over: the fault is for this one's.
            ASSERT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }));
            command(QStringLiteral("clear"));
            command(QLatin1String(fault));
            int closed = 0;
            const Dialog dialog = c.open(*kanzo, owner, closed);
            dialog.form->show();
            ASSERT_TRUE(waitUntil([&] { return dialog.failure->isVisible(); }));
            EXPECT_EQ(dialog.failure->message->text().toStdString(), c.message);
            // The dialog's other lists answer after the failed one: they stay unshown.
            command(QStringLiteral("clear"));
            ASSERT_TRUE(waitUntil([&] { return kanzo->pendingRequestCount() == 0; }, 20000));
            EXPECT_TRUE(dialog.stillLoading());
            EXPECT_GE(dialog.failure->closeButton->height(), 40);
            QTest::mouseClick(dialog.failure->closeButton, Qt::LeftButton);
            EXPECT_EQ(closed, 1);
        }
    }
}

// The same dialogs on a gateway that answers: their lists come, no failure shows.
TEST_F(ListLoadFailureTest, AnAnsweredListShowsNoFailure)
{
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int closed = 0;
        const Dialog dialog = c.open(*kanzo, owner, closed);
        ASSERT_TRUE(waitUntil([&] { return !dialog.stillLoading(); }));
        EXPECT_FALSE(dialog.failure->failed());
    }
}

} // namespace
