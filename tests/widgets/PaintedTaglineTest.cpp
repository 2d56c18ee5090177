// The tagline's rim is the line's ink moved round a circle: what drawing the line in black at
// every step gives (the way it was drawn before, here the oracle), but for rounding where two
// glyphs' edges share a pixel (the ink has them blended once, drawing blends them at each step).
#include "core/Localisation.h"
#include "widgets/PaintedPictures.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Builds the expected picture: the rim goes onto a layer of its own in opaque black, that layer is
// blended in once at reduced opacity, and the white line is drawn on top.
QImage drawnAtEveryStep(const QString &language, QSize size)
{
    const QString text = TranslateInto(language, QStringLiteral("Your home at your fingertips"));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QFont font = painted::taglineFont(text, size);
    QTextLayout line(text, font);
    line.beginLayout();
    QTextLine only = line.createLine();
    // A column for each character keeps the whole text on one line, which the centring below
    // relies on.
    only.setNumColumns(int(text.size()));
    line.endLayout();
    const QPointF topLeft((size.width() - only.naturalTextWidth()) / 2,
                          (size.height() - only.ascent() - only.descent()) / 2);
    // The rim is 8 % of the font's pixel size but at least 1: a 50 pixel font gives 4, drawn at
    // distances 4 and 2.
    const qreal rim = qMax(1.0, font.pixelSize() * 0.08);
    // Copies overlap here at full strength; drawn straight onto the picture at 150/255 they would
    // darken wherever they overlap.
    QImage shade(size, QImage::Format_ARGB32_Premultiplied);
    shade.fill(Qt::transparent);
    {
        QPainter s(&shade);
        s.setRenderHint(QPainter::TextAntialiasing);
        s.setPen(Qt::black);
        for (const qreal reach : {rim, rim / 2}) {
            for (int i = 0; i < 8; ++i) {
                const qreal angle = 2 * M_PI * i / 8;
                // Offsets are whole pixels, so each copy keeps the same position within a pixel:
                // at reach 4 the diagonal step is 2.83, rounded to 3.
                line.draw(&s, topLeft + QPoint(qRound(reach * std::cos(angle)),
                                               qRound(reach * std::sin(angle))));
            }
        }
    }
    p.setOpacity(150 / 255.0);
    p.drawImage(0, 0, shade);
    p.setOpacity(1);
    p.setPen(Qt::white);
    line.draw(&p, topLeft);
    return image;
}

TEST(PaintedTaglineTest, TheRimIsWhatDrawingTheLineAtEveryStepGivesButForRounding)
{
    struct Case
    {
        const char *language;
        QSize size;
    } cases[] = {
        {"en", {380, 56}}, {"de", {380, 56}}, {"ru", {1800, 120}},
        {"nl", {300, 90}}, {"fr", {120, 40}}, {"sv", {200, 30}},
    };
    for (const Case &c : cases) {
        const QString language = QString::fromLatin1(c.language);
        const QImage drawn = painted::tagline(language, c.size);
        const QImage expected = drawnAtEveryStep(language, c.size);
        // The loops read expected at the coordinates of drawn, so a size mismatch has to stop the
        // test first.
        ASSERT_EQ(drawn.size(), expected.size()) << c.language;
        int differing = 0;
        int most = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb a = drawn.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                differing += a != b;
                for (const int shift : {0, 8, 16, 24})
                    most =
                        qMax(most, std::abs(int((a >> shift) & 0xff) - int((b >> shift) & 0xff)));
            }
        }
        EXPECT_LE(most, 1) << c.language;
        // Integer division: 380 by 56 is 21280 pixels, so 21 may differ, while 120 by 40 allows 4.
        EXPECT_LE(differing, drawn.width() * drawn.height() / 1000) << c.language;
    }
}

} // namespace
