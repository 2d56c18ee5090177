#pragma once

#include <QFrame>
#include <functional>

class QLabel;
class QPushButton;

// Lies over a list that could not be loaded (its request failed, or its answer did not come
// in time): says so and offers to close the dialog. It covers the list, as its child, wherever
// and however large the dialog makes it. The dialog gives it its look (a panel of its own
// style) and its close.
class LoadFailurePanel : public QFrame
{
    Q_OBJECT
public:
    // Hidden until a failure is shown.
    explicit LoadFailurePanel(QWidget *list);

    void showFailure(const QString &text);
    // Hidden again, for the dialog's next opening.
    void clearFailure();
    bool failed() const { return !isHidden(); }

    QLabel *message;
    QPushButton *closeButton; // "Close"
    std::function<void()> onClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
