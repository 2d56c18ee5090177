#include "shell/DialogLook.h"

#include "core/Contrast.h"
#include "model/ThemeChoice.h"
#include "support/PixelContrast.h"
#include "widgets/oDesign.h"

#include <QFrame>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using orvixtest::mostContrast;

// A dialog's buttons lie on its content's ground and on its panels. In the light schemes
// their pale grey face was the content's own colour and nearly the panel's white: "Close"
// and "Cancel" read as plain words. Something of each button (its face or its edge) must stand
// out clearly.
TEST(DialogLookTest, EveryButtonShowsItsShapeOnEveryGroundInEveryScheme)
{
    constexpr double clearly = 2.0;
    const int designBefore = getDesign(), schemeBefore = getDesignScheme();
    for (int scheme = 1; scheme <= 6; ++scheme) {
        setDesign(1, scheme, false, false);
        QWidget content;
        content.setObjectName(QStringLiteral("dialogContent"));
        content.setAttribute(Qt::WA_StyledBackground);
        content.resize(300, 200);
        auto *onGround = new QPushButton(&content);
        onGround->setGeometry(20, 20, 100, 32);
        auto *panel = asDialogPanel(new QFrame(&content));
        panel->setGeometry(10, 80, 280, 110);
        auto *onPanel = new QPushButton(panel);
        onPanel->setGeometry(20, 30, 100, 32);
        applyDialogLook(&content);
        const QImage image = content.grab().toImage();
        const QRgb ground = image.pixel(200, 40);
        const QRgb panelGround = image.pixel(200, 130);
        EXPECT_GE(mostContrast(image, onGround->geometry(), ground), clearly)
            << "scheme " << scheme << ", a button on the content";
        EXPECT_GE(mostContrast(image, onPanel->geometry().translated(panel->pos()), panelGround),
                  clearly)
            << "scheme " << scheme << ", a button on a panel";
    }
    setDesign(designBefore, schemeBefore, false, false);
}

} // namespace
