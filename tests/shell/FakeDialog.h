#pragma once

#include "shell/IShellDialog.h"
#include "widgets/TScrollBoxFix.h"

#include <QWidget>

namespace orvixtest {

// A feature dialog as the main window sees it: it counts its showings.
class FakeDialog : public QWidget, public IShellDialog
{
public:
    FakeDialog()
        : area(new TScrollBoxFix(this))
    {
        area->preferedWidth = 300;
        area->preferedHeight = 200;
    }
    QWidget *ScrollBox() override { return area; }
    void FormShow() override { ++shown; }
    void InitDelayed() override { ++initialised; }

    TScrollBoxFix *area;
    int shown = 0;
    int initialised = 0;
};

} // namespace orvixtest
