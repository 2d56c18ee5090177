/*
 * Covers a list with a message and a close button when loading failed. The panel is hidden at
 * first; showFailure fills, fits and raises it, and an event filter on the list keeps it the
 * list's size.
 */
#include "shell/LoadFailurePanel.h"

#include "core/Localisation.h"
#include "shell/DialogLook.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr int buttonWidth = 160;

} // namespace

LoadFailurePanel::LoadFailurePanel(QWidget *list)
    : QFrame(list)
    , message(new QLabel(this))
    , closeButton(new QPushButton(this))
{
    setAttribute(Qt::WA_StyledBackground);
    message->setWordWrap(true);
    message->setAlignment(Qt::AlignCenter);
    closeButton->setMinimumWidth(buttonWidth);
    giveTouchHeight(closeButton);
    closeButton->setCursor(Qt::PointingHandCursor);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(message);
    layout->addWidget(closeButton, 0, Qt::AlignHCenter);
    layout->addStretch();
    // onClose is looked up at the click, so the dialog may set it after construction or leave it
    // empty.
    connect(closeButton, &QPushButton::clicked, this, [this] {
        if (onClose)
            onClose();
    });
    list->installEventFilter(this);
    hide();
}

void LoadFailurePanel::showFailure(const QString &text)
{
    message->setText(text);
    // Translated at each showing, so the button follows a change of language.
    closeButton->setText(Translate(QStringLiteral("Close")));
    setGeometry(parentWidget()->rect());
    show();
    raise();
}

void LoadFailurePanel::clearFailure()
{
    hide();
}

bool LoadFailurePanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is passed on, so the list still handles its own resize.
    return QFrame::eventFilter(watched, event);
}
