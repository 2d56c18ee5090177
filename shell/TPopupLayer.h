#pragma once

#include "shell/PinKeypad.h"
#include "shell/PopupQueue.h"
#include "shell/TCoverLayer.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

// What the main window's popup looks like: a dimmed cover with a small centred
// panel of up to three text lines, up to two buttons and, for a PIN prompt, a
// masked digit field with its key pad. It shows one record at a time, every
// text translated, laid out from the record alone.
class TPopupLayer : public TCoverLayer
{
    Q_OBJECT
public:
    explicit TPopupLayer(QWidget *parent);

    void showRecord(const TPopupRec &record);
    // Escape: presses the button that cancels: Cancel of a PIN prompt, the second button of
    // a question, the only button of a message.
    void escape();
    // The text in the PIN field.
    QString pinText() const;

    // The two buttons (Return and Escape too) and the key pad's keys.
    std::function<void()> onButton1, onButton2;

    QPushButton *button1() const { return m_button1; }
    QPushButton *button2() const { return m_button2; }
    QLineEdit *pinField();
    QLabel *messageLabel() const { return m_message; }
    QWidget *panel() const;
    PinKeypad *keyPad();

protected:
    void layoutPanel() override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setMessageLines(int room);
    void makePrompt();

    QFrame *m_panel;
    QLabel *m_heading;
    QLabel *m_title;
    QLabel *m_message;
    QPushButton *m_button1;
    QPushButton *m_button2;
    QLineEdit *m_pinField = nullptr;
    PinKeypad *m_keyPad = nullptr;
    TPopupRec m_shown;
};
