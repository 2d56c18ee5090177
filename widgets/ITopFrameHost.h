#pragma once

class QWidget;

// The panel over the whole page area that a view opened over a page covers it with (the
// classic design's full-screen player). The view tree's root provides it; a view finds it
// among the widgets it sits in.
class ITopFrameHost
{
public:
    virtual ~ITopFrameHost() = default;
    // Shows the panel above everything in the page area and returns it.
    virtual QWidget *getTopFrame() = 0;
    virtual void hideTopFrame() = 0;
};
