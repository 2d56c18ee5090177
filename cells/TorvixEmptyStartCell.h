#pragma once

#include "widgets/TorvixBaseCell.h"

#include <QImage>
#include <QRect>
#include <QRectF>
#include <array>

class ImageControl;
class QLabel;
class TovButton;

// The season of the start screen: its picture and the accent colour of its buttons.
struct StartSeason
{
    QString picture;
    ArgbColor accent;
};
// By month (1 to 12): spring from March, summer from June, autumn from September,
// winter from December.
StartSeason startSeason(int month);

// Where the start screen's parts go in a cell of that size.
struct StartCellPlacement
{
    QRectF season; // covers the cell at 3:2, centred
    QRectF logo;
    QSizeF tagline; // at the top left corner
    QRectF setup;
    std::array<QRectF, 3> demos;
};
StartCellPlacement startCellPlacement(qreal width, qreal height);
// The hint that the profile has to be loaded: below the settings button, or above the demo
// buttons where the cell ends too soon; as wide as the cell less a margin.
QRectF startHintPlacement(const StartCellPlacement &placed, qreal width, qreal height,
                          qreal hintHeight);
// The size the season's picture is drawn at to cover shown: a little wider, in steps, so a
// window that grows by a few pixels keeps its picture; never less than one step.
QSize seasonPictureSize(QSizeF shown);
// The part of the season's picture (drawn at picture) that a cell of that size shows where the
// picture is placed at season, with a margin for the smoothing of the shown picture.
QRect seasonPartShown(const QRectF &season, QSizeF cell, QSize picture);
// The cell is 500 high at scale 1, or as high as the page that holds it (ownerHeight,
// negative: none), but never below 300.
qreal startCellHeight(qreal ownerHeight, qreal scale);

// The row of the placeholder page ("emptystartup") that a page stack shows while no
// configuration is loaded: a picture of the season, the logo and tagline, three buttons
// that start the built-in demos and one that opens the settings.
class TorvixEmptyStartCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixEmptyStartCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void doLayout(QObject *Sender) override;
    // The landscape covers the whole cell: it takes no card (whose shadow would be drawn
    // under the picture for nothing).
    void updategrouping() override;

    // The settings button: the main window opens the settings.
    void onClickSetup();
    // The demo buttons: the main window starts that built-in demo.
    void onDemo1();
    void onDemo2();
    void onDemo3();
    // Shows, while the account's gateway is connected (and no demo runs), that its profile
    // has to be loaded: this screen then only means that none is loaded yet. Checked every
    // second, as the connection comes and goes.
    void updateProfileHint();

    TovButton *configButton;
    TovButton *demo1;
    TovButton *demo2;
    TovButton *demo3;
    // The pictures keep their bitmaps (the logo, the tagline and the season, drawn at the size
    // it is shown at and again only when it is shown larger).
    ImageControl *Logo;
    ImageControl *logost;
    ImageControl *BGimage;
    QLabel *profileHint;

protected:
    // A language chosen in the settings shows at once: the tagline and the settings button.
    void changeEvent(QEvent *event) override;

private:
    TovButton *makeButton(const QString &caption, ArgbColor accent);
    static QImage taglinePicture();
    ImageControl *makePicture(const QImage &picture);
    // The season's picture for its place: before the window's first picture only the part
    // in view is drawn, the whole follows that picture.
    void showSeason(const QRectF &season);
    void placeProfileHint();

    QString m_seasonPicture;
    QSize m_seasonSize; // of the season's picture asked for last
    QRect m_seasonPart; // what was drawn of it while it shows in part
    bool m_seasonInPart = false;
};
