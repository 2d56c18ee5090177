#pragma once

#include <QString>
#include <functional>

class QWidget;

// Questions and popups asked from anywhere in the code; the main window fills
// the slots at start-up. Every slot is empty until then, and a wrapper whose
// slot is empty shows nothing and answers false. Main thread only; the question
// slots return once the user answered, with the event loop still running.
struct DialogHooks
{
    std::function<void(const QString &title, const QString &message)> messagePopup;
    std::function<bool(const QString &title, const QString &message)> yesNoQuestion;
    std::function<bool(const QString &title, const QString &message)> okCancelQuestion;
    std::function<bool(const QString &title, const QString &pin)> pinCheck;
    std::function<bool(const QString &title, const QString &message, qint32 code)> codeCheck;
    std::function<bool(const QString &title, const QString &message, const QString &button1,
                       const QString &button2)>
        twoButtonChoice;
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
bool AskWarning(const QString &text);
bool AskYesNo(const QString &title, const QString &text);
// Title "Confirm" and the text, both translated.
bool AskConfirm(const QString &text);
bool AskOkCancel(const QString &title, const QString &text);
// True when the user entered pin (title "Authentication required").
bool AskAuthentication(const QString &pin);
// All four texts translated; true for button1.
bool AskChoice(const QString &message, const QString &title, const QString &button1,
               const QString &button2);
