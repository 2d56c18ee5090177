/*
 * Lays out and runs a start page: a seasonal landscape with a logo, a tagline and four buttons
 * over it, plus a hint that comes and goes with the connection. Free functions compute the
 * geometry from plain sizes; doLayout sets the cell's height first, then applies that geometry and
 * hands the landscape's place to showSeason, which draws a new bitmap only when a larger one or
 * another part is needed. A timer drives the hint independently of layout. Button clicks go
 * through askMainWindow, which defers them to the event loop.
 */
#include "cells/TorvixEmptyStartCell.h"

#include "core/Localisation.h"
#include "core/ProgramClock.h"
#include "model/IKanzo.h"
#include "model/IMainWindow.h"
#include "widgets/BuiltinImages.h"
#include "widgets/FirstPicture.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/ToLabel.h"
#include "widgets/TovButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <cmath>

namespace {

constexpr qreal pictureAspect = 1.5;
constexpr int seasonWidthStep = 100;
constexpr qreal setupHeight = 60;
constexpr qreal demoWidth = 120;
constexpr qreal demoHeight = 50;
constexpr qreal captionPointSize = 20;
constexpr qreal hintMargin = 10;
constexpr qreal hintGap = 12;
constexpr qreal hintPointSize = 13;
constexpr int hintCheckMs = 1000;

// A demo or the settings replace the view tree, and with it this cell and the button
// whose click is still being handled: the request goes once the click is over.
void askMainWindow(void (*request)(IMainWindow &window))
{
    // Queued on the application object rather than on the cell, so the request still arrives when
    // the cell is gone by then. The window is looked up on delivery, and without one nothing
    // happens.
    QMetaObject::invokeMethod(
        qApp,
        [request] {
            if (IMainWindow *window = MainWindow())
                request(*window);
        },
        Qt::QueuedConnection);
}

} // namespace

StartSeason startSeason(int month)
{
    if (month >= 3 && month <= 5)
        return {QStringLiteral("lente.jpeg"), 0xFFF2BDD6};
    if (month >= 6 && month <= 8)
        return {QStringLiteral("zomer.jpeg"), 0xFFCC9E21};
    if (month >= 9 && month <= 11)
        return {QStringLiteral("herfst.jpeg"), 0xFFB87508};
    // December, January and February match none of the ranges above and end here, as would any
    // number outside 1 to 12.
    return {QStringLiteral("winter.jpeg"), 0xFF4FC2E8};
}

StartCellPlacement startCellPlacement(qreal width, qreal height)
{
    const qreal w = width;
    const qreal h = height;
    StartCellPlacement placed;
    // The picture fills the side that needs more and overhangs the other. In a 400 by 600 cell,
    // 400 is not above 1.5 * 600 = 900, so it becomes 900 by 600 at x = -250 and the cell shows
    // its middle.
    if (w > pictureAspect * h)
        placed.season = QRectF(0, (h - w / pictureAspect) / 2, w, w / pictureAspect);
    else
        placed.season = QRectF((w - pictureAspect * h) / 2, 0, pictureAspect * h, h);
    placed.logo = QRectF(0, h / 5, w, h / 3);
    placed.tagline = QSizeF(2.5 * h / 6, h / 6);
    const qreal setupWidth = w < 250 ? w - 10 : 240;
    // Below a height of 400 the fixed distance of 100 from the bottom takes over, which leaves 40
    // under the button. At height 300 the top is min(225, 200) = 200.
    placed.setup = QRectF((w - setupWidth) / 2, qMin(h * 6 / 8, h - 100), setupWidth, setupHeight);
    // The fixed distance takes over below a height of about 453. At 300 the demo buttons span 130
    // to 180, which keeps them 20 above the settings button.
    const qreal demoTop = qMin(h * 5 / 8, h - 170);
    // The three buttons side by side, narrower where the cell is too narrow to leave a
    // margin beside them.
    constexpr qreal demoGap = 20;
    constexpr qreal demoMargin = 12;
    constexpr qreal fullRow = 3 * demoWidth + 2 * demoGap;
    // Buttons and gaps shrink by the same factor: at a width of 300 the row is 276 instead of 400,
    // with buttons 82.8 and gaps 13.8 wide.
    const qreal row = qMin(fullRow, w - 2 * demoMargin);
    const qreal buttonWidth = demoWidth * row / fullRow;
    const qreal gap = demoGap * row / fullRow;
    for (int i = 0; i < 3; ++i)
        placed.demos[i] =
            QRectF((w - row) / 2 + i * (buttonWidth + gap), demoTop, buttonWidth, demoHeight);
    return placed;
}

