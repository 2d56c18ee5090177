#pragma once

#include <QFrame>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class PinKeypad;

// The PIN pad: a prompt, a masked PIN field and the on-screen keys. It confirms a
// newly chosen PIN: the caller gives the expected PIN and a prompt, the user types
// the PIN again, and the answer (1 the same PIN, 2 another one or Cancel) goes to
// the caller's callback. It lies inside its owner, above the owner's other
// children, and waits for nothing.
class TPINPopupForm : public QFrame
{
    Q_OBJECT
public:
    explicit TPINPopupForm(QWidget *owner);

    // The pad's result codes.
    static constexpr int same = 1;
    static constexpr int notSame = 2;

    // Shows the pad with an empty field and the prompt; answered gets the result
    // once, unless the pad was opened again meanwhile.
    void ShowModalT(const QString &prompt, std::function<void(int result)> answered);
    void OKButtonClick();
    void CancelButtonClick();
    // The pad is open.
    bool visact() const { return m_visact; }

    QString PIN; // the expected PIN, set by the caller before it shows the pad

    QLabel *PINlabel;
    QLineEdit *PINEdit;
    PinKeypad *keypad;
    QPushButton *CancelButton;
    QPushButton *OKButton;

private:
    void finish(int result);
    void UpdateFormPosition();

    bool m_visact = false;
    std::function<void(int)> m_answered;
};

// Where the pad lies in an owner of that size: centred across, at a third of the
// free height down.
QPoint pinPadPosition(const QRect &owner, const QSize &pad);
