#pragma once

#include "core/ColorRoutines.h"
#include "gateway/IStatusIconHeader.h"
#include "widgets/Backdrop.h"
#include "widgets/ClickTracker.h"

#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <functional>

class ImageControl;
class ToLabel;
class TorvixPageComponent;

// The two process-wide handlers of header taps, set by the main window at start-up: a tap
// on the status icon and a tap on the title or the bar. Empty until then.
struct PageHeaderHooks
{
    std::function<void()> StatusIconClickHook;
    std::function<void()> HeaderClickHook;
};
PageHeaderHooks &pageHeaderHooks();

// What decides the classic back button's width: the standard width, the button's own room
// beside its caption (its tip and some air), how wide its caption and the title are at a
// share of their fonts' sizes, the header's width, where the button starts and the gap
// before the title.
struct BackButtonRoom
{
    int standard = 80;
    int captionFrame = 0;
    std::function<int(qreal)> captionAt;
    std::function<int(qreal)> titleAt;
    int headerWidth = 0;
    int left = 10;
    int gap = 10;
};
// The classic back button's width: room for its caption whole where the header also has room
// for the title, centred; else the caption and the title are set smaller alike, down to their
// floor, and the button is as wide as its smaller caption; below that the title keeps its
// floor size and the button takes what is left (its caption smaller still, then trimmed).
// Never narrower than the standard width.
int classicBackButtonWidth(const BackButtonRoom &room);

// A header's height before the interface scale.
inline constexpr int pageHeaderHeight = 50;

// The status icon's square at the right end of a header: 10 inside the header's edges while
// that leaves it at least minSide (the platform's small icon), else minSide high and centred,
// so that the way out of kiosk mode stays a target at every scale.
QRect statusIconPlace(int headerWidth, int headerHeight, int minSide);
// The platform's small icon size, the status icon's least side.
int smallIconSide();

// The page controller as its header reaches it.
class IPageHeaderOwner
{
public:
    virtual ~IPageHeaderOwner() = default;
    // The back button was clicked.
    virtual void back() = 0;
};

// The title bar at the top of a page: the page's name in the middle, an optional back
// button at the left, and at the right the status icon in which the controller shows the
// connection state. The classic style paints a dark gradient bar with a bold title and a
// caption back button; design one a flat bar in the theme's header colours with a thin
// bottom line and an arrow back button.
//
// The page controller creates one per page (AOwner, the page controller; pc, the page node
// or none) and holds it; made inside a parent that docks its children (DockLayout) it docks
// itself at the top. The controller's rescale calls rescale after a scale or design change.
// The back button calls the owner's back() (an IPageHeaderOwner) once the click is over. A header
// being freed while it shows the connection state tells the controller first. Main thread only.
class TorvixPageHeader : public QWidget, public IStatusIconHeader, public BackdropSource
{
    Q_OBJECT
public:
    TorvixPageHeader(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixPageHeader() override;

    // Title width, background and children; also run on every resize.
    virtual void doLayout(QObject *Sender);
    // Applies the current user interface scale and design style to the whole header.
    void rescale();
    // A back button with this caption (classic) in place of any earlier one.
    void setBackButton(const QString &name);
    // Frees the back button; its caption is kept, and rescale builds no new one.
    void removeBackButton();
    // Title colour; design one takes the theme's header colours instead.
    void setFGColor(ArgbColor c);
    // Stored in the classic style (the gradient stays what is painted); ignored in design one.
    void setBGColor(ArgbColor c);

    void back(QObject *Sender);
    void StatusIconClick(QObject *Sender);
    void HeaderClick(QObject *Sender);

    bool hasStatusIcon() const override;
    // The built-in icon in the header's second foreground colour; an icon the image store
    // does not have leaves the status icon as it is.
    void showStatusIcon(int iconNumber) override;

    ArgbColor FfgColor = 0;
    ArgbColor FfgColor2 = 0; // the status icon's colour
    ArgbColor FbgColor = 0;
    QPointer<QObject> xOwner;
    QString backbuttontext;
    QPointer<TorvixPageComponent> pagecomponent;
    QPointer<ToLabel> nameLabel;
    // Widths kept free left and right of the title; rightBox becomes the status icon once
    // it has shown a picture.
    QPointer<QWidget> leftBox;
    QPointer<QWidget> rightBox;
    QPointer<ImageControl> statusIcon;
    QPointer<QWidget> backButtonC;

protected:
    void paintEvent(QPaintEvent *event) override;
    // The bar it paints.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyLook();
    void freeBackButton();
    void placeBackButton();

    bool m_designOne = false; // the style the look was built for
    ClickTracker m_click;
};