QRectF startHintPlacement(const StartCellPlacement &placed, qreal width, qreal height,
                          qreal hintHeight)
{
    qreal top = placed.setup.bottom() + hintGap;
    // In a 600 high cell the settings button ends at 510, so a 60 high hint spans 522 to 582 and
    // stays within 590. At 300 it would reach 332, so it moves up to 130 - 12 - 60 = 58.
    if (top + hintHeight > height - hintMargin)
        top = placed.demos[0].top() - hintGap - hintHeight;
    return QRectF(hintMargin, top, width - 2 * hintMargin, hintHeight);
}

QSize seasonPictureSize(QSizeF shown)
{
    // Rounds up to whole steps: 820 shown gives 900 by 600, and 901 gives 1000 by 667.
    const int steps = qMax(1, int(std::ceil(shown.width() / seasonWidthStep)));
    const int width = steps * seasonWidthStep;
    return QSize(width, int(std::ceil(width / pictureAspect)));
}

QRect seasonPartShown(const QRectF &season, QSizeF cell, QSize picture)
{
    constexpr int smoothing = 2;
    const QRectF shown = season & QRectF(QPointF(), cell);
    // Has to come before the divisions below, as an empty season would make them divide by zero.
    if (shown.isEmpty() || season.isEmpty())
        return {};
    const qreal across = picture.width() / season.width();
    const qreal down = picture.height() / season.height();
    // Converts from cell to picture coordinates. A season of 900 by 600 at x = -250 in a 400 by
    // 600 cell, drawn at 900 by 600, gives x from 250 to 650; the margin widens that to 248 to
    // 652, while the clip keeps the height at 0 to 600.
    const QRectF part((shown.left() - season.left()) * across, (shown.top() - season.top()) * down,
                      shown.width() * across, shown.height() * down);
    return part.toAlignedRect().adjusted(-smoothing, -smoothing, smoothing, smoothing) &
           QRect(QPoint(), picture);
}

qreal startCellHeight(qreal ownerHeight, qreal scale)
{
    if (ownerHeight < 0)
        return 500 * scale;
    // The scale applies to the minimum only; a larger owner's height is taken as it is.
    return qMax(ownerHeight, 300 * scale);
}

