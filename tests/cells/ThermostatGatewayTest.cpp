#include "cells/TRTCPopupForm.h"
#include "cells/ThermostatDial.h"
#include "cells/TorvixRTCCell.h"
#include "cells/TorvixRTCSmallCell.h"
#include "core/DialogHooks.h"
#include "core/OrvixBase.h"
#include "core/StatusStore.h"
#include "core/TapDebounce.h"
#include "core/TorvixSettings.h"
#include "gateway/ProfileParser.h"
#include "gateway/TKanzo.h"
#include "support/GatewayPeers.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellFixture.h"
#include "widgets/ImageControl.h"
#include "widgets/oDesign.h"

#include <QtMath>

using namespace orvixtest;

namespace {

// The thermostat rows of the sample profile wired to the real controller, connected to the
// gateway test peer, whose thermostats start at set point 21.0.
class ThermostatGatewayTest : public GatewayPeerTest
{
protected:
    void SetUp() override
    {
        GatewayPeerTest::SetUp();
        statusStore() = StatusStore();
        kanzo = std::make_unique<TKanzo>();
        kanzo->addAccount(peerAccount());
        setKanzo(kanzo.get());
        // The sample profile's thermostat, without its enable binding.
        ParsedProfile profile = readProfileXML(sampleProfile());
        ASSERT_TRUE(profile.complete());
        finishProfileTree(profile, false);
        const TorvixPageComponent *sample = find(profile.basePage.get());
        ASSERT_NE(sample, nullptr);
        thermostat = new TorvixPageComponent(&nodes);
        thermostat->cType = sample->cType;
        thermostat->Name = sample->Name;
        thermostat->value = sample->value;
        thermostat->extra = sample->extra;
        thermostat->Init();
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    }
    void TearDown() override
    {
        if (TRTCPopupForm *popup = TRTCPopupForm::existing())
            popup->setPC(nullptr);
        dialogHooks() = DialogHooks();
        setDesign(0, 0, false, false);
        setKanzo(nullptr);
        kanzo.reset();
        statusStore() = StatusStore();
        GatewayPeerTest::TearDown();
    }

    static const TorvixPageComponent *find(const TorvixPageComponent *node)
    {
        if (node->cType == QLatin1String("rtc"))
            return node;
        for (TorvixPageComponent *child : node->childeren) {
            if (const TorvixPageComponent *found = find(child))
                return found;
        }
        return nullptr;
    }

    // The compact row in design one with the gateway's set point read, and its popup opened
    // with a tap.
    TRTCPopupForm *openPopup(TorvixRTCSmallCell &row)
    {
        setDesign(1, 0, false, false);
        baseState().thermostatFirstShow = false;
        dialogHooks().overlayWindow = [](QWidget *, bool, bool, bool) {};
        row.setExtra(thermostat->extra);
        row.RefreshValues();
        EXPECT_TRUE(waitUntil([&] { return row.status().setPoint == 21.0; }));
        MarkTapTime(TapClockNow() - 1000);
        row.SelectCell(&row);
        return TRTCPopupForm::existing();
    }
    // A point on the popup's ring at that angle (degrees clockwise from the right).
    static QPoint ringPoint(double degrees)
    {
        const double a = qDegreesToRadians(degrees);
        return QPoint(qRound(125 + 110 * std::cos(a)), qRound(125 + 110 * std::sin(a)));
    }

    std::unique_ptr<TKanzo> kanzo;
    QObject nodes;
    TorvixPageComponent *thermostat = nullptr;
    FakePage page;
};

TEST_F(ThermostatGatewayTest, ThePlusButtonStepsTheGatewaysSetPoint)
{
    TorvixRTCCell row(&page, thermostat, &page);
    row.setExtra(thermostat->extra);
    row.RefreshValues();
    ASSERT_TRUE(waitUntil([&] { return row.status().setPoint == 21.0; }));
    click(row.plusButton, QPoint(5, 5));
    EXPECT_TRUE(gateway.waitForLine(
        QStringLiteral("REQUEST /iphone/send md5=cafe|group=rtc1,4,1,0.0|eis=|value=x")));
    EXPECT_TRUE(gateway.waitForLine(QStringLiteral("THERMOSTAT 1 ")));
    // The refreshes after the command bring the new set point.
    EXPECT_TRUE(waitUntil([&] { return row.status().setPoint == 21.5; }));
}

TEST_F(ThermostatGatewayTest, ADragOnThePopupRingSendsItsSteps)
{
    TorvixRTCSmallCell row(&page, thermostat, &page);
    TRTCPopupForm *popup = openPopup(row);
    ASSERT_EQ(popup->parentCell(), &row);
    // From 21.0 at the top of the ring to 22.5, three quarters of the way to the right end.
    sendMouse(popup->CirclePanel, QEvent::MouseButtonPress, ringPoint(270));
    sendMouse(popup->CirclePanel, QEvent::MouseMove, ringPoint(306));
    sendMouse(popup->CirclePanel, QEvent::MouseButtonRelease, ringPoint(306));
    for (int step = 0; step < 3; ++step)
        EXPECT_TRUE(gateway.waitForLine(
            QStringLiteral("REQUEST /iphone/send md5=cafe|group=rtc1,4,1,0.0|eis=|value=x")));
    EXPECT_TRUE(waitUntil([&] { return popup->status().setPoint == 22.5; }));
    EXPECT_TRUE(waitUntil([&] { return row.status().setPoint == 22.5; }));
}

TEST_F(ThermostatGatewayTest, ADragIsSentOnceEvenWhenThePopupOpensAgainBeforeItWentOut)
{
    TorvixRTCSmallCell row(&page, thermostat, &page);
    TRTCPopupForm *popup = openPopup(row);
    ASSERT_EQ(popup->parentCell(), &row);
    // From 21.0 at the top of the ring to 22.5, released; the popup is closed and opened
    // again at once, before the quiet time after the drag ran out.
    sendMouse(popup->CirclePanel, QEvent::MouseButtonPress, ringPoint(270));
    sendMouse(popup->CirclePanel, QEvent::MouseButtonRelease, ringPoint(306));
    MarkTapTime(TapClockNow() - 1000);
    row.SelectCell(&row);
    const QString step =
        QStringLiteral("REQUEST /iphone/send md5=cafe|group=rtc1,4,1,0.0|eis=|value=x");
    EXPECT_TRUE(waitUntil([&] { return gateway.linesWith(step).size() == 3; }));
    EXPECT_TRUE(waitUntil([&] { return row.status().setPoint == 22.5; }));
    EXPECT_TRUE(waitUntil([&] { return popup->status().setPoint == 22.5; }));
    EXPECT_EQ(gateway.linesWith(step).size(), 3);
}

} // namespace
