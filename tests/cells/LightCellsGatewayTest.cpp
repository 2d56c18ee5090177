/*
 * Runs the dimmer and colour cells against a test gateway and checks the request lines that arrive
 * there. Each test connects first, then acts on a cell as a user would and waits for the line,
 * since the traffic is asynchronous. The second test also goes the other way, from a value set at
 * the gateway to the open popup and back out again.
 */
#include "cells/TColorWheelPopupForm.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixRGBCell.h"
#include "core/DialogHooks.h"
#include "gateway/ProfileParser.h"
#include "support/WaitUntil.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellFixture.h"
#include "widgets/CellGatewayTest.h"

#include <QSlider>

using namespace orvixtest;

namespace {

// A tap on the sample's dimmer, a colour temperature and a colour picked in the popup reach
// the peer as the writes the gateway expects.
TEST_F(CellGatewayTest, UserActionsReachTheGateway)
{
    ParsedProfile profile = readProfileXML(sampleProfile());
    ASSERT_TRUE(profile.complete());
    finishProfileTree(profile, false);
    // The component found here belongs to the profile's tree, so the profile must outlive the
    // dimmer that uses it.
    TorvixPageComponent *wall =
        findComponent(profile.basePage.get(), QStringLiteral("dimmer"), "Wall lights");
    ASSERT_NE(wall, nullptr);
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));

    TorvixDimmerCell dimmer(nullptr, wall);
    dimmer.setExtra(wall->extra);
    tap(dimmer);
    EXPECT_TRUE(
        gateway.waitForLine("REQUEST /iphone/send md5=cafe|group=1/2/1|eis=5.001|value=100"));

    TorvixPageComponent warmWhite;
    warmWhite.cType = QStringLiteral("dimmer");
    warmWhite.statusgroup = QStringLiteral("1/4/2");
    warmWhite.sendgroup = QStringLiteral("1/4/1");
    warmWhite.extra = QStringLiteral("hasColorTemp=1,colorTempID=7,colortemp=2");
    warmWhite.Init();
    TorvixDimmerCell temperature(nullptr, &warmWhite);
    temperature.setExtra(warmWhite.extra);
    // A colour temperature goes out by component id, the 7 from "colorTempID", and not by group.
    // The slider's position 50 is sent as 4250.
    temperature.sliderCT->setValue(50);
    EXPECT_TRUE(gateway.waitForLine("REQUEST /iphone/send md5=cafe|cid=7,type=i,value=4250"));

    TorvixPageComponent ambient;
    ambient.cType = QStringLiteral("rgb");
    ambient.statusgroup = QStringLiteral("0");
    ambient.extra = QStringLiteral("RSt=5/1/1,RSg=5/0/1,GSg=5/0/2,BSg=5/0/3");
    ambient.Init();
    TorvixRGBCell light(nullptr, &ambient);
    light.setExtra(ambient.extra);
    tap(light);
    TColorWheelPopupForm *popup = TColorWheelPopupForm::existing();
    ASSERT_NE(popup, nullptr);
    // The bytes 0x10, 0x20 and 0x30 are red 16, green 32 and blue 48. All three channels leave in
    // one request.
    popup->updateColorPreview(0xFF102030);
    EXPECT_TRUE(gateway.waitForLine(
        "REQUEST /iphone/msend md5=cafe|group=5/0/1|eis=5.010|value=16|group=5/0/2|eis=5.010|"
        "value=32|group=5/0/3|eis=5.010|value=48|END"));
}

// A colour the gateway reports while the popup is open shows in the popup, so the user's next
// change on one slider keeps the gateway's other channels instead of sending old ones back.
TEST_F(CellGatewayTest, TheOpenColourPopupFollowsTheGatewaysColour)
{
    kanzo->Reconnect();
    ASSERT_TRUE(waitUntil([&] { return kanzo->connectionSucceeded(); }));
    // The hooks are shared by the whole program, so they are kept here and put back at the end.
    const DialogHooks saved = dialogHooks();
    dialogHooks().overlayWindow = [](QWidget *, bool, bool, bool) {};
    FakePage page;
    TorvixPageComponent ambient;
    ambient.cType = QStringLiteral("rgb");
    ambient.statusgroup = QStringLiteral("0");
    ambient.extra =
        QStringLiteral("rgbtype=3,RSt=5/1/1,GSt=5/1/2,BSt=5/1/3,RSg=5/0/1,GSg=5/0/2,BSg=5/0/3");
    ambient.Init();
    TorvixRGBCell light(&page, &ambient, &page);
    light.setExtra(ambient.extra);
    tap(light);
    TColorWheelPopupForm *popup = TColorWheelPopupForm::existing();
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->selectType(), 2);
    // Someone else sets green 200 and blue 40.
    command(QStringLiteral("value 5/1/2 200"));
    command(QStringLiteral("value 5/1/3 40"));
    light.RefreshValues();
    // Green 200 is 0xC8 and blue 40 is 0x28; red was not changed and stays 0.
    EXPECT_TRUE(waitUntil([&] { return popup->currentColor() == 0xFF00C828; }));
    EXPECT_EQ(popup->greenSlider->value(), 200);
    // Only red moves, but the request carries all three channels, so green and blue must already
    // hold the gateway's 200 and 40.
    popup->redSlider->setValue(100);
    EXPECT_TRUE(gateway.waitForLine(
        "REQUEST /iphone/msend md5=cafe|group=5/0/1|eis=5.010|value=100|group=5/0/2|eis=5.010|"
        "value=200|group=5/0/3|eis=5.010|value=40|END"));
    dialogHooks() = saved;
}

} // namespace
