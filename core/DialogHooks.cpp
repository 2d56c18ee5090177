#include "core/DialogHooks.h"

#include "core/Localisation.h"

#include <QPointer>

namespace {

// The question slots run a nested event loop, during which the main window may
// replace its hooks: each call works on its own copy of the slot.
template <typename Hook, typename... Args> bool ask(const Hook &slot, const Args &...args)
{
    const Hook hook = slot;
    return hook && hook(args...);
}

// The answer runs only while the context exists.
DialogHooks::Answered boundTo(const QObject *context, DialogHooks::Answered answered)
{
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
    DialogHooks::Answered bound = boundTo(context, std::move(answered));
    if (slot)
        slot(args..., std::move(bound));
    else
        bound(false);
}

} // namespace

DialogHooks &dialogHooks()
{
    static DialogHooks hooks;
    return hooks;
}

void ShowWarning(const QString &text)
{
    ShowMessageText(Translate(QStringLiteral("Warning")), Translate(text));
}

void ShowMessageText(const QString &title, const QString &text)
{
    const auto hook = dialogHooks().messagePopup;
    if (hook)
        hook(title, text);
}

bool AskWarning(const QString &text)
{
    return AskYesNo(Translate(QStringLiteral("Warning")), Translate(text));
}

bool AskYesNo(const QString &title, const QString &text)
{
    return ask(dialogHooks().yesNoQuestion, title, text);
}

bool AskConfirm(const QString &text)
{
    return AskOkCancel(Translate(QStringLiteral("Confirm")), Translate(text));
}

bool AskOkCancel(const QString &title, const QString &text)
{
    return ask(dialogHooks().okCancelQuestion, title, text);
}

bool AskAuthentication(const QString &pin)
{
    return ask(dialogHooks().pinCheck, Translate(QStringLiteral("Authentication required")), pin);
}

bool AskChoice(const QString &message, const QString &title, const QString &button1,
               const QString &button2)
{
    return ask(dialogHooks().twoButtonChoice, Translate(title), Translate(message),
               Translate(button1), Translate(button2));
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
    put(context, dialogHooks().askChoice, std::move(answered), Translate(title),
        Translate(message), Translate(button1), Translate(button2));
}

void AskValidationCode(const QObject *context, const QString &title, const QString &message,
                       qint32 code, DialogHooks::Answered answered)
{
    put(context, dialogHooks().askCode, std::move(answered), title, message, code);
}
