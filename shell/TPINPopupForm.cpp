/*
 * Puts a small panel over its owner, takes a typed PIN, compares it with the public PIN field and
 * reports the result through a callback. ShowModalT returns at once; the answer comes later, when
 * a button or Return leads to finish. The caller has to set PIN before the user confirms, since it
 * is read at that moment. m_visact marks the pad as open and makes late presses do nothing.
 */
#include "shell/TPINPopupForm.h"

#include "core/Localisation.h"
#include "core/SettingsPin.h"
#include "shell/DialogLook.h"
#include "shell/PinKeypad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The layout's side margins of 16 leave 233 - 32 = 201 for the keys; three of 63 take 189, so 12
// remain for gaps.
constexpr int padWidth = 233;
constexpr int keySize = 63; // three keys and their gaps fit inside the frame

} // namespace

// For a 1000 x 700 owner at 0,0 and a 233 x 400 pad, left is 383.5 rounded to 384 and top is 300 /
// 3 = 100. A pad larger than its owner gets a negative offset.
QPoint pinPadPosition(const QRect &owner, const QSize &pad)
{
    return {owner.left() + int(std::lround((owner.width() - pad.width()) / 2.0)),
            owner.top() + int(std::lround((owner.height() - pad.height()) / 3.0))};
}

TPINPopupForm::TPINPopupForm(QWidget *owner)
    : QFrame(owner)
    , PINlabel(new QLabel(this))
    , PINEdit(new QLineEdit(this))
    , keypad(new PinKeypad(PINEdit, keySize, this))
    , CancelButton(new QPushButton(this))
    , OKButton(new QPushButton(this))
{
    asDialogPanel(this);
    setFixedWidth(padWidth);
    PINlabel->setAlignment(Qt::AlignCenter);
    PINlabel->setWordWrap(true);
    QFont font = PINlabel->font();
    font.setPointSize(14);
    PINlabel->setFont(font);
    PINEdit->setEchoMode(QLineEdit::Password);
    PINEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    OKButton->setDefault(true);
    PINEdit->setMinimumHeight(dialogButtonHeight);
    for (QPushButton *button : {CancelButton, OKButton})
        giveTouchHeight(button);
    QHBoxLayout *buttons = buttonRow(CancelButton, OKButton);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 12);
    layout->addWidget(PINlabel);
    layout->addWidget(PINEdit);
    layout->addWidget(keypad, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    connect(OKButton, &QPushButton::clicked, this, &TPINPopupForm::OKButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TPINPopupForm::CancelButtonClick);
    // The validator accepts an empty text too, so Return in an empty field also arrives here.
    connect(PINEdit, &QLineEdit::returnPressed, this, &TPINPopupForm::OKButtonClick);
    PINlabel->setText(Translate(QStringLiteral("PIN")));
    // Without this the pad, being a child widget, would appear together with its owner.
    hide();
}

void TPINPopupForm::ShowModalT(const QString &prompt, std::function<void(int result)> answered)
{
    // Opening the pad again replaces a callback that still waits, which is then never called.
    m_visact = true;
    m_answered = std::move(answered);
    PINlabel->setText(prompt);
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    OKButton->setText(Translate(QStringLiteral("OK")));
    applyDialogLook(this);
    keypad->applyDesign();
    adjustSize();
    // Needs the final size, so it follows the texts, the look and adjustSize.
    UpdateFormPosition();
    PINEdit->clear();
    show();
    raise();
    PINEdit->setFocus();
}

void TPINPopupForm::OKButtonClick()
{
    if (!m_visact)
        return;
    finish(SamePinText(PINEdit->text(), PIN) ? same : notSame);
}

void TPINPopupForm::CancelButtonClick()
{
    if (m_visact)
        finish(notSame);
}

void TPINPopupForm::finish(int result)
{
    // The state is reset before the callback runs, so that a ShowModalT made inside it is not
    // undone here.
    m_visact = false;
    PINEdit->clear();
    hide();
    // The callback may open the pad again with an answer of its own.
    const auto answered = std::exchange(m_answered, nullptr);
    if (answered)
        answered(result);
}

void TPINPopupForm::UpdateFormPosition()
{
    if (const QWidget *owner = parentWidget())
        move(pinPadPosition(QRect(QPoint(0, 0), owner->size()), size()));
}