TorvixEmptyStartCell::TorvixEmptyStartCell(QObject *AOwner, TorvixPageComponent *pc,
                                           QWidget *parent)
    : TorvixBaseCell(AOwner, pc, parent)
{
    takeOutCard();
    BGfill.attached = false;
    for (ToLabel *label : {leftLabel.data(), rightLabel.data()}) {
        if (label)
            label->hide();
    }
    // Chosen once, so a cell that stays open into the next season keeps its picture and accent
    // colour.
    const StartSeason season = startSeason(programClock().now().date().month());
    m_seasonPicture = season.picture;
    // Made first, so the season lies below the logo and the tagline; its picture comes with
    // the layout, at the size it is shown at.
    BGimage = makePicture(QImage());
    Logo = makePicture(TLocalImages::getResourceImage(QStringLiteral("startuplogo")));
    logost = makePicture(taglinePicture());
    configButton = makeButton(Translate(QStringLiteral("Setup")), season.accent);
    demo1 = makeButton(QStringLiteral("DEMO 1"), season.accent);
    demo2 = makeButton(QStringLiteral("DEMO 2"), season.accent);
    demo3 = makeButton(QStringLiteral("DEMO 3"), season.accent);
    connect(configButton, &TovButton::clicked, this, &TorvixEmptyStartCell::onClickSetup);
    connect(demo1, &TovButton::clicked, this, &TorvixEmptyStartCell::onDemo1);
    connect(demo2, &TovButton::clicked, this, &TorvixEmptyStartCell::onDemo2);
    connect(demo3, &TovButton::clicked, this, &TorvixEmptyStartCell::onDemo3);

    // Light text on a dark plate: it stands out from every season's picture.
    profileHint = new QLabel(this);
    profileHint->setWordWrap(true);
    profileHint->setAlignment(Qt::AlignCenter);
    profileHint->setTextFormat(Qt::PlainText);
    QFont hintFont = profileHint->font();
    hintFont.setPointSizeF(hintPointSize * getUiScale());
    profileHint->setFont(hintFont);
    profileHint->setStyleSheet(QStringLiteral("QLabel { color: white; background: rgba(0, 0, 0, "
                                              "170); border-radius: 6px; padding: 8px; }"));
    profileHint->setText(Translate(QStringLiteral("Connected, but no profile is loaded yet: "
                                                  "choose %1 > %2."))
                             .arg(Translate(QStringLiteral("Actions")),
                                  Translate(QStringLiteral("Reload profile"))));
    profileHint->hide();
    auto *hintCheck = new QTimer(this);
    connect(hintCheck, &QTimer::timeout, this, &TorvixEmptyStartCell::updateProfileHint);
    hintCheck->start(hintCheckMs);
    // Checks once right away, so the hint need not wait for the timer's first tick.
    updateProfileHint();
}

void TorvixEmptyStartCell::updateProfileHint()
{
    const IKanzo *kanzo = Kanzo();
    const bool wanted = kanzo && kanzo->demoNumber() == 0 && kanzo->isConnected();
    // isVisibleTo tells whether the hint would show if the cell did. With isVisible, a hint wanted
    // in a hidden cell would look like a change at every tick and be placed again each time.
    if (wanted != profileHint->isVisibleTo(this)) {
        profileHint->setVisible(wanted);
        profileHint->raise();
        placeProfileHint();
    }
}

// Only a shown hint is placed: measuring its wrapped text loads its font, a noticeable share of
// a start that shows no hint.
void TorvixEmptyStartCell::placeProfileHint()
{
    if (profileHint->isHidden())
        return;
    // The same width as startHintPlacement gives the hint, so the wrapped height measured here
    // fits the rectangle it gets.
    const qreal hintWidth = width() - 2 * hintMargin;
    profileHint->setGeometry(startHintPlacement(startCellPlacement(width(), height()), width(),
                                                height(),
                                                profileHint->heightForWidth(int(hintWidth)))
                                 .toRect());
}

void TorvixEmptyStartCell::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        logost->setBitmap(taglinePicture());
        configButton->text->setText(Translate(QStringLiteral("Setup")));
    }
    TorvixBaseCell::changeEvent(event);
}

// The tagline in the language of the program, in English where there is none.
QImage TorvixEmptyStartCell::taglinePicture()
{
    const QImage own =
        TLocalImages::getResourceImage(QStringLiteral("startuptagline_") + currentLanguage());
    return own.isNull() ? TLocalImages::getResourceImage(QStringLiteral("startuptagline")) : own;
}

ImageControl *TorvixEmptyStartCell::makePicture(const QImage &picture)
{
    auto *image = new ImageControl(this);
    image->setBitmap(picture);
    // A tap on a picture is a tap on the cell.
    connect(image, &ImageControl::clicked, this, [this, image] { SelectCell(image); });
    image->show();
    return image;
}

