#pragma once

#include <QObject>
#include <QString>
#include <functional>

class MainPopups;

// The questions of the settings dialog, asked on the main window's popup without
// waiting: the answer continues in a callback, which runs once the user answered
// and only while context still exists. With no popups to ask on, the answer is
// no at once.
class SettingsQuestions
{
public:
    explicit SettingsQuestions(MainPopups *popups)
        : m_popups(popups)
    {}

    using Answer = std::function<void(bool yes)>;
    // Yes or no under the translated "Warning", the text translated.
    void askWarning(QObject *context, const QString &text, Answer answered) const;
    // Yes or no, both texts as given.
    void askYesNo(QObject *context, const QString &title, const QString &text,
                  Answer answered) const;
    // The validation code of a gateway certificate: yes when the number typed is code.
    void askCode(QObject *context, const QString &title, const QString &prompt, qint32 code,
                 Answer answered) const;

private:
    void ask(QObject *context, const QString &title, const QString &text, const QString &yes,
             const QString &no, const QString &code, std::function<void(int, QString)> done) const;

    MainPopups *m_popups;
};
