/*
 * Shows an alert over its parent: paintEvent draws the veil and the white box, while child widgets
 * carry the message, button and picture area. Both ways of showing an alert end in showWith, which
 * sets the text, lays out the box and brings it to the front; a picture or its failure comes later
 * through setImage or setImageMissing. Two states steer the layout: hasimage says whether the box
 * has its large size, and whether the picture area is hidden says if the alert asked for a picture
 * at all.
 */
#include "pages/TorvixAlertFrame.h"

#include "core/Localisation.h"
#include "pages/AlertBoxSizing.h"
#include "widgets/Backdrop.h"
#include "widgets/BitmapRoutines.h"
#include "widgets/TLocalImages.h"
#include "widgets/oDesign.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTimer>

namespace {

// Black at an alpha of 0x99, 153 of 255, so the page stays visible at 40 percent.
constexpr QRgb veilColour = 0x99000000;
constexpr QRgb boxColour = 0xFFFFFFFF;
// The classic design has no colours of its own: its button keeps a light blue.
constexpr QRgb classicButtonColour = 0xFF78CDFF;
constexpr int boxRadius = 3;
constexpr int spinnerFrames = 6;
constexpr int spinnerCycleMs = 800;
constexpr int missingIconSize = 40;
constexpr ArgbColor missingColour = 0xFF666666;

// The theme's accent in design one, unless it is too pale to show on the white box.
QColor buttonColour()
{
    const QColor accent = QColor::fromRgba(getHighlightBGColor());
    return getDesign() == 1 && accent.lightness() < 200 ? accent
                                                        : QColor::fromRgba(classicButtonColour);
}

QFont sizedFont(int pointSize)
{
    QFont font = getDefaultFont();
    font.setPointSize(pointSize);
    return font;
}

} // namespace

// The picture area: the turning ring (the frames of the picture "rotate", centred) until a
// picture arrives, then the picture fitted inside with its aspect kept.
class TorvixAlertFrame::Picture : public QWidget
{
public:
    explicit Picture(QWidget *parent)
        : QWidget(parent)
        , m_timer(new QTimer(this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // One turn takes 800 ms, so each of the 6 frames stands for 133 ms.
        m_timer->setInterval(spinnerCycleMs / spinnerFrames);
        connect(m_timer, &QTimer::timeout, this, [this] {
            m_frame = (m_frame + 1) % spinnerFrames;
            update();
        });
    }

    void startWaiting()
    {
        m_picture = QImage();
        // The frames are loaded at the first wait and kept for later alerts.
        if (m_frames.isNull())
            m_frames = TLocalImages::getResourceImage(QStringLiteral("rotate"));
        m_frame = 0;
        m_timer->start();
        update();
    }
    void setPicture(const QImage &picture)
    {
        m_timer->stop();
        m_picture = picture;
        m_missing = false;
        update();
    }
    void setMissing()
    {
        // The running timer is what marks the waiting state, so it must stop before the note can
        // be painted.
        m_timer->stop();
        m_picture = QImage();
        m_missing = true;
        if (m_missingIcon.isNull()) {
            m_missingIcon = TLocalImages::getResourceImage(QStringLiteral("IM411"),
                                                           QSize(missingIconSize, missingIconSize));
            // The icon is coloured once, right after loading; the kept copy already has the
            // colour.
            colorBitmap(m_missingIcon, missingColour);
        }
        update();
    }
    bool waiting() const { return m_timer->isActive(); }
    bool missing() const { return m_missing; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // Waiting goes before the other states. Without the frames picture no ring is drawn and
        // the tests below decide.
        if (waiting() && !m_frames.isNull()) {
            // The frames lie side by side: in a strip 240 pixels wide each is 40, and frame 2
            // starts at x = 80.
            const int side = m_frames.width() / spinnerFrames;
            const QRect source(m_frame * side, 0, side, m_frames.height());
            // The ring is shrunk to a small area but never enlarged, unlike the picture below.
            const QSize shown = source.size().boundedTo(size());
            p.drawImage(
                QRect(rect().center() - QPoint(shown.width() / 2, shown.height() / 2), shown),
                m_frames, source);
            return;
        }
        if (m_missing) {
            paintMissing(p);
            return;
        }
        if (m_picture.isNull())
            return;
        // Scales up as well as down: a 400 x 200 picture in a 200 x 200 area becomes 200 x 100.
        const QSize fitted = m_picture.size().scaled(size(), Qt::KeepAspectRatio);
        drawReadableIcon(
            p, *this,
            QRect(rect().center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted),
            m_picture);
    }

private:
    // The failure icon over the note, centred; the icon is left out where the area is too low.
    void paintMissing(QPainter &p)
    {
        p.setFont(sizedFont(12));
        p.setPen(QColor::fromRgba(missingColour));
        const QString note = Translate(QStringLiteral("No picture available"));
        const int textHeight = p.fontMetrics().height();
        // With a text height of 18 the icon needs 40 + 6 + 18 = 64 pixels. An area 100 high then
        // puts the icon at 18 and the note at 64; one 60 high shows the note alone.
        const bool withIcon = height() >= missingIconSize + 6 + textHeight;
        const int block = withIcon ? missingIconSize + 6 + textHeight : textHeight;
        int top = (height() - block) / 2;
        if (withIcon) {
            p.drawImage(
                QRect((width() - missingIconSize) / 2, top, missingIconSize, missingIconSize),
                m_missingIcon);
            top += missingIconSize + 6;
        }
        p.drawText(QRect(0, top, width(), textHeight), Qt::AlignCenter, note);
    }

    QTimer *m_timer;
    QImage m_frames;
    QImage m_picture;
    QImage m_missingIcon;
    bool m_missing = false;
    int m_frame = 0;
};

TorvixAlertFrame::TorvixAlertFrame(QWidget *parent)
    : QWidget(parent)
    , Afill(new QWidget(this))
    , OKbutton(new QPushButton(QStringLiteral("OK"), Afill))
    , MessLabel(new QLabel(Afill))
    , image(new Picture(Afill))
{
    // Takes the parent's size only once; whoever resizes the parent must resize this panel too.
    if (parent)
        setGeometry(parent->rect());
    // The box is painted by the panel; Afill only carries its children.
    Afill->setAttribute(Qt::WA_TranslucentBackground);
    OKbutton->setFont(sizedFont(14));
    OKbutton->setCursor(Qt::PointingHandCursor);
    connect(OKbutton, &QPushButton::clicked, this, &TorvixAlertFrame::OKClick);
    MessLabel->setFont(sizedFont(18));
    MessLabel->setWordWrap(true);
    MessLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    MessLabel->setTextFormat(Qt::PlainText);
    MessLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    MessLabel->setStyleSheet(QStringLiteral("color: #202020; background: transparent;"));
    // Hidden until ShowMessageWI, so that a picture arriving for a plain message does not open the
    // area.
    image->hide();
    doResize();
}

bool TorvixAlertFrame::isWaiting() const
{
    return image->waiting();
}

void TorvixAlertFrame::ShowMessage(const QString &message)
{
    hasimage = false;
    // The empty picture also stops a ring still turning for the alert before and clears its
    // missing mark.
    image->setPicture(QImage());
    image->hide();
    showWith(message);
}

void TorvixAlertFrame::ShowMessageWI(const QString &message)
{
    hasimage = true;
    image->show();
    image->startWaiting();
    showWith(message);
}

// Expects hasimage and the picture area to be set already, because doResize reads them, together
// with Mess and the label's text, to size the box.
void TorvixAlertFrame::showWith(const QString &message)
{
    Mess = message;
    MessLabel->setText(message);
    const QColor button = buttonColour();
    OKbutton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: %2; border: none; "
                       "border-radius: 5px; } QPushButton:pressed { background: %3; }")
            .arg(button.name(),
                 button.lightness() > 160 ? QStringLiteral("black") : QStringLiteral("white"),
                 button.darker(115).name()));
    doResize();
    show();
    raise();
}

