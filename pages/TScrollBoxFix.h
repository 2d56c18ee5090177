#pragma once

#include <QScrollArea>

// The scroll box of the dialogs and popup forms. It carries the size its dialog's content
// was designed for, which the main window uses to size the overlay that shows the dialog.
class TScrollBoxFix : public QScrollArea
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
};
