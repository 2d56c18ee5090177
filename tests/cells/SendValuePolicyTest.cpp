/*
 * Checks the two steps behind a tap on a send-value row: parseSendValueOptions turns the option
 * text into fields, and sendValueTap picks one action from these fields and the length of the
 * press. Neither needs a widget or a gateway. Bad numbers must end in defaults, since the second
 * step decides by the parsed fields.
 */
#include "cells/SendValuePolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(SendValuePolicyTest, OptionsAreReadSafely)
{
    const SendValueOptions plain = parseSendValueOptions(QStringLiteral("1.001"));
    EXPECT_FALSE(plain.hasOptions);
    EXPECT_EQ(plain.eisCode, QStringLiteral("1.001"));

    // The image number is glued to the EIS code in the first item: "5.010IM438" gives 438.
    const SendValueOptions icon = parseSendValueOptions(QStringLiteral("5.010IM438,confirm=1"));
    EXPECT_TRUE(icon.hasOptions);
    EXPECT_EQ(icon.imageNr, 438);
    EXPECT_TRUE(icon.confirm);
    EXPECT_FALSE(icon.iconLeft);

    // Every number here is unusable. The goto targets fall back to -1 and the others to 0, the
    // negative pulsMax included, and the bare "left" after them still counts.
    const SendValueOptions bad = parseSendValueOptions(QStringLiteral(
        "1.001,IconID=x,gotoAccount=two,gotoMenu=,sceneID=1e3,pulsMin=abc,pulsMax=-4,left"));
    EXPECT_EQ(bad.iconId, 0);
    EXPECT_EQ(bad.gotoAccount, -1);
    EXPECT_EQ(bad.gotoMenu, -1);
    EXPECT_EQ(bad.sceneId, 0);
    EXPECT_EQ(bad.pulsMin, 0);
    EXPECT_EQ(bad.pulsMax, 0);
    EXPECT_TRUE(bad.iconLeft);

    const SendValueOptions pulse = parseSendValueOptions(
        QStringLiteral("1.001,puls=1,pulsMin=0,5,pulsMax=1e9,upValue=0,upGroup=1/1/9,upEIS=1.001"));
    EXPECT_TRUE(pulse.puls);
    EXPECT_EQ(pulse.pulsMin, 0); // "0" and "5" are two items
    // 1e9 is accepted as a number and then cut to the upper limit.
    EXPECT_EQ(pulse.pulsMax, 86400);
    EXPECT_TRUE(pulse.upValueGiven);
    EXPECT_EQ(pulse.upGroup, QStringLiteral("1/1/9"));

    // "https://example.org/ä" as hex digits of its UTF-8 bytes.
    const SendValueOptions url = parseSendValueOptions(
        QStringLiteral("1.001,url=68747470733A2F2F6578616D706C652E6F72672FC3A4"));
    EXPECT_EQ(url.url, QString::fromUtf8("https://example.org/\u00E4"));
}

TEST(SendValuePolicyTest, TheTapsAction)
{
    struct Row
    {
        const char *options;
        bool longPress;
        // Opening the menu is not an action of its own but a step before it, so it can go along
        // with a send or a scene.
        bool menuFirst;
        SendValueAction action;
    };
    using A = SendValueAction;
    // Where several options compete, stopdemo beats url, and gotoMenu beats gotoAccount, which
    // leaves a plain send after the menu. A pulse gives None here. A scene is learned only on a
    // long press with scenelearn=1; "yes" does not count.
    const Row rows[] = {
        {"1.001", false, false, A::Send},
        {"1.001,stopdemo=1,url=41", false, false, A::StopDemo},
        {"1.001,url=41,gotoMenu=2", false, false, A::OpenUrl},
        {"1.001,gotoMenu=2,gotoAccount=1", false, true, A::Send},
        {"1.001,gotoAccount=1", false, false, A::GotoAccount},
        {"1.001,gotoMenu=2,sceneID=4", false, true, A::ActivateScene},
        {"1.001,gotoMenu=2,puls=1", false, true, A::None},
        {"1.001,puls=1", false, false, A::None},
        {"5.010,sceneID=12", false, false, A::ActivateScene},
        {"5.010,sceneID=12", true, false, A::ActivateScene},
        {"5.010,sceneID=12,scenelearn=1", false, false, A::ActivateScene},
        {"5.010,sceneID=12,scenelearn=1", true, false, A::LearnScene},
        {"5.010,sceneID=12,scenelearn=yes", true, false, A::ActivateScene},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.options);
        const SendValueTap tap =
            sendValueTap(parseSendValueOptions(QString::fromLatin1(r.options)), r.longPress);
        EXPECT_EQ(tap.gotoMenuFirst, r.menuFirst);
        EXPECT_EQ(tap.action, r.action);
    }
}

} // namespace
