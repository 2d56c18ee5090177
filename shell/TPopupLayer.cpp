#include "shell/TPopupLayer.h"

#include "core/Localisation.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

namespace {

constexpr int margin = 15;
constexpr int buttonWidth = 110;
constexpr int buttonHeight = 30;
constexpr QChar eraseKey(0x232B); // ⌫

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
    , m_pinField(new QLineEdit(m_panel))
    , m_keyPad(new QWidget(m_panel))
{
    setFocusPolicy(Qt::StrongFocus);
    m_panel->setObjectName(QStringLiteral("popuppanel"));
    m_panel->setStyleSheet(
        QStringLiteral("#popuppanel { background: palette(window); border: 1px solid palette(mid);"
                       " border-radius: 8px; }"));
    m_pinField->setEchoMode(QLineEdit::Password);
    m_pinField->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    connect(m_button1, &QPushButton::clicked, this, [this] {
        if (onButton1)
            onButton1();
    });
    connect(m_button2, &QPushButton::clicked, this, [this] {
        if (onButton2)
            onButton2();
    });
    // Return in the PIN field confirms, as the right-hand button does.
    connect(m_pinField, &QLineEdit::returnPressed, m_button2, &QPushButton::click);
    buildKeyPad();
}

QWidget *TPopupLayer::panel() const
{
    return m_panel;
}

void TPopupLayer::buildKeyPad()
{
    m_keyPad->resize(PopupLayout::keyPadWidth, 217);
    const auto addKey = [this](QChar key, QRect place) {
        auto *button = new QPushButton(QString(key), m_keyPad);
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        QFont font = button->font();
        font.setPointSize(30);
        button->setFont(font);
        button->setGeometry(place);
        connect(button, &QPushButton::clicked, this, [this, key] { pressKey(key); });
    };
    for (int digit = 1; digit <= 9; ++digit) {
        const int column = (digit - 1) % 3;
        const int row = (digit - 1) / 3;
        addKey(QChar('0' + digit), QRect(column * 60, row * 60, 57, 57));
    }
    addKey(QLatin1Char('0'), QRect(0, 180, 117, 49));
    addKey(eraseKey, QRect(120, 180, 57, 49));
}

void TPopupLayer::pressKey(QChar key)
{
    const PinEntry after = pressPinKey({m_pinField->text(), m_pinField->cursorPosition()}, key);
    m_pinField->setText(after.text);
    m_pinField->setCursorPosition(after.caret);
}

QString TPopupLayer::pinText() const
{
    return m_pinField->text();
}

void TPopupLayer::showRecord(const TPopupRec &record)
{
    m_shown = record;
    const bool prompt = !record.pin.isEmpty();
    m_pinField->clear();
    m_pinField->setVisible(prompt);
    m_keyPad->setVisible(prompt);
    showText(m_heading, record.lb);
    showText(m_title, record.l1);
    showText(m_message, record.l2);
    showText(m_button1, record.b1);
    showText(m_button2, record.b2);
    raiseAndShow();
    if (prompt)
        m_pinField->setFocus();
    else
        setFocus();
}

void TPopupLayer::layoutPanel()
{
    const QRect place = PopupLayout::centredPanel(
        {PopupLayout::panelWidth, PopupLayout::panelHeight(m_shown)}, size());
    m_panel->setGeometry(place);
    const int width = place.width();
    const int inner = width - 2 * margin;
    m_heading->setGeometry(margin, margin, inner, 26);
    m_title->setGeometry(margin, 18, inner, 21);
    m_message->setGeometry(margin, 40, inner, PopupLayout::messageHeight(m_shown));
    m_pinField->setGeometry(16, 72, width - 32, 22);
    m_keyPad->move((width - PopupLayout::keyPadWidth) / 2, PopupLayout::keyPadTop);
    const auto [left1, left2] = PopupLayout::buttonLefts(width, buttonWidth, !m_button1->isHidden(),
                                                         !m_button2->isHidden());
    const int top = place.height() - buttonHeight - 12;
    m_button1->setGeometry(left1, top, buttonWidth, buttonHeight);
    m_button2->setGeometry(left2, top, buttonWidth, buttonHeight);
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
        if (!m_button2->isHidden())
            m_button2->click();
        return;
    default:
        TCoverLayer::keyPressEvent(event);
    }
}
