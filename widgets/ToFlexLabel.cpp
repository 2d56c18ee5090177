#include "widgets/ToFlexLabel.h"

#include "widgets/ToLabel.h"

#include <QFontMetricsF>
#include <QVariantAnimation>
#include <QtMath>
#include <cmath>

namespace {

// The swing from the start to the end of the text and back takes twice this.
constexpr int swingMs = 5000;
// Where the swing begins: a little in from the left edge.
constexpr int swingStart = 5;

// One lap of the swing, as the part of the way to the end of the text: out and back, each
// half easing in and out.
qreal outAndBack(qreal progress)
{
    const qreal half = progress < 0.5 ? 2 * progress : 2 - 2 * progress;
    return (1 - std::cos(M_PI * half)) / 2;
}

} // namespace

QString decodeTextEntities(const QString &text)
{
    static const std::pair<QLatin1String, QChar> entities[] = {
        {QLatin1String("&amp;"), QLatin1Char('&')},
        {QLatin1String("&apos;"), QLatin1Char('\'')},
        {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&lt;"), QLatin1Char('<')},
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
    // Each lap goes out and comes back in one run of the animation. (Turning its direction at
    // each new lap would call itself again without end once the animation is stopped: turning
    // a stopped animation moves it to its first or last lap, which is a new lap again.)
    FAnimationx->setDuration(2 * swingMs);
    QEasingCurve swing;
    swing.setCustomType(&outAndBack);
    FAnimationx->setEasingCurve(swing);
    FAnimationx->setLoopCount(-1);
    connect(FAnimationx, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &x) { FLabelx->move(qRound(x.toReal()), 0); });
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
