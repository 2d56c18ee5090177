// Scenes of the main window's modes: kiosk mode with its code, and full screen with its
// buttons.

#include "ShotContext.h"

#include "gateway/TKanzo.h"
#include "pages/TorvixPageHeader.h"
#include "shell/MainMenus.h"
#include "shell/MainPopups.h"
#include "shell/MainWindowModes.h"
#include "shell/TMainForm.h"
#include "shell/TPopupLayer.h"
#include "widgets/ImageControl.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The status icon of the page header that shows one, as a user finds it.
ImageControl &statusIcon(ShotContext &ctx)
{
    // isVisible() is true only when all parents are visible too, so headers on hidden pages are
    // passed over. A header may also have no icon at all, hence the null test before the icon is
    // asked.
    for (TorvixPageHeader *header : ctx.form().findChildren<TorvixPageHeader *>()) {
        if (header->isVisible() && header->statusIcon && header->statusIcon->isVisible())
            return *header->statusIcon;
    }
    throw ShotFailure{QStringLiteral("no page header shows its status icon")};
}

// Only fills the field; the caller confirms with button2. Without a visible prompt the scene fails
// here instead of saving a picture of the wrong state.
void typeCode(ShotContext &ctx, const QString &code)
{
    TPopupLayer &popup = *ctx.form().popups().layer();
    if (!popup.pinField()->isVisible())
        throw ShotFailure{QStringLiteral("the code prompt is not shown")};
    popup.pinField()->setText(code);
    ctx.settle(200);
}

} // namespace

// The code in the option must equal the last one typed below, or the window never leaves kiosk
// mode and the final wait fails. The order matters: the wrong code comes first, since the right
// one ends the mode.
ORVIX_SHOT_SCENE_WITH("kiosk",
                      "demo 1 in kiosk mode with a code: the pages, the code prompt of the "
                      "status icon, the pause after a wrong code, and the window after the "
                      "right one",
                      "--kiosk=4711")
{
    ctx.startDemo(1);
    ctx.save(QStringLiteral("kiosk"));
    ctx.tap(statusIcon(ctx));
    typeCode(ctx, QStringLiteral("12"));
    ctx.save(QStringLiteral("kiosk-code"));
    ctx.tap(*ctx.form().popups().layer()->button2());
    // The picture needs the popup that answers the wrong code, so its appearance is awaited rather
    // than a fixed time.
    ctx.waitFor([&] { return ctx.form().popups().isShowing(); }, QStringLiteral("the pause"));
    ctx.save(QStringLiteral("kiosk-wrong"));
    ctx.form().popups().defaultClosePopup();
    // The condition acts as well as tests: each pass taps the icon again, and succeeds once the
    // tap brings up the code field. During the pause a tap gives no field, so the pass closes what
    // is showing and reports false to be tried again.
    ctx.waitFor(
        [&] {
            ctx.tap(statusIcon(ctx));
            if (ctx.form().popups().layer()->pinField()->isVisible())
                return true;
            ctx.form().popups().defaultClosePopup();
            return false;
        },
        QStringLiteral("the code prompt after the pause"));
    typeCode(ctx, QStringLiteral("4711"));
    ctx.tap(*ctx.form().popups().layer()->button2());
    // The end of kiosk mode is read from the window leaving full screen.
    ctx.waitFor([&] { return !ctx.form().isFullScreen(); }, QStringLiteral("kiosk mode to end"));
    ctx.settle();
    ctx.save(QStringLiteral("kiosk-left"));
}

ORVIX_SHOT_SCENE("fullscreen",
                 "demo 2 in full screen from the View menu, with its buttons, and after its "
                 "leave button")
{
    const KanzoSettingsValues &values = ctx.form().kanzo()->settingsValues();
    // The first two options are handed back with their current values, so that only the third
    // changes.
    ctx.form().kanzo()->setWindowOptions(values.autosnap, values.autohide, true);
    ctx.startDemo(2);
    ctx.form().menus().FullscreenMenu->trigger();
    // A window system may change the window state some time after the request, so the state is
    // awaited before the layout settles and the picture is taken.
    ctx.waitFor([&] { return ctx.form().isFullScreen(); }, QStringLiteral("full screen"));
    ctx.settle();
    ctx.save(QStringLiteral("fullscreen"));
    // Left again, so that the next scene does not start in full screen.
    ctx.tap(*ctx.form().modes().normalButton());
    ctx.waitFor([&] { return !ctx.form().isFullScreen(); }, QStringLiteral("full screen to end"));
    ctx.settle();
    ctx.save(QStringLiteral("fullscreen-left"));
}
