#include "shell/ScenariosFormPlaces.h"

#include <gtest/gtest.h>

namespace {

// From the narrowest window's room up to beyond the design: one column below the design width,
// the design from there on; the controls inside the content and apart, the open add panel over
// the parts and its "+".
TEST(ScenariosFormPlaces, OneColumnBelowTheDesignWidthAndTheControlsApart)
{
    for (int width :
         {300, 360, 500, scenariosDesignSize.width() - 1, scenariosDesignSize.width(), 1200}) {
        SCOPED_TRACE(width);
        const ScenariosFormPlaces p = scenariosFormPlaces(width);
        const bool narrow = width < scenariosDesignSize.width();
        EXPECT_EQ(p.oneColumn, narrow);
        EXPECT_EQ(p.content.width(), narrow ? width : scenariosDesignSize.width());
        const QRect content(QPoint(0, 0), p.content);
        const QRect controls[] = {p.sceneList,       p.addScene, p.deleteScene, p.detail,
                                  p.addPanel,        p.preview,  p.deleteParts, p.cancel,
                                  p.currentSettings, p.ok};
        for (size_t i = 0; i < std::size(controls); ++i) {
            EXPECT_TRUE(content.contains(controls[i])) << i;
            for (size_t j = i + 1; j < std::size(controls); ++j)
                EXPECT_FALSE(controls[i].intersects(controls[j])) << i << " " << j;
        }
        EXPECT_TRUE(p.addPanelOpen.contains(p.detail));
        EXPECT_TRUE(p.addPanelOpen.contains(p.addPanel));
        const QRect list = p.partListIn(p.addPanelOpen.size());
        const QRect plus = p.plusIn(p.addPanelOpen.size(), 24);
        EXPECT_TRUE(QRect(QPoint(0, 0), p.addPanelOpen.size()).contains(list));
        EXPECT_FALSE(list.intersects(plus)) << "the \"+\" stays beside the part list, to close it";
        if (narrow) {
            EXPECT_GT(p.detail.top(), p.sceneList.bottom()) << "the parts under the scenes";
            EXPECT_EQ(p.sceneList.width(), p.detail.width());
        } else {
            EXPECT_GT(p.detail.left(), p.sceneList.right()) << "the parts beside the scenes";
        }
    }
}

// The rename window stands in the part of the editor shown, and inside the editor.
TEST(ScenariosFormPlaces, RenameWindowInThePartShown)
{
    const ScenariosFormPlaces p = scenariosFormPlaces(360);
    const QSize window(216, 120);
    const QRect shown(0, 300, 360, 400);
    const QRect place = p.renameWindow(window, shown);
    EXPECT_EQ(place.size(), window);
    EXPECT_TRUE(shown.contains(place.center()));
    EXPECT_TRUE(QRect(QPoint(0, 0), p.content).contains(place));
    const QRect atEnd = p.renameWindow(window, QRect(0, p.content.height() - 50, 360, 400));
    EXPECT_TRUE(QRect(QPoint(0, 0), p.content).contains(atEnd)) << "kept inside the editor";
}

} // namespace
