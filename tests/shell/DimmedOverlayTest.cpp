#include "shell/DimmedOverlay.h"

#include <QFrame>
#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

class Overlay : public DimmedOverlay
{
public:
    using DimmedOverlay::DimmedOverlay;
    using DimmedOverlay::showOverDialog;
};

// A dialog taller than its window scrolls; the panel over it (the PIN set-up at 400 x 650)
// lay in the middle of the whole dialog, its buttons below what showed.
TEST(DimmedOverlayTest, ThePanelLiesInThePartOfTheDialogInView)
{
    for (const int scrolled : {0, 250, 600}) {
        QScrollArea view;
        view.resize(320, 300);
        auto *dialog = new QWidget;
        dialog->setFixedSize(300, 900);
        view.setWidget(dialog);
        view.show();
        view.verticalScrollBar()->setValue(scrolled);
        auto *panel = new QFrame;
        panel->setFixedSize(250, 260);
        Overlay overlay(dialog, panel);
        overlay.showOverDialog();
        const QRect shown(panel->mapTo(view.viewport(), QPoint(0, 0)), panel->size());
        EXPECT_TRUE(view.viewport()->rect().contains(shown))
            << "scrolled by " << scrolled << ": the panel at " << shown.y() << " to "
            << shown.bottom();
    }
}

} // namespace
