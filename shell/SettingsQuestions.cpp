/*
 * Turns the settings dialog's questions into popups whose answer arrives in a callback. The public
 * methods differ in their texts and in how they read the button number, and all of them end in
 * ask, which opens the popup and, on a button, reads the entry, closes the popup and reports back.
 * Button 0 means there was nothing to ask on, and they read it as no.
 */
#include "shell/SettingsQuestions.h"

#include "core/Localisation.h"
#include "shell/MainPopups.h"
#include "shell/TPopupLayer.h"

#include <QPointer>
#include <memory>

void SettingsQuestions::askWarning(QObject *context, const QString &text, Answer answered) const
{
    askYesNo(context, Translate(QStringLiteral("Warning")), Translate(text), std::move(answered));
}

void SettingsQuestions::askYesNo(QObject *context, const QString &title, const QString &text,
                                 Answer answered) const
{
    ask(context, title, text, QStringLiteral("Yes"), QStringLiteral("No"), QString(),
        [answered](int button, const QString &) { answered(button == 1); });
}

void SettingsQuestions::askCode(QObject *context, const QString &title, const QString &prompt,
                                qint32 code, Answer answered) const
{
    if (m_popups && m_popups->onCodePrompt)
        m_popups->onCodePrompt();
    // Cancel first, OK second, as every prompt of the popup has them.
    ask(context, title, prompt, QStringLiteral("Cancel"), QStringLiteral("OK"),
        QString::number(code), [answered, code](int button, const QString &entry) {
            // Cancel and a wrong number both come back as no; the caller cannot tell them apart.
            answered(button == 2 && enteredCode(entry) == code);
        });
}

void SettingsQuestions::ask(QObject *context, const QString &title, const QString &text,
                            const QString &button1, const QString &button2, const QString &code,
                            std::function<void(int, QString)> done) const
{
    if (!m_popups) {
        done(0, QString());
        return;
    }
    const QPointer<QObject> alive(context);
    const QPointer<MainPopups> popups(m_popups);
    // The id is known only after showPopupEx returns, but the button handlers are made before
    // that. Sharing it lets their copies see the value assigned later.
    auto id = std::make_shared<int>(0);
    const auto finish = [alive, popups, id, done](int button) {
        if (!popups)
            return;
        // The entry is read before the popup that holds it is closed, and the popup is closed even
        // when the context has gone.
        const QString entry = popups->layer()->pinText();
        popups->closePopup(*id);
        if (alive)
            done(button, entry);
    };
    *id = m_popups->showPopupEx({}, title, text, button1, button2, [finish] { finish(1); },
                                [finish] { finish(2); }, true, code);
}
