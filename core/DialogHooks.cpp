#include "core/DialogHooks.h"

#include "core/Localisation.h"

namespace {

// The question slots run a nested event loop, during which the main window may
// replace its hooks: each call works on its own copy of the slot.
template <typename Hook, typename... Args> bool ask(const Hook &slot, const Args &...args)
{
    const Hook hook = slot;
    return hook && hook(args...);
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
