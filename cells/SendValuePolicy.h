#pragma once

#include <QString>

// The option text of a send value row: the first five characters are the row's datapoint type
// code, the options follow from the sixth.
struct SendValueOptions
{
    QString eisCode;
    bool hasOptions = false; // the text is longer than the code
    bool iconLeft = false;
    int iconId = 0;   // a gateway picture ("IconID")
    int imageNr = 0;  // a built-in icon ("IM" and three digits at the start of the options)
    bool iconInverted = false;
    bool confirm = false;
    bool stopdemo = false;
    int gotoAccount = -1;
    int gotoMenu = -1;
    bool puls = false;
    double pulsMin = 0; // seconds; 0 none
    double pulsMax = 0;
    bool upValueGiven = false;
    QString upValue, upGroup, upEis;
    QString url; // decoded from its hex digits
    int sceneId = 0;
    bool scenelearn = false;
};

// Numbers that do not read keep their defaults (an account or menu of -1, no scene, no pulse
// time); pulse times are taken from 0 to a day.
SendValueOptions parseSendValueOptions(const QString &extra);

// What a tap of the row does, 250 ms after it, in the order the row tests them.
enum class SendValueAction {
    None,        // disabled, or a pulse button (which sends from its press and release)
    StopDemo,    // the current account again, which ends a demo
    OpenUrl,
    GotoAccount,
    LearnScene,  // after the user confirms
    ActivateScene,
    Send,
};

struct SendValueTap
{
    bool gotoMenuFirst = false; // a menu jump goes on with the scene or the send
    SendValueAction action = SendValueAction::None;
};

SendValueTap sendValueTap(const SendValueOptions &o, bool longPress);
