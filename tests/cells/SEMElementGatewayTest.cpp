// An energy-manager element row against the gateway test peer on loopback: what its taps send.
#include "cells/TorvixSEMElementCell.h"
#include "support/WaitUntil.h"
#include "widgets/CellFixture.h"
#include "widgets/CellGatewayTest.h"

using namespace orvixtest;

namespace {

// Taps repeated while the gateway has not answered the first send that one command once: the
// row still shows the state the first tap changes, so the user meant that change once.
TEST_F(CellGatewayTest, EnergyRowTapsBeforeTheAnswerSendTheCommandOnce)
{
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    FakePage page;
    TorvixSEMElementCell row(&page, nullptr, &page);
    row.npcid = 844424930131974;
    row.setValue(QStringLiteral("844424930131974"), QString(),
                 QStringLiteral(R"({"id":844424930131974,"name":"Dishwasher","subtype":3,)"
                                R"("enabled":true,"allow_enable":true})"),
                 0);
    command(QStringLiteral("fault delay 1500"));
    tap(row);
    tap(row);
    tap(row);
    // The answer: the dishwasher is off for the energy manager now.
    ASSERT_TRUE(waitUntil([&] { return !row.state().enabled; }, 20000));
    // Once it answered, a tap sends the next change.
    tap(row);
    ASSERT_TRUE(waitUntil([&] { return row.state().enabled; }, 20000));
    command(QStringLiteral("clear"));
    EXPECT_EQ(gateway.linesWith(QStringLiteral("SEM 844424930131974 enable ")).join(' '),
              "false true");
}

} // namespace
