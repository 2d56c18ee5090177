#include "shell/TPopupLayer.h"

#include "core/Localisation.h"
#include "shell/DialogLook.h"
#include "shell/PinKeypad.h"
#include "widgets/MessageLines.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QTextDocument>
#include <algorithm>

namespace {

constexpr int margin = 15;
// Room between a message and the buttons under it.
constexpr int textGap = 6;
constexpr int buttonWidth = 110;
constexpr int keySize = 57;

QLabel *makeLabel(QWidget *parent, int pointSize)
{
    auto *label = new QLabel(parent);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSize(pointSize);
    label->setFont(font);
    return label;
}

// Shows the translated text, or hides the control when there is none.
template <typename Control> void showText(Control *control, const QString &text)
{
    control->setVisible(!text.isEmpty());
    if (!text.isEmpty())
        control->setText(Translate(text));
}

} // namespace

TPopupLayer::TPopupLayer(QWidget *parent)
    : TCoverLayer(parent)
    , m_panel(new QFrame(this))
    , m_heading(makeLabel(m_panel, 16))
    , m_title(makeLabel(m_panel, 11))
    , m_message(makeLabel(m_panel, 11))
    , m_button1(new QPushButton(m_panel))
    , m_button2(new QPushButton(m_panel))
{
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(QStringLiteral("popuppanel"));
    m_panel->setAutoFillBackground(true);
    m_button1->setObjectName(QStringLiteral("plainButton"));
    connect(m_button1, &QPushButton::clicked, this, [this] {
        if (onButton1)
            onButton1();
    });
    connect(m_button2, &QPushButton::clicked, this, [this] {
        if (onButton2)
            onButton2();
    });
    // While a prompt is up its field keeps the keys: a dialog or page that opens behind it
    // (the connection goes on meanwhile) would take them, and typed digits would be lost.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        if (now && isVisible() && !m_shown.pin.isEmpty() && now->window() == window() &&
            !isAncestorOf(now))
            m_pinField->setFocus();
    });
}

QWidget *TPopupLayer::panel() const
{
    return m_panel;
}

QLineEdit *TPopupLayer::pinField()
{
    makePrompt();
    return m_pinField;
}

PinKeypad *TPopupLayer::keyPad()
{
    makePrompt();
    return m_keyPad;
}

// Most starts never ask for a PIN: the field and its keys are made when first wanted.
void TPopupLayer::makePrompt()
{
    if (m_pinField)
        return;
    m_pinField = new QLineEdit(m_panel);
    m_pinField->hide();
    m_pinField->setEchoMode(QLineEdit::Password);
    m_pinField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    // Return in the PIN field confirms, as the right-hand button does.
    connect(m_pinField, &QLineEdit::returnPressed, m_button2, &QPushButton::click);
    m_keyPad = new PinKeypad(m_pinField, keySize, m_panel);
    m_keyPad->hide();
}

QString TPopupLayer::pinText() const
{
    return m_pinField ? m_pinField->text() : QString();
}

void TPopupLayer::showRecord(const TPopupRec &record)
{
    m_shown = record;
    const bool prompt = !record.pin.isEmpty();
    if (prompt)
        makePrompt();
    if (m_pinField) {
        m_pinField->clear();
        m_pinField->setVisible(prompt);
        m_keyPad->setVisible(prompt);
    }
    showText(m_heading, record.lb);
    showText(m_title, record.l1);
    showText(m_message, record.l2);
    showText(m_button1, record.b1);
    showText(m_button2, record.b2);
    // The button that answers yes or OK is the default one, filled in the accent.
    const bool okFirst = !prompt;
    m_button1->setObjectName(okFirst ? QStringLiteral("defaultButton")
                                     : QStringLiteral("plainButton"));
    m_button2->setObjectName(okFirst ? QStringLiteral("plainButton")
                                     : QStringLiteral("defaultButton"));
    applyDialogLook(m_panel);
    if (m_keyPad) {
        m_keyPad->applyDesign();
        m_keyPad->adjustSize();
    }
    raiseAndShow();
    if (prompt)
        m_pinField->setFocus();
    else
        setFocus();
}

void TPopupLayer::setMessageLines(int room)
{
    const QString message = Translate(m_shown.l2);
    if (m_message->isHidden() || Qt::mightBeRichText(message))
        return;
    // The label's own wrapping breaks right after any "/" (a path's first one too) and lets a
    // word longer than the line run past its edge: such messages are set line by line here,
    // others as the label wraps them.
    const QFontMetricsF metrics(m_message->font());
    const auto width = [&metrics](const QString &piece) {
        return metrics.horizontalAdvance(piece);
    };
    const QStringList words = message.split(QRegularExpression(QStringLiteral("\\s+")));
    const bool ownLines = std::any_of(words.begin(), words.end(), [&](const QString &word) {
        return word.contains(QLatin1Char('/')) || width(word) > room;
    });
    m_message->setText(ownLines ? messageLines(message, width, room) : message);
}

void TPopupLayer::layoutPanel()
{
    const int width = std::min(PopupLayout::panelWidth, this->width());
    const int inner = width - 2 * margin;
    setMessageLines(inner);
    const int textHeight = m_message->isHidden() ? 0 : m_message->heightForWidth(inner);
    int messageHeight = std::max(PopupLayout::messageHeight(m_shown), textHeight);
    int height =
        PopupLayout::panelHeight(m_shown) + messageHeight - PopupLayout::messageHeight(m_shown);
    // The buttons keep below the message's last line, however many lines it wraps to.
    height = std::max(height, PopupLayout::messageTop + textHeight + textGap +
                                  PopupLayout::buttonHeight + 12);
    int buttonTop = height - PopupLayout::buttonHeight - 12;
    if (!m_shown.pin.isEmpty()) {
        messageHeight = textHeight;
        const PopupLayout::PromptPlaces places =
            PopupLayout::promptPlaces(messageHeight, m_keyPad->height());
        m_pinField->setGeometry(margin, places.fieldTop, inner, PopupLayout::fieldHeight);
        m_keyPad->move((width - m_keyPad->width()) / 2, places.keyPadTop);
        height = places.panelHeight;
        buttonTop = places.buttonTop;
    }
    m_panel->setGeometry(PopupLayout::centredPanel({width, height}, size()));
    m_heading->setGeometry(margin, margin, inner, 26);
    m_title->setGeometry(margin, 18, inner, 21);
    m_message->setGeometry(margin, PopupLayout::messageTop, inner, messageHeight);
    const auto [left1, left2] = PopupLayout::buttonLefts(width, buttonWidth, !m_button1->isHidden(),
                                                         !m_button2->isHidden());
    m_button1->setGeometry(left1, buttonTop, buttonWidth, PopupLayout::buttonHeight);
    m_button2->setGeometry(left2, buttonTop, buttonWidth, PopupLayout::buttonHeight);
}

void TPopupLayer::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!m_button1->isHidden())
            m_button1->click();
        return;
    case Qt::Key_Escape:
        escape();
        return;
    default:
        TCoverLayer::keyPressEvent(event);
    }
}

void TPopupLayer::escape()
{
    // A question's second button says no or cancel; a PIN prompt has Cancel first. A popup
    // of one button is just dismissed by it.
    const bool prompt = !m_shown.pin.isEmpty();
    QPushButton *cancel = prompt || m_button2->isHidden() ? m_button1 : m_button2;
    if (!cancel->isHidden())
        cancel->click();
}
