#pragma once

#include "core/ColorRoutines.h"
#include "model/TorvixPageComponent.h"
#include "widgets/Backdrop.h"
#include "widgets/ClickTracker.h"
#include "widgets/oDesign.h"

#include <QFont>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class DockLayout;
class IorvixPage;
class ISceneValue;
class ImageControl;
class QVariantAnimation;
class ToLabel;
struct StatusLine;

// The keys of the pushed status lines a cell acts on.
struct CellStatusKeys
{
    QStringList status;     // keys of "S" lines
    QStringList groups;     // group addresses of "G" lines
    bool everyLine = false; // every line, whatever its key
};

// The base of every cell: a row of a list page, a popup cell of a floor-plan page, a row of
// the scene editor. It is bound to one node of the page tree (a scene editor's row to none: it
// is given the scene value it edits instead) and supplies the common look (caption left, value text
// right, optional icons, theme colours, group cards), the tap handling with its press feedback, the
// enable state that follows the node's enable binding, and the operations through which the page
// views talk to every cell.
//
// Construction is the cell's "Create": a factory makes the cell for owner page AOwner and
// node pc; a cell made inside a parent that docks its children (DockLayout) docks itself at
// the top, and keeps its outerMargins() there. The page view calls doLayout, setFGColor,
// setInvertColor, setBGColor with the page colours and setExtra with the node's options, and later
// the refresh, status and show and hide operations. It calls RemoveFromSenders before it frees a
// cell. Virtual operations called while the base constructs run the base's version: a descendant's
// constructor repeats what it extends (setEnabledChanged, for example).
//
// Looks: the classic look paints a flat row (BGfill) with a separator line at the bottom in
// FspColor; design one paints a card (bgdesign: rounded or cut corners by the group flags,
// with a soft shadow) on the page colour. A tap on the background or on an icon made by
// setIcon runs SelectCell. Main thread only.
class TorvixBaseCell : public QWidget, public BackdropSource
{
    Q_OBJECT
public:
    TorvixBaseCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);
    ~TorvixBaseCell() override;

    // The virtual operations, in the order the page views know them.
    virtual void setFGColor(ArgbColor c);
    virtual void setInvertColor(ArgbColor c);
    virtual void setBGColor(ArgbColor c);
    virtual void setExtra(const QString &s);
    virtual void doLayout(QObject *Sender);
    virtual void SelectCell(QObject *Sender);
    // A pushed "G" line: a value for a group address.
    virtual void processGroupString(const QString &group, const QString &value,
                                    const QString &ttype);
    // A pushed "S" line: a value for a status key. The base refreshes the enable state when
    // the key is the node's enable binding (the page has passed the line to the node first).
    virtual void processStatusString(const QString &group, const QString &value,
                                     const QString &ttype);
    // The keys of the lines processStatusString and processGroupString act on; the page
    // hands the cell only those lines. Fixed once the cell has its options (setExtra).
    // The base acts on the lines of the enable binding (enableBindingKeys); a cell class
    // that overrides processStatusString or processGroupString names its keys here too.
    virtual CellStatusKeys statusKeys() const;
    virtual void RefreshValues();
    virtual void RefreshImages();
    // A value the controller answered for a read with this cell as target; EIS is empty then.
    virtual void setValue(const QString &id, const QString &EIS, const QString &value, int tag);
    virtual void willShow();
    virtual void willHide();
    virtual void didShow();
    virtual void HideWebsites();
    virtual void ShowWebsites();
    virtual void pauseDemoVideo();
    virtual void showDemoVideo();
    // A long tap at the cell-local point; true when handled.
    virtual bool doLongTap(qreal x, qreal y);
    // Height, card and caption after the list page changed the node's group flags.
    virtual void updategrouping();
    // Whether the page the row leads to is open in the other frame (design one): a page row
    // stays marked while it is; the base does nothing.
    virtual void showPageOpened(bool opened);
    virtual void setEnabledChanged(bool e);

    // Values the controller delivers reach setValue(key, "", value, tag).
    void deliverStatusValue(const QString &key, const QString &value, int tag);
    // Routes a parsed status line: "S" to processStatusString, "G" to processGroupString.
    void processStatusLine(const StatusLine &line);

    ArgbColor fgColor() const { return FfgColor; }
    ArgbColor bgColor() const { return FbgColor; }
    ArgbColor spColor() const { return FspColor; }
    QString EIS() const { return FEIS; }
    // Stores a datapoint type code, expanding "A" to "K" (expandIconCode).
    void setEIS(const QString &code);
    QString extra() const { return Fextra; }

    // The theme is design one and the cell does not keep the classic look.
    bool DesignOne() const;
    // Applies an enable state; the look follows again too once the state comes that was
    // awaited.
    void setEnabled(bool e);
    // The cell is not hidden and its page reports itself shown.
    bool isVis() const;
    // Tells the controller and the page that the user acted.
    void userActive();
    // Asks the owner page to put the question and returns at once. answered runs with the
    // answer only while Sender, the asking cell, still exists (a page rebuilt during the
    // question frees its cells); at once with false when there is no owner page.
    void Confirm(QObject *Sender, const QString &msg, const std::function<void(bool)> &answered);
    // The controller drops every pending read that would answer this cell.
    void RemoveFromSenders();
    // Puts icon NR (or the gateway picture ID) at the left or the right edge; a previous icon
    // is freed. Its click runs SelectCell.
    void setIcon(bool left, int NR, int ID, bool inv);
    // The press feedback: 1 a tap that returns 700 ms after the highlight, 2 the same after
    // 1500 ms, 3 highlight and stay, 4 return from the highlight. Only for a cell with a node.
    void DoAnimation(int aniType);
    // The owner page, or nullptr when the owner is not a page (or is gone).
    IorvixPage *ownerPage() const;
    // The gap below the cell that its page keeps (after a group in design one).
    QMargins outerMargins() const { return m_outerMargins; }
    // The row's own height, by look and content; its parent's layout follows.
    void setCellHeight(qreal h);
    // The card of design one, in cell coordinates; empty without a card.
    QRectF cardRect() const;
    // The colour behind the classic row (the scene editor marks its delete candidate with
    // it); 0 paints nothing.
    void setBackgroundFill(ArgbColor c);
    ArgbColor backgroundFill() const { return BGfill.fill; }
    // The card under area, else the row's fill where it is not see-through.
    std::optional<ArgbColor> backdropAt(const QRect &area) const override;
    // A scene editor's row: the value it edits and opens; the cell keeps it.
    void setSceneValue(std::unique_ptr<ISceneValue> value);
    // None: the cell is no scene editor's row.
    ISceneValue *sceneValue() const { return m_sceneValue.get(); }

    ArgbColor FfgColor = 0;
    ArgbColor FfgColorRL = 0;
    ArgbColor FspColor = 0x88888888;
    ArgbColor FbgColor = 0;
    QFont FS;
    float SF = 1.0f;
    QPointer<ImageControl> iconim;
    QImage iconbmp;
    QString FEIS;
    QString Fextra;
    qint32 animationType = 1;
    QPointer<QObject> xOwner;
    bool prevHasShadow = false; // set by the list page
    bool forceClassic = false;
    bool donotsetheight = false;
    qreal innerHeight = 0;
    QPointer<TorvixPageComponent> pagecomponent;
    QPointer<ToLabel> leftLabel;
    QPointer<ToLabel> rightLabel;
    QPointer<QWidget> leftBox;
    QPointer<QWidget> rightBox;
    std::function<bool()> onClickCheck;
    bool selectanimation = true;
    bool headerinvers = true;
    bool isHeader = false;
    bool isTopSpacer = false; // set by the list page
    bool doNotSelectCell = false;
    bool isEnabled = true;

