#pragma once

#include "core/ColorRoutines.h"

#include <QImage>
#include <QString>
#include <QWidget>

// Stands where a camera, chart, web page, forecast or player will show
// once that view exists: a quiet panel with the view's symbol and its caption, in the
// colours of the page around it.
class ViewPlaceholder : public QWidget
{
    Q_OBJECT
public:
    // The symbol is a numbered built-in icon.
    ViewPlaceholder(int iconNumber, const QString &caption, QWidget *parent = nullptr);

    // Panel and text colours (design one takes the theme's card colours).
    void setColors(ArgbColor panel, ArgbColor text);
    QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_symbol;
    QString m_caption;
    ArgbColor m_panel = 0xFFFFFFFF;
    ArgbColor m_text = 0xFF000000;
};
