#pragma once

#include "core/ColorRoutines.h"
#include "widgets/TextFit.h"

#include <QString>
#include <QWidget>
#include <optional>

// A text label that can size its width to its text. It paints its text in its own colour and
// font, on one line unless it may wrap, set smaller where it may shrink, and trimmed at a
// character when it does not fit otherwise (see fitText); an ampersand is shown as it is.
// Clicks go through it to the control below.
class ToLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ToLabel(QWidget *parent = nullptr);

    QString text() const { return m_text; }
    void setText(const QString &text);
    // A caption followed by a value (a time, a number): the value is never the part broken
    // or cut; the caption gives way.
    void setText(const QString &caption, const QString &value);
    ArgbColor textColor() const { return m_color; }
    void setTextColor(ArgbColor color);
    Qt::Alignment alignment() const { return m_alignment; }
    void setAlignment(Qt::Alignment alignment);

    // A text too long for one line breaks at its words when the lines fit the label's height,
    // and as a last resort inside a word too long for a line.
    void setWordWrap(bool on);
    // A text that does not fit is set smaller, down to its floor, before it is broken or cut.
    void setShrinkToFit(bool on);
    // How the text is shown at the label's size, and in which font.
    using TextFit = ::TextFit;
    TextFit textFit() const;
    QFont shownFont() const;
    // How the text would be shown at another size.
    FittedText fittedIn(const QSize &size) const;

    // The width becomes the text's width plus 10; an empty label keeps its width. The height
    // is not touched.
    void setAutoWidth();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    const FittedText &fitted() const;
    void refit();

    QString m_text;
    qsizetype m_valueLength = 0; // the value at the text's end
    ArgbColor m_color = 0xFF000000;
    Qt::Alignment m_alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool m_wordWrap = false;
    bool m_shrink = false;
    // How the text was last set, worked out on demand, and the size and font it was for.
    mutable std::optional<FittedText> m_fitted;
    mutable struct
    {
        QSize size;
        QFont font;
    } m_fittedFor;
};
