#pragma once

#include <QString>
#include <functional>

class QObject;
class QWidget;

// Questions and popups asked from anywhere in the code; the main window fills
// the slots at start-up. Every slot is empty until then, and a wrapper whose
// slot is empty shows nothing and answers false. Main thread only.
//
// A question returns at once; its answer comes later through the callback,
// which runs only while the context object given with the question exists. A
// question asked while another is open waits its turn.
struct DialogHooks
{
    using Answered = std::function<void(bool yes)>;

    std::function<void(const QString &title, const QString &message)> messagePopup;
    // The questions: each shows its popup, returns at once and runs answered once
    // the user answered (with false when the window closes meanwhile).
    std::function<void(const QString &title, const QString &message, Answered answered)> askYesNo;
    std::function<void(const QString &title, const QString &message, Answered answered)>
        askOkCancel;
    // True when the user entered the PIN.
    std::function<void(const QString &title, const QString &pin, Answered answered)> askPin;
    // True when the user entered the validation code.
    std::function<void(const QString &title, const QString &message, qint32 code,
                       Answered answered)>
        askCode;
    // True for button1.
    std::function<void(const QString &title, const QString &message, const QString &button1,
                       const QString &button2, Answered answered)>
        askChoice;
    // A message about a state that may pass (the gateway out of reach): shown like
    // messagePopup, its id (0: none) lets closeMessage take it back once the state passed.
    std::function<int(const QString &title, const QString &message)> lapsingMessagePopup;
    // Takes back that message when it is still up or waiting; nothing otherwise.
    std::function<void(int id)> closeMessage;
    std::function<void()> closePopup;
    std::function<void(QWidget *item, bool usePanelBackground, bool backgroundCanclose,
                       bool closeOthers)>
        overlayWindow;
    std::function<void(QWidget *item)> closeOverlayWindow;
    // Restores, shows and raises the main window.
    std::function<void()> bringToFront;
};

DialogHooks &dialogHooks();

// Title "Warning" and the text, both translated.
void ShowWarning(const QString &text);
// Both texts as given.
void ShowMessageText(const QString &title, const QString &text);
// A warning (as ShowWarning) about a state that may pass: CloseWarning(id) takes it back once
// the state no longer holds, unless the user closed it first. 0 when it cannot be taken back
// (no slot for such warnings: it is shown as ShowWarning does).
int ShowLapsingWarning(const QString &text);
void CloseWarning(int id);

// The questions, their answer bound to context: answered runs once the user
// answered, and never after context is gone. Without a hook it runs at once with
// false.

// Title "Warning" and the text, both translated.
void AskWarning(const QObject *context, const QString &text, DialogHooks::Answered answered);
void AskYesNo(const QObject *context, const QString &title, const QString &text,
              DialogHooks::Answered answered);
// Title "Confirm" and the text, both translated.
void AskConfirm(const QObject *context, const QString &text, DialogHooks::Answered answered);
void AskOkCancel(const QObject *context, const QString &title, const QString &text,
                 DialogHooks::Answered answered);
// True when the user entered pin (title "Authentication required").
void AskAuthentication(const QObject *context, const QString &pin, DialogHooks::Answered answered);
// All four texts translated; true for button1.
void AskChoice(const QObject *context, const QString &message, const QString &title,
               const QString &button1, const QString &button2, DialogHooks::Answered answered);
// Both texts as given; true when the user entered code.
void AskValidationCode(const QObject *context, const QString &title, const QString &message,
                       qint32 code, DialogHooks::Answered answered);
