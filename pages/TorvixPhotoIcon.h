#pragma once

#include "core/ColorRoutines.h"
#include "core/ProgramClock.h"
#include "pages/PhotoPageGeometry.h"
#include "widgets/Backdrop.h"
#include "widgets/IPhotoIcon.h"
#include "widgets/PhotoIconValues.h"
#include "widgets/RowKinds.h"
#include "widgets/TextFit.h"

#include <QFont>
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

class ClockTimer;
class ShownTicker;
class TorvixPageComponent;
class TorvixPhotoPage;

// One row of a floor-plan page drawn at its own place on the plan. By its node's kind it is
// an image icon (an off and an on picture on a background shape, with the dim level of a
// dimmer), a text icon (a number, a time, a fixed or a free text), a static picture, or the
// host of an embedded view (camera, chart, web page, forecast, player, energy overview) that its
// kind's record makes.
//
// The page places it (placement() with the picture's width in lenX) and hands it the values
// of its status keys (takeStatus); a press reaches the page's onIconClick once: long after
// 1000 ms held, else short on release. The icon paints its shape, level and picture itself;
// the dim sector and shadows reach a little beyond the placed rectangle, so the widget is
// that much larger (contentRect() is the placed part, the only part that takes presses).
// A hosted view covers the placed part and takes its presses itself. An album cover asks the
// controller for the picture at the address its status group holds. Main thread only.
class TorvixPhotoIcon : public QWidget, public BackdropSource, public IPhotoIcon
{
    Q_OBJECT
public:
    static constexpr int longPressMs = 1000;

    TorvixPhotoIcon(TorvixPhotoPage *page, TorvixPageComponent *node, TorvixPageComponent *pageNode,
                    qreal poss, qreal fontsize);
    ~TorvixPhotoIcon() override;

    // What the page layout needs to place the icon.
    PhotoIconPlacement placement() const;
    // Puts the icon's placed part at rect (page coordinates).
    void place(const QRectF &rect);
    QRectF placedRect() const { return m_content; }
    // A text icon: where its text is drawn, on the page, shown from the form fromForm of its
    // textForms on; whether a small plan raised its font to the readable size; and whether it
    // is drawn (a raised text that would run into another icon in each of its forms gives way
    // to it).
    QRectF textBox(int fromForm) const;
    bool textRaised() const;
    bool textShown() const { return istext && m_textForm >= 0; }
    const QFont &textFont() const { return m_font; }
    // The first of its forms the text is shown in (the page's choice); -1: not drawn.
    void setTextForm(int form);
    // The placed part in the icon's own coordinates.
    QRect contentRect() const;
    // The icon's background where it paints one, under the views it hosts.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;
    // Lays out the parts inside the icon; text icons take their font size from lenX.
    void doLayout();
    // A text icon's text as it is drawn in its box: on one line, or (a free text) on more;
    // set smaller, then in a shorter form (a number, a time), then trimmed (a text), where it
    // would run out of the box.
    FittedText shownText() const;
    void HideWebsites();
    void ShowWebsites();
    // The page goes: the long press, the ticking clock, the cameras and the web page stop.
    void willHide();
    // The page is about to show again: a ticking clock shows the time now and goes on.
    void willShow();
    // The page is shown again: the cameras run again.
    void didShow();
    void pauseDemoVideo();
    void showDemoVideo();
    // The page's text and background colours (a plate of type 3 takes the background).
    void setPageColors(ArgbColor fg, ArgbColor bg);

    // A status value for one of the icon's keys, shown as its kind's record says; role 0, 1
    // or 2 tells which of the node's keys a refresh asked for.
    void takeStatus(const QString &key, const QString &value, int role);
    // The keys takeStatus acts on, by kind: the page hands the icon only those.
    QList<PhotoStatusKey> statusKeys() const;
    // The view the icon hosts, when it is one of class View; nullptr otherwise.
    template <class View> View *hostedView() const
    {
        return m_view ? qobject_cast<View *>(m_view->widget()) : nullptr;
    }
    // It hosts a view that shows everything on the plan: a press opens nothing.
    bool showsAllOnPlan() const { return m_view && m_viewLook.selfContained; }
    // How the icon of the node's kind looks and acts.
    const PhotoIconLook &look() const { return m_look; }
    // Asks the controller for what the icon shows; the values go to its page. (An energy
    // element's data is asked for by its node, with the page's own values.)
    void requestValues();

