/*
 * Carries warnings and questions from code that knows no window to the slots of one shared
 * DialogHooks object. Each question goes through put, which ties the answer to its context and
 * then hands it to the slot, or answers false on the spot when the slot is empty. The slots are
 * read anew at each call, so one filled later takes effect with the next question. Some wrappers
 * translate their texts and others pass them as given, so text that is already translated or holds
 * user data belongs to the latter.
 */
#include "core/DialogHooks.h"

#include "core/Localisation.h"

#include <QPointer>

namespace {

// The answer runs only while the context exists.
DialogHooks::Answered boundTo(const QObject *context, DialogHooks::Answered answered)
{
    // QPointer turns null when the context is destroyed, so a late answer is dropped. A null
    // context counts as gone from the start: its callback never runs, not even with false.
    return [alive = QPointer<const QObject>(context), answered = std::move(answered)](bool yes) {
        if (alive && answered)
            answered(yes);
    };
}

// Puts the question through the slot, or answers false at once without one.
template <typename Hook, typename... Args>
void put(const QObject *context, const Hook &slot, DialogHooks::Answered answered,
         const Args &...args)
{
    // Bound before the slot is looked at, so the immediate false obeys the same context rule as a
    // real answer.
    DialogHooks::Answered bound = boundTo(context, std::move(answered));
    if (slot)
        slot(args..., std::move(bound));
    else
        bound(false);
}

} // namespace

DialogHooks &dialogHooks()
{
    // Built on the first call, so it exists however early in start-up a caller needs it.
    static DialogHooks hooks;
    return hooks;
}

void ShowWarning(const QString &text)
{
    ShowMessageText(Translate(QStringLiteral("Warning")), Translate(text));
}

void ShowMessageText(const QString &title, const QString &text)
{
    // A copy keeps the callable alive even if the slot is refilled while it runs.
    const auto hook = dialogHooks().messagePopup;
    if (hook)
        hook(title, text);
}

int ShowLapsingWarning(const QString &text)
{
    const auto hook = dialogHooks().lapsingMessagePopup;
    if (!hook) {
        ShowWarning(text); // it stays until the user closes it
        return 0;
    }
    return hook(Translate(QStringLiteral("Warning")), Translate(text));
}

void CloseWarning(int id)
{
    const auto hook = dialogHooks().closeMessage;
    // 0 marks a warning that cannot be taken back, so callers may pass on the result of
    // ShowLapsingWarning unchecked.
    if (id != 0 && hook)
        hook(id);
}

void AskWarning(const QObject *context, const QString &text, DialogHooks::Answered answered)
{
    AskYesNo(context, Translate(QStringLiteral("Warning")), Translate(text), std::move(answered));
}

void AskYesNo(const QObject *context, const QString &title, const QString &text,
              DialogHooks::Answered answered)
{
    put(context, dialogHooks().askYesNo, std::move(answered), title, text);
}

void AskConfirm(const QObject *context, const QString &text, DialogHooks::Answered answered)
{
    AskOkCancel(context, Translate(QStringLiteral("Confirm")), Translate(text),
                std::move(answered));
}

void AskOkCancel(const QObject *context, const QString &title, const QString &text,
                 DialogHooks::Answered answered)
{
    put(context, dialogHooks().askOkCancel, std::move(answered), title, text);
}

void AskAuthentication(const QObject *context, const QString &pin,
                       DialogHooks::Answered answered)
{
    put(context, dialogHooks().askPin, std::move(answered),
        Translate(QStringLiteral("Authentication required")), pin);
}

void AskChoice(const QObject *context, const QString &message, const QString &title,
               const QString &button1, const QString &button2, DialogHooks::Answered answered)
{
    // The slot takes the title before the message, the reverse of the parameters here.
    put(context, dialogHooks().askChoice, std::move(answered), Translate(title),
        Translate(message), Translate(button1), Translate(button2));
}

void AskValidationCode(const QObject *context, const QString &title, const QString &message,
                       qint32 code, DialogHooks::Answered answered)
{
    put(context, dialogHooks().askCode, std::move(answered), title, message, code);
}
