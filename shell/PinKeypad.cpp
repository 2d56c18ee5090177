/*
 * A grid of buttons edits a line edit it does not own: each click runs press, which lets
 * pressPinKey work out the new text and caret and writes both back.
 */
#include "shell/PinKeypad.h"

#include "shell/DialogLook.h"
#include "shell/PopupQueue.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>

PinKeypad::PinKeypad(QLineEdit *field, int keySize, QWidget *parent)
    : QWidget(parent)
    , m_field(field)
{
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(3);
    const auto addKey = [&](QChar key, int row, int column, int span) {
        auto *button = new QPushButton(QString(key), this);
        button->setObjectName(QStringLiteral("pinKey"));
        // A tap must not take the focus from the field, or its caret and editing would end.
        button->setFocusPolicy(Qt::NoFocus);
        // A wide key also covers the gap it spans: size 57 over two columns gives 57 * 2 + 3 =
        // 117.
        button->setFixedSize(keySize * span + grid->spacing() * (span - 1), keySize);
        connect(button, &QPushButton::clicked, this, [this, key] { press(key); });
        grid->addWidget(button, row, column, 1, span);
    };
    for (int digit = 1; digit <= 9; ++digit)
        addKey(QChar('0' + digit), (digit - 1) / 3, (digit - 1) % 3, 1);
    addKey(QLatin1Char('0'), 3, 0, 2);
    addKey(eraseKey, 3, 2, 1);
    applyDesign();
}

void PinKeypad::press(QChar key)
{
    const PinEntry after = pressPinKey({m_field->text(), m_field->cursorPosition()}, key);
    m_field->setText(after.text);
    // After setText, which moves the caret to the end.
    m_field->setCursorPosition(after.caret);
}

void PinKeypad::applyDesign()
{
    applyDialogLook(this);
}