TovButton *TorvixEmptyStartCell::makeButton(const QString &caption, ArgbColor accent)
{
    auto *button = new TovButton(this, caption, false);
    button->setLook({0xFFFFFFFF, accent, 3, 3});
    QFont font = button->text->font();
    font.setPointSizeF(captionPointSize);
    button->text->setFont(font);
    button->text->setTextColor(accent);
    button->show();
    return button;
}

void TorvixEmptyStartCell::doLayout(QObject *Sender)
{
    TorvixBaseCell::doLayout(Sender);
    const auto *owner = qobject_cast<const QWidget *>(xOwner.data());
    // Comes before the placement, which is computed from height(). An owner that is missing or no
    // widget counts as -1 and gives the default height.
    setCellHeight(startCellHeight(owner ? owner->height() : -1, getUiScale()));
    const StartCellPlacement placed = startCellPlacement(width(), height());
    BGimage->setGeometry(placed.season.toRect());
    showSeason(placed.season);
    Logo->setGeometry(placed.logo.toRect());
    logost->resize(placed.tagline.toSize());
    configButton->setGeometry(placed.setup.toRect());
    TovButton *demos[] = {demo1, demo2, demo3};
    for (int i = 0; i < 3; ++i)
        demos[i]->setGeometry(placed.demos[i].toRect());
    placeProfileHint();
}

void TorvixEmptyStartCell::showSeason(const QRectF &season)
{
    const QSize wanted = seasonPictureSize(season.size());
    // m_seasonSize starts out invalid with a width of -1, so the first layout counts as larger.
    // After that it only grows, and a shrinking cell keeps its bitmap. Comparing widths is enough,
    // as the height follows from the width.
    const bool larger = wanted.width() > m_seasonSize.width();
    if (larger)
        m_seasonSize = wanted;
    if (!awaitsFirstPicture(*this)) {
        // A picture that did not grow is still drawn once more if it shows only in part; clearing
        // the flag then leaves the waiting callback nothing to do.
        if (larger || std::exchange(m_seasonInPart, false))
            BGimage->setBitmap(TLocalImages::getResourceImage(m_seasonPicture, m_seasonSize));
        return;
    }
    // The landscape is larger than the cell (a narrow window shows less than half of it): the
    // window's first picture waits only for the part in view.
    const QRect part = seasonPartShown(season, size(), m_seasonSize);
    // A part already drawn at this size serves as long as it contains the new one, so repeated
    // layouts before the first picture cost no drawing.
    if (!larger && m_seasonInPart && m_seasonPart.contains(part))
        return;
    m_seasonPart = part;
    BGimage->setBitmap(BuiltinImages::namedPicturePart(m_seasonPicture, m_seasonSize, part));
    // The old flag value ensures that only the first partial drawing registers a callback. The
    // callback reads the size when it runs, so it draws the whole at the largest size asked for in
    // the meantime.
    if (!std::exchange(m_seasonInPart, true)) {
        afterFirstPicture(*this, [this] {
            if (std::exchange(m_seasonInPart, false))
                BGimage->setBitmap(TLocalImages::getResourceImage(m_seasonPicture, m_seasonSize));
        });
    }
}

void TorvixEmptyStartCell::updategrouping()
{
    TorvixBaseCell::updategrouping();
    // Repeated after the base class has regrouped, so the cell ends without a card whatever that
    // call set up.
    takeOutCard();
}

void TorvixEmptyStartCell::onClickSetup()
{
    askMainWindow([](IMainWindow &window) { window.GotoMenu(1); });
}

void TorvixEmptyStartCell::onDemo1()
{
    // The demos go to the main window as negative account numbers, -1 to -3 in the order of the
    // buttons.
    askMainWindow([](IMainWindow &window) { window.GotoAccount(-1); });
}

void TorvixEmptyStartCell::onDemo2()
{
    askMainWindow([](IMainWindow &window) { window.GotoAccount(-2); });
}

void TorvixEmptyStartCell::onDemo3()
{
    askMainWindow([](IMainWindow &window) { window.GotoAccount(-3); });
}
