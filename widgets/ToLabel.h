#pragma once

#include "core/ColorRoutines.h"

#include <QString>
#include <QWidget>

// A one-line text label that can size its width to its text. It paints its text in its own
// colour and font, trimmed at a character when the text does not fit; an ampersand is shown
// as it is. Clicks go through it to the control below.
class ToLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ToLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    ArgbColor textColor() const { return m_color; }
    void setTextColor(ArgbColor color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // A text too long for one line breaks at its words when the lines fit the label's height;
    // otherwise (and without word wrap) it is trimmed.
    void setWordWrap(bool on);
    // How the text is shown at the label's size.
    enum class TextFit { OneLine, Wrapped, Trimmed };
    TextFit textFit() const;

    // The width becomes the text's width plus 10; an empty label keeps its width. The height
    // is not touched.
    void setAutoWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    ArgbColor m_color = 0xFF000000;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
};
