/*
 * Checks a button's caption font and size under a changed scale, and which press and release make
 * a click.
 */
#include "widgets/TovButton.h"
#include "widgets/CellFixture.h"
#include "widgets/ToLabel.h"
#include "widgets/oDesign.h"

#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

TEST(TovButtonTest, CaptionFontAndClick)
{
    applyUiScale(1.5f);
    TovButton scaled(nullptr, "Setup", true);
    TovButton fixed(nullptr, "Setup", false);
    applyUiScale(1.0f);
    EXPECT_EQ(scaled.size(), QSize(80, 35));
    EXPECT_EQ(scaled.text->text(), "Setup");
    EXPECT_EQ(scaled.text->geometry(), scaled.rect());
    // 16 points at scale 1 times 1.5 gives 24. The scale is already back at 1, so the font was
    // settled at construction.
    EXPECT_DOUBLE_EQ(scaled.text->font().pointSizeF(), 24);
    EXPECT_EQ(fixed.text->font(), sharedFixedSizeFont());

    int clicks = 0;
    QObject::connect(&scaled, &TovButton::clicked, [&] { ++clicks; });
    click(&scaled, QPoint(40, 17));
    sendMouse(&scaled, QEvent::MouseButtonPress, QPoint(40, 17));
    sendMouse(&scaled, QEvent::MouseButtonRelease, QPoint(120, 17)); // let go outside
    EXPECT_EQ(clicks, 1);
}

} // namespace
