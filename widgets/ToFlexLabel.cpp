#include "widgets/ToFlexLabel.h"

#include "widgets/ToLabel.h"

#include <QFontMetricsF>
#include <QVariantAnimation>
#include <QtMath>

namespace {

// The swing from the start to the end of the text and back takes twice this.
constexpr int swingMs = 5000;
// Where the swing begins: a little in from the left edge.
constexpr int swingStart = 5;

} // namespace

QString decodeTextEntities(const QString &text)
{
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&amp;"), QLatin1Char('&')},  {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&quot;"), QLatin1Char('"')}, {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')}};
    QString decoded;
    decoded.reserve(text.size());
    for (qsizetype i = 0; i < text.size();) {
        bool replaced = false;
        if (text.at(i) == QLatin1Char('&')) {
            for (const auto &[entity, character] : entities) {
                if (QStringView(text).mid(i).startsWith(entity)) {
                    decoded += character;
                    i += entity.size();
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            decoded += text.at(i++);
    }
    return decoded;
}

ToFlexLabel::ToFlexLabel(QWidget *parent)
    : QWidget(parent)
    , FLabelx(new ToLabel(this))
    , FAnimationx(new QVariantAnimation(this))
{
    resize(120, 17);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    FLabelx->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabelx->setGeometry(0, 0, 0, height());
    FAnimationx->setDuration(swingMs);
    FAnimationx->setEasingCurve(QEasingCurve::InOutSine);
    FAnimationx->setLoopCount(-1);
    connect(FAnimationx, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &x) { FLabelx->move(qRound(x.toReal()), 0); });
    // Each lap goes out and comes back, as the text swings.
    connect(FAnimationx, &QAbstractAnimation::currentLoopChanged, this, [this] {
        FAnimationx->setDirection(FAnimationx->direction() == QAbstractAnimation::Forward
                                      ? QAbstractAnimation::Backward
                                      : QAbstractAnimation::Forward);
    });
}

ToFlexLabel::~ToFlexLabel()
{
    FAnimationx->stop();
}

void ToFlexLabel::setTextFont(const QFont &font)
{
    FLabelx->setFont(font);
    saveTextWidth = -1;
    if (!FTextx.isEmpty()) {
        const QString shown = FTextx;
        FTextx.clear();
        setText(shown);
    }
}

void ToFlexLabel::setTextColor(ArgbColor color)
{
    FLabelx->setTextColor(color);
}

void ToFlexLabel::setDesignOne(bool designOne)
{
    m_designOne = designOne;
}

qreal ToFlexLabel::measure(const QString &text) const
{
    const qreal w = QFontMetricsF(FLabelx->font()).horizontalAdvance(text);
    return m_designOne ? w * 1.08 + 10 : w;
}

void ToFlexLabel::setText(const QString &text)
{
    const QString decoded = decodeTextEntities(text);
    const qreal w = measure(decoded);
    if (decoded == FTextx && width() == saveWidth && w == saveTextWidth)
        return;
    stopSwing();
    saveWidth = width();
    FTextx = decoded;
    FLabelx->setText(decoded);
    FTWidth = saveTextWidth = w;
    FLabelx->resize(qCeil(w) + 1, height());
    DoResize();
}

void ToFlexLabel::stopSwing()
{
    FAnimationx->stop();
    FAnimationx->setDirection(QAbstractAnimation::Forward);
}

void ToFlexLabel::DoResize()
{
    FLabelx->resize(FLabelx->width(), height());
    if (FTWidth < width()) {
        stopSwing();
        FLabelx->move(0, 0);
        if (centerIfFit) {
            FLabelx->resize(width(), height());
            FLabelx->setAlignment(Qt::AlignCenter);
        }
        return;
    }
    FLabelx->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    FLabelx->resize(qCeil(FTWidth) + 1, height());
    const qreal end = -(FTWidth - width());
    if (swinging() && FAnimationx->endValue().toReal() == end)
        return;
    stopSwing();
    FAnimationx->setStartValue(qreal(swingStart));
    FAnimationx->setEndValue(end);
    FAnimationx->start();
}

bool ToFlexLabel::swinging() const
{
    return FAnimationx->state() == QAbstractAnimation::Running;
}

void ToFlexLabel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    DoResize();
}
