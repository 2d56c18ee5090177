#pragma once

#include <QScrollArea>
#include <functional>

// Content of an overlay of the main window that adapts itself to the room the overlay has for
// it (it shrinks, wraps or reflows) and then wants a size that fits that room.
class IOverlayFit
{
public:
    virtual ~IOverlayFit() = default;
    virtual void fitInto(QSize room) = 0;
};

// The scroll box of the dialogs and popup forms. It carries the size its dialog's content
// was designed for, which the main window uses to size the overlay that shows the dialog.
class TScrollBoxFix : public QScrollArea, public IOverlayFit
{
public:
    explicit TScrollBoxFix(QWidget *parent = nullptr)
        : QScrollArea(parent)
    {
        setFrameShape(QFrame::NoFrame);
    }

    // Stored by the dialog when it is created.
    float preferedWidth = 0;
    float preferedHeight = 0;

    // How the dialog fits itself into the room of its overlay (it may change the preferred
    // size); empty: it keeps its design.
    std::function<void(QSize room)> fitToRoom;
    // What Escape does in the dialog: its Cancel; empty: the overlay is just closed.
    std::function<void()> cancel;

    void fitInto(QSize room) override
    {
        if (fitToRoom)
            fitToRoom(room);
    }
};