void TorvixAlertFrame::setImage(const QImage &bitmap)
{
    image->setPicture(bitmap);
    // True only after setImageMissing had shrunk the box; while waiting, hasimage is already set.
    if (!hasimage && !image->isHidden()) {
        hasimage = true; // a picture after all: the box grows back
        doResize();
    }
}

void TorvixAlertFrame::setImageMissing()
{
    // The alert shows no picture area, so there is nothing to report as missing.
    if (image->isHidden())
        return;
    image->setMissing();
    // Cleared before doResize, which then chooses the small box and gives the still visible area
    // the strip for the note.
    hasimage = false;
    doResize();
}

bool TorvixAlertFrame::isPictureMissing() const
{
    return !image->isHidden() && image->missing();
}

void TorvixAlertFrame::OKClick()
{
    // The box is kept, not deleted, and the next alert uses it again.
    hide();
}

void TorvixAlertFrame::doResize()
{
    const int lineFeeds = int(Mess.count(QLatin1Char('\n')));
    // Two passes: the first gives the message's width, the second places the box for the height
    // the wrapped text takes at that width.
    const int messageWidth = alertBoxPlacement(size(), hasimage, lineFeeds).message.width();
    const AlertBoxPlacement placed =
        alertBoxPlacement(size(), hasimage, lineFeeds, MessLabel->heightForWidth(messageWidth));
    m_box = placed.box;
    Afill->setGeometry(placed.box);
    OKbutton->setGeometry(placed.button);
    MessLabel->setGeometry(placed.message);
    if (hasimage) {
        image->setGeometry(placed.picture);
    } else {
        // The note of a missing picture: between the message and the button.
        const int top = placed.message.bottom() + 5;
        // With the message's bottom at 120 and the button's top at 170 the note gets 125 to 165,
        // 40 pixels. qMax keeps the height from going below 0 when the two are close.
        image->setGeometry(placed.message.left(), top, placed.message.width(),
                           qMax(0, placed.button.top() - 5 - top));
    }
    update();
}

void TorvixAlertFrame::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    doResize();
}

void TorvixAlertFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(veilColour));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(boxColour));
    // m_box comes from the last doResize, which also placed the children, so the painted box and
    // its contents match.
    p.drawRoundedRect(m_box, boxRadius, boxRadius);
}

QWidget *TorvixAlertFrame::pictureArea() const
{
    return image;
}