    // What a pushed value makes the icon show.
    void showOnOff(bool on) override;
    void showIconCode(int code) override;
    void showDimLevel(int level) override;
    void showNumber(double value) override;
    void showTime(qint64 seconds) override;
    void showChannel(int channel, qint64 level) override;
    void showThermostat(std::optional<int> mode, std::optional<int> heatCool) override;
    void showFreeText(const QString &value) override;
    void showCover(const QString &address) override;
    void showInView(const QString &data) override;
    // The data the view of the icon it replaces showed last.
    void showKeptInView(const QString &data);
    void setBGRGBColor(int r, int g, int b);
    // The album cover the controller fetched: the icon takes the answer to each of its own
    // requests.
    void parseImage(const QByteArray &bytes);
    void tickTime();
    // The local wall-clock time as the seconds a time value gives.
    static qint64 localClockNow();

    QPointer<TorvixPageComponent> pc;
    QString kind; // the node's kind when the icon was made
    bool onoff = false;
    bool noswitchonoff = false;
    bool islight = false;
    QImage fgicon0, fgicon1;
    QImage shown; // the picture the icon shows now
    int bgtype = 1;
    bool hasdimstatus = false;
    int dimstatus = 0;
    PhotoText textLook; // how a text icon writes its text
    int rgbr = 0, rgbg = 0, rgbb = 0;
    bool mdown = false;
    bool whiteicon = false;
    int rtc_iconstate = 0, rtc_heatcoolstate = 0;
    int showEcoType = 1;
    RunningSeconds timevalue; // the time a clock shows, going on from its last value
    bool istext = false;
    bool isicon = true;
    qreal posx = 0, posy = 0;
    qreal poss = 100, fontsize = 100;
    qreal sizex = 0, sizey = 0;
    qreal lenX = 0;
    bool sizeset = false;
    ArgbColor iconColor = 0xFF00AFED;
    ArgbColor textColor = 0xFFFFFFFF;
    QString text;          // what a text icon shows
    QStringList textForms; // its forms where its room is short: text first, then shorter ones
    QString coverAddress;  // the album cover's last address

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void readText(const PhotoText &look);
    // What a text icon shows: its forms, from the full text to the shortest.
    void setText(const QStringList &forms);
    void readColors(TorvixPageComponent *node, TorvixPageComponent *pageNode);
    void makeView(TorvixPageComponent *node, TorvixPageComponent *pageNode);
    void readPictures(TorvixPageComponent *node, TorvixPageComponent *pageNode);
    QImage optionPicture(const QString &option) const;
    void showRtcPicture();
    void IconLongClick();
    void paintBackground(QPainter &painter, const QRectF &box) const;
    void paintDimLevel(QPainter &painter, const QRectF &box) const;
    void paintText(QPainter &painter, const QRectF &box) const;
    int shownFlags(const FittedText &shown) const;
    // The text as it is drawn when shown from its form form on.
    FittedText fittedFrom(int form) const;
    // The colour the background paints under the icon's picture or text; 0 where it
    // paints none and the plan shows through.
    ArgbColor backgroundFill() const;
    qreal bleed() const;
    // How far a chart, a web page and the cards of hosted views shrink on a plan smaller than
    // their design's: the plan's scale, at most 1 (on a larger plan they keep their natural
    // size and show more, as a chart its axes' labels).
    qreal shrink() const;
    // A clock's text for that time.
    void showTimeText(qint64 seconds);
    // The view's place and colours now.
    PhotoViewPlace viewPlace() const;
    // The view lies on a card of the theme (a chart, a web page).
    bool onCard() const;

    QPointer<TorvixPhotoPage> m_page;
    PhotoIconLook m_look;                   // the look of the node's kind
    QRectF m_content;                       // the placed rectangle, in page coordinates
    ClockTimer *longtimer = nullptr;        // made on the first press
    ShownTicker *timeticker = nullptr;      // a ticking clock's, while it is on screen
    std::unique_ptr<IPhotoIconView> m_view; // the view it hosts
    PhotoViewLook m_viewLook;
    QImage m_picture; // a static picture's image
    QFont m_font;
    int m_textForm = 0;
    ArgbColor m_pageBG = 0xFF000000;
    ArgbColor m_pageFG = 0xFF000000;
    // The text colour the options and the page give, design aside (a hosted chart's).
    ArgbColor m_optionText = 0;
};