protected:
    // The painted background parts. BGfill covers the whole cell and takes the taps on the
    // background; a part "taken out" is neither painted nor tapped.
    struct PaintedFill
    {
        bool attached = true;
        ArgbColor fill = 0;
    };
    struct Card
    {
        BackgroundShape shape;
        ArgbColor fill = 0;
        ArgbColor shadow = 0;
        qreal bottomInset = 0; // the card ends this far above the cell's bottom
    };

    // A text colour in the cell's enabled look: c, or c half transparent while the cell is
    // disabled. A cell whose enable state is still awaited reads as normal (it takes no taps
    // all the same).
    ArgbColor enabledLook(ArgbColor c) const;

    // The keys the base's processStatusString acts on: the node's enable binding.
    CellStatusKeys enableBindingKeys() const;
    // The enable binding's key and the component's status group.
    CellStatusKeys statusGroupKeys() const;
    // The base's tap handling (debounce, enable state, click check, press feedback, user
    // action); true when the tap was taken and the cell still exists. A descendant acts on a
    // tap only when this is true.
    bool acceptTap();
    // The docking of the cell's children (labels, boxes, a descendant's controls).
    DockLayout *childDock() const { return m_dock; }
    void setDockMargin(QWidget *child, Qt::Edge edge, int value);
    void setOuterMargins(const QMargins &margins);
    void setCellFont(const QFont &font);
    // Height, font, background and card by look, kind and group flags.
    void applyGroupLook();
    // The card, made or given the corners of the node's group flags again.
    void applyCard();
    void takeOutCard();
    // Places the children again after their sizes or margins changed.
    void placeChildren();

    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

    PaintedFill BGfill;
    std::optional<Card> bgdesign;

private:
    struct Animations;
    // After the cell's room changed: its parent's layout, or the parent itself, is told.
    void askParentToLayOut();

    // A classic group header drawn in the page's colours the other way round.
    bool invertedHeader() const;
    void showInvertedCaption();
    void buildLook();
    void makeAnimations();
    void fitLabelsToInnerHeight();
    void placeBoxes(bool shadowMargin);
    // The icon recolour runs with the box each one works on.
    std::array<std::pair<QVariantAnimation *, QWidget *>, 2> iconRuns() const;
    void DoAniFinished(QObject *Sender);
    void DelayedReverse();
    bool handleLongTapGesture(QEvent *event);
    IorvixPage *nearestPage() const;

    DockLayout *m_dock = nullptr;
    QMargins m_outerMargins;
    std::unique_ptr<Animations> m_ani;
    std::unique_ptr<ISceneValue> m_sceneValue;
    ClickTracker m_click;
    bool m_longTapHandled = false;
    // The node's enable state was awaited when the look was last set.
    bool m_enableAwaited = false;
};

// A datapoint type code as a cell stores it: a first letter "A" to "K" stands for 10 to 20
// and replaces the letter and the character after it ("A.001" is "10001"); other codes stay.
QString expandIconCode(const QString &code);
// Unit texts of value cells are written with escapes that keep the option syntax intact:
// "*e;" euro, "*s;" space, "*p;" "%", "*k;" ",", "*i;" "=", "*n;" "&", "*g;" degree, "*2;"
// and "*3;" superscripts; letter case is ignored.
QString decodeUnitMacros(const QString &text);
