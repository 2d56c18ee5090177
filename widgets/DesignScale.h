#pragma once

#include "widgets/TScrollBoxFix.h"

#include <QSize>
#include <QWidget>

// Popups whose code places their pieces in fixed design coordinates shrink as a whole where
// the window is smaller than their design: every descendant's geometry and font become its
// design value times a factor. A geometry or font that the popup's own code sets after a
// scaling counts as its new design value, so the code keeps laying out in design
// coordinates and calls scaleDesign again afterwards. A scroll area or a widget with a layout
// is scaled as a whole; what lies inside it lays itself out.
void scaleDesign(QWidget *root, qreal factor);
// Keeps the widget's font as set whatever the factor: a text that must stay readable where its
// popup is shown smaller (its place must leave room for it).
void keepDesignFont(QWidget *widget);

// Lets code that places pieces from the places of others (a panel that slides open beside
// a list) work in design coordinates on a scaled tree: while the scope lives the tree is at
// its design size, and it is scaled back by the last factor when the scope ends. Scopes nest.
class DesignLayoutScope
{
public:
    explicit DesignLayoutScope(QWidget *root);
    ~DesignLayoutScope();
    DesignLayoutScope(const DesignLayoutScope &) = delete;
    DesignLayoutScope &operator=(const DesignLayoutScope &) = delete;

private:
    QWidget *m_root;
};

// The factor that fits a design of that size into the room: at most 1, and never so small
// that nothing can be read.
qreal designFactor(QSize design, QSize room);

// The design size times the factor, rounded.
QSize scaledSize(QSize design, qreal factor);

// Fits a scroll box whose content is laid out in design coordinates for a box of that
// size into the room: scales the content's pieces and sets the box's preferred size.
// Returns the factor; the caller sizes the content widget itself.
qreal fitDesignBox(TScrollBoxFix *box, QSize design, QSize room);

// The width a scroll box's vertical scroll bar takes, as its style sheet draws it.
int verticalBarWidth(const QAbstractScrollArea *box);

// The same for a dialog, which may scroll vertically: it shrinks only to the room's width
// (less a vertical scroll bar where it is still taller than the room) and sizes its content
// widget.
void fitDesignWidth(TScrollBoxFix *box, QSize design, QSize room);

// How far a design grows in the room: as far as the room holds it, up to largeFactor; 1 where
// the room does not hold the design. A window between the design and its large size (1280 x 800,
// 1366 x 768) shows it as large as it can rather than at its design size.
qreal growingFactor(QSize design, QSize room, qreal largeFactor);

// The same for a dialog whose design grows in a larger window: where the room holds the design,
// it is shown grown by growingFactor; otherwise as fitDesignWidth shows it.
void fitDesignGrowing(TScrollBoxFix *box, QSize design, QSize room, qreal largeFactor);

// A popup laid out in fixed design coordinates that the overlay shows as it is: it shrinks
// as a whole where the room is smaller than its design size.
class DesignScaledPopup : public QWidget, public IOverlayFit
{
public:
    explicit DesignScaledPopup(QSize designSize, QWidget *parent = nullptr);

    QSize sizeHint() const override;
    void fitInto(QSize room) override;
    // The factor the last room allowed (1: the design size).
    qreal scale() const { return m_scale; }

private:
    QSize m_designSize;
    qreal m_scale = 1;
};
