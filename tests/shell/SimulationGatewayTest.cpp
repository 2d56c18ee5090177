#include "shell/SceneListRows.h"
#include "shell/TSimulationForm.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

#include <QPushButton>
#include <memory>

using namespace orvixtest;

namespace {

// The controller on the gateway peer, which answers from the sample profile's files and keeps
// the simulation it is sent.
class SimulationGatewayTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        form = std::make_unique<TSimulationForm>(kanzo.get());
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    }
    void TearDown() override
    {
        form.reset();
        CellGatewayTest::TearDown();
    }
    // Opens the dialog and waits for both lists.
    void open()
    {
        form->FormShow();
        ASSERT_TRUE(waitUntil([&] { return form->takingList() != nullptr; }));
    }
    QStringList names(const QList<SceneListItem *> &items) const
    {
        QStringList out;
        for (const SceneListItem *item : items)
            out << item->name;
        return out;
    }

    std::unique_ptr<TSimulationForm> form;
};

// The sample simulation plays with the ceiling light (its other object is no part the gateway
// offers); the set point is added, the simulation stopped, and both reach the gateway.
TEST_F(SimulationGatewayTest, ChosenObjectsAndStatusReachTheGateway)
{
    open();
    EXPECT_EQ(form->status(), 1);
    EXPECT_EQ(names(form->taking()), QStringList{"Ceiling light"});
    EXPECT_EQ(names(form->available()), QStringList{"Set point"});

    form->statusButton()->click();
    ASSERT_TRUE(gateway.waitForLine("SIMULATION status", 8000));
    EXPECT_EQ(gateway.foundLine(), "SIMULATION status 0");
    tapSceneListRow(sceneListRow(form->availableList(), "Set point"));
    form->okButton()->click();
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/ssimulation", 8000));
    EXPECT_EQ(gateway.foundLine().toStdString(),
              R"(REQUEST /iphone/ssimulation md5=cafe||<?xml version=\"1.0\" encoding=\"UTF-8\"?>|)"
              "<ids>|<id>11</id>|<id>14</id>|</ids>|");
    EXPECT_TRUE(gateway.linesWith("BADLENGTH").isEmpty()) << "the document's lines are framed";

    open(); // the gateway answers with what it was sent
    EXPECT_EQ(form->status(), 0);
    EXPECT_EQ(names(form->taking()), (QStringList{"Ceiling light", "Set point"}));
    EXPECT_TRUE(form->available().isEmpty());
}

} // namespace
