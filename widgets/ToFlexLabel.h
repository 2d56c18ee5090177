#pragma once

#include "core/ColorRoutines.h"

#include <QWidget>

class QVariantAnimation;
class ToLabel;

// Character entities of a configured text, decoded in one pass: "&amp;", "&apos;", "&quot;",
// "&lt;" and "&gt;" become their characters; what a replacement yields is not read again
// ("&amp;lt;" shows "&lt;").
QString decodeTextEntities(const QString &text);

// A one-line text box: a text that fits stands still (centred with centerIfFit); a text too
// wide swings slowly to and fro, so that all of it can be read.
class ToFlexLabel : public QWidget
{
    Q_OBJECT
public:
    explicit ToFlexLabel(QWidget *parent = nullptr);
    ~ToFlexLabel() override;

    // Shows the text (entities decoded); the same text at the same width changes nothing.
    void setText(const QString &text);
    QString text() const { return FTextx; }
    void setTextFont(const QFont &font);
    void setTextColor(ArgbColor color);
    // Design one measures texts a little wider, as its font runs.
    void setDesignOne(bool designOne);
    // Fits or swings the text for the box's width.
    void DoResize();
    bool swinging() const;
    qreal textWidth() const { return FTWidth; }
    // The inner label, which moves inside the box.
    ToLabel *label() const { return FLabelx; }

    bool centerIfFit = false;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    qreal measure(const QString &text) const;
    void stopSwing();

    QString FTextx;
    qreal saveWidth = -1;
    qreal saveTextWidth = -1;
    qreal FTWidth = 0;
    bool m_designOne = false;
    ToLabel *FLabelx;
    QVariantAnimation *FAnimationx;
};
