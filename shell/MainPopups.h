#pragma once

#include "shell/PopupQueue.h"

#include <QMap>
#include <QObject>
#include <functional>
#include <optional>

class TPopupLayer;

// The main window's queued popup: messages, questions, PIN and validation-code
// prompts and the loading notice. One popup is visible at a time; the others
// wait in the queue, and a front popup covers the visible one until it closes.
//
// A question returns at once and runs its answer callback when the user
// answers; an inner question covers an outer one and never ends it.
// endAllWaits() answers every open question "no" (the window closes). Main
// thread only.
class MainPopups : public QObject
{
    Q_OBJECT
public:
    using TNProc = TPopupRec::TNProc;

    // The popup layer lies over panel.
    explicit MainPopups(QWidget *panel);
    ~MainPopups() override;

    int showPopupEx(const QString &bigl, const QString &l1, const QString &l2, const QString &b1,
                    const QString &b2, TNProc b1p, TNProc b2p, bool ontop, const QString &pin);
    int showPopup(const QString &bigl, const QString &l1, const QString &l2, const QString &b1,
                  const QString &b2, TNProc b1p, TNProc b2p, bool ontop);
    // Removes the popup with that id and shows the head of the queue again.
    void closePopup(int nr);
    // Closes the visible popup, if any.
    void defaultClosePopup();

    void ShowLoadingWithText(const QString &mess);
    // A loading notice, unless the last one is still queued.
    void ShowLoadingForm();
    void HideLoadingForm();
    int loadingID = 0;

    // The dialog hooks.
    // Returns the popup's id.
    int popupOK(const QString &title, const QString &mess);
    // Closes the popup with that id when it is still queued or shown.
    void closeIfQueued(int id);

    // The questions: each shows its popup in front, returns at once and runs
    // answered once, with the answer, or with false when the waits end.
    using Answered = std::function<void(bool yes)>;
    void askYesNo(const QString &title, const QString &mess, Answered answered);
    void askOkCancel(const QString &title, const QString &mess, Answered answered);
    // True for but1.
    void askChoice(const QString &title, const QString &mess, const QString &but1,
                   const QString &but2, Answered answered);
    // True when the entry matches pin (or its hash, for the settings PIN).
    void askPin(const QString &title, const QString &pin, Answered answered);
    // True when the entered digits are the code; one code prompt at a time, a
    // second is answered false at once.
    void askCode(const QString &title, const QString &mess, qint32 code, Answered answered);

    // A PIN prompt whose caller checks the entry: answered runs when the prompt
    // closes, with what was typed when OK was pressed and nothing on Cancel (or
    // when the waits end), and only while context still exists.
    void askPinEntry(const QString &title, QObject *context,
                     std::function<void(std::optional<QString> entered)> answered);

    // Ends every open question with "no".
    void endAllWaits();
    int openQuestionCount() const { return int(m_waiting.size()); }

    // Raised for every new popup (the pages hide their web views) and when the
    // queue has become empty (they show them again).
    TNProc onPopupQueued, onQueueEmptied;
    // Raised when a validation-code prompt opens.
    TNProc onCodePrompt;

    bool isShowing() const;
    int currentId() const { return m_currentId; }
    const PopupQueue &queue() const { return m_queue; }
    TPopupLayer *layer() const { return m_layer; }

private:
    // What a question does with its answer: the button (1 or 2; 0 when the waits
    // ended) and the PIN field's text then.
    using Reply = std::function<void(int button, const QString &entry)>;
    // Shows the record as a front popup; reply runs once it is answered.
    void put(TPopupRec record, Reply reply);
    void reply(int id, int button);
    void showHead();

    TPopupLayer *m_layer;
    PopupQueue m_queue;
    int m_currentId = 0;
    bool m_codePromptOpen = false;
    QMap<int, Reply> m_waiting; // the open questions by popup id
};
