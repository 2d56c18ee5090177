/*
 * Drives the scenario editor against a gateway peer and checks the request lines that arrive
 * there. Each test shows the form, waits until scenes can be added, picks the "Evening" scene and
 * moves the slider of "Ceiling light" to make a change. The save then goes either through OK or
 * through a "yes" to the question that "Add" raises. Answers come later than the calls that ask
 * for them, so a wait stands before each step that needs one.
 */
#include "cells/TorvixDimmerCell.h"
#include "shell/ScenariosFormFixture.h"
#include "support/model/ProfileFiles.h"
#include "widgets/CellGatewayTest.h"

#include <QSlider>

using namespace orvixtest;

namespace {

// The controller on the gateway peer, which answers from the sample profile's files.
class ScenariosGatewayTest : public CellGatewayTest
{
protected:
    void SetUp() override
    {
        CellGatewayTest::SetUp();
        // The peer gets its profile folder before the reconnect, so the sample's files are in
        // place when the controller connects.
        command(QStringLiteral("profiles ") + sampleProfileFolder());
        kanzo->Reconnect();
        ASSERT_TRUE(waitUntil([&] { return kanzo->isConnected(); }));
    }
};

// The sample gateway's evening scene, opened, one light dimmed and saved.
TEST_F(ScenariosGatewayTest, EditedSceneReachesTheGatewayAsItsDocument)
{
    TScenariosForm form(kanzo.get());
    ScenariosDriver driver(form);
    form.FormShow();
    ASSERT_TRUE(waitUntil([&] { return form.AddSceneButton->isEnabled(); }));
    driver.selectScene("Evening");
    ASSERT_TRUE(waitUntil([&] { return driver.part("Ceiling light") != nullptr; }));

    auto *light = qobject_cast<TorvixDimmerCell *>(driver.part("Ceiling light"));
    ASSERT_NE(light, nullptr);
    light->slider->setValue(70);
    // Installed before OK, so a question raised during the save is answered "yes" through the
    // hook.
    QuestionScope questions(true);
    form.OKButtonClick();
    // The line is compared as a whole, so order counts too: the command stands before the
    // components, count 3 matches the three component blocks and ccount 1 the single command. The
    // 70 of item 11 is the slider value set above.
    const QString expected =
        "REQUEST /iphone/sscene md5=cafe|<scene>|<id>2</id>|<count>3</count>|<ccount>1</ccount>|"
        "<components>|<command>c2,0</command>|"
        "<component>|<id>11</id>|<name>Ceiling light</name>|<type>1</type>|<ivalue>70</ivalue>|"
        "<fvalue>0</fvalue>|<rvalue>0</rvalue>|<gvalue>0</gvalue>|<bvalue>0</bvalue>|</component>|"
        "<component>|<id>14</id>|<name>Set point</name>|<type>3</type>|<ivalue>0</ivalue>|"
        "<fvalue>21.5</fvalue>|<rvalue>0</rvalue>|<gvalue>0</gvalue>|<bvalue>0</bvalue>|"
        "</component>|"
        "<component>|<id>13</id>|<name>Ambient</name>|<type>4</type>|<ivalue>0</ivalue>|"
        "<fvalue>0</fvalue>|<rvalue>255</rvalue>|<gvalue>128</gvalue>|<bvalue>0</bvalue>|"
        "</component>|</components>|</scene>|";
    ASSERT_TRUE(gateway.waitForLine("REQUEST /iphone/sscene", 8000));
    EXPECT_EQ(gateway.foundLine(), expected);
    EXPECT_TRUE(gateway.linesWith("BADLENGTH").isEmpty()) << "the document's lines are framed";
}

} // namespace

// "Add" over a changed scene asks first, as choosing another scene does: "yes" saves the
// change before the new scene comes, "no" drops it.
TEST_F(ScenariosGatewayTest, AddingASceneAsksAboutTheChangedOne)
{
    TScenariosForm form(kanzo.get());
    ScenariosDriver driver(form);
    form.FormShow();
    ASSERT_TRUE(waitUntil([&] { return form.AddSceneButton->isEnabled(); }));
    // "Yes" has to run first: the peer still lists that save in the second pass, where a total of
    // one shows that "no" sent nothing.
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer ? "yes" : "no");
        driver.selectScene("Evening");
        ASSERT_TRUE(waitUntil([&] { return driver.part("Ceiling light") != nullptr; }));
        qobject_cast<TorvixDimmerCell *>(driver.part("Ceiling light"))->slider->setValue(70);

        // Made anew in each pass, so the list of questions starts empty and the former hook is
        // back before the next pass.
        QuestionScope questions(answer);
        form.AddSceneButton->click();
        EXPECT_EQ(questions.asked, QStringList{"Scenario has changed, save the changed?"});
        ASSERT_TRUE(waitUntil([&] {
            return form.ScenariosLV->currentItem() &&
                   form.ScenariosLV->currentItem()->text() == "New scene";
        }));
        // One save in all: the one "yes" asked for.
        QStringList saved;
        ASSERT_TRUE(waitUntil([&] {
            saved = gateway.linesWith("REQUEST /iphone/sscene");
            return saved.size() == 1;
        }));
        EXPECT_TRUE(saved[0].contains("|<id>11</id>|<name>Ceiling light</name>|<type>1</type>|"
                                      "<ivalue>70</ivalue>|"))
            << qPrintable(saved[0]);
    }
}
