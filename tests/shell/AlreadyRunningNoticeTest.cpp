// The notice of a start that finds orvix running lies on the ground of the program's dialogs
// in the running program's design and scheme, as its other notices do.
#include "shell/AlreadyRunningNotice.h"
#include "core/TorvixSettings.h"
#include "gateway/SettingsFile.h"
#include "support/ProgramState.h"
#include "support/TestFolders.h"
#include "widgets/oDesign.h"

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <gtest/gtest.h>

using namespace orvixtest;

namespace {

TEST(AlreadyRunningNoticeTest, ItsGroundIsTheDialogsGroundOfTheDesign)
{
    const struct
    {
        const char *what;
        int design, scheme;
    } looks[] = {{"design one, dark", 1, 4}, {"design one, light", 1, 2}, {"classic", 0, 0}};
    for (const auto &look : looks) {
        SCOPED_TRACE(look.what);
        const ProgramStateScope state;
        ScratchFolder data;
        KanzoSettingsValues values;
        values.settings.push_back(std::make_unique<TorvixSettings>());
        values.settings.back()->designType = look.design;
        values.settings.back()->designColorScheme = look.scheme;
        // The notice is given just the data folder, so the design and scheme reach it through this
        // file, which has to be written before the notice is built.
        saveSettingsFile(data.file(settingsFileName), values);

        AlreadyRunningNotice notice(data.path());
        // Grabbing renders the widget into a picture without showing it on the screen.
        const QImage picture = notice.grab().toImage();
        // Read after the notice is built. Design 1 has a page colour of its own; the classic
        // design takes the palette's window colour.
        const QRgb ground = look.design == 1
                                ? getThemePageBGColor()
                                : QApplication::palette().color(QPalette::Window).rgba();
        // The pixel at (3, 3) lies in the margin near the corner, while the one below, halfway
        // across and 24 down, lies on the panel.
        EXPECT_EQ(QColor(picture.pixel(3, 3)), QColor::fromRgba(ground))
            << "the margin around the message is the dialogs' ground, undimmed";
        EXPECT_NE(QColor(picture.pixel(picture.width() / 2, 24)), QColor::fromRgba(ground))
            << "the message's panel stands on it";
    }
}

} // namespace
