#pragma once

#include <QWidget>

class QLineEdit;

// The on-screen keys "1" to "9", a wide "0" and the erase key "⌫", typing into a
// masked PIN field at its caret (pressPinKey).
class PinKeypad : public QWidget
{
    Q_OBJECT
public:
    PinKeypad(QLineEdit *field, int keySize, QWidget *parent = nullptr);

    // Presses the key as a tap does ("0" to "9", or the erase key for anything else).
    void press(QChar key);
    // Gives the keys the fonts and colours of the design shown now.
    void applyDesign();

    static constexpr QChar eraseKey = QChar(0x232B);

private:
    QLineEdit *m_field;
};
