#pragma once

#include "widgets/ClickTracker.h"

#include <QPointer>
#include <QRgb>
#include <QString>
#include <QWidget>

class ToLabel;

// A rounded panel button: a light translucent body with a grey outline and a centred
// caption, unless its owner gives it another look. Its owner reacts to clicked().
class TovButton : public QWidget
{
    Q_OBJECT
public:
    struct Look
    {
        QRgb fill = 0x669EBEDD;
        QRgb outline = 0xFFD3D3D3;
        qreal outlineWidth = 1;
        qreal cornerRadius = 7;
    };

    // scaledFont: the theme's shared font that follows the user interface scale; otherwise
    // the shared font that keeps its size.
    TovButton(QWidget *parent, const QString &caption, bool scaledFont);

    QPointer<ToLabel> text;
    void setLook(const Look &look);

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    ClickTracker m_click;
    Look m_look;
};
