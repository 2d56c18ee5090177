#pragma once

#include "pages/ClickTracker.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class ToLabel;

// A rounded panel button: a light translucent body with a grey outline and a centred
// caption. Its owner reacts to clicked().
class TovButton : public QWidget
{
    Q_OBJECT
public:
    // scaledFont: the theme's shared font that follows the user interface scale; otherwise
    // the shared font that keeps its size.
    TovButton(QWidget *parent, const QString &caption, bool scaledFont);

    QPointer<ToLabel> text;

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClickTracker m_click;
};
