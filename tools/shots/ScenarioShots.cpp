// Scenes of the scenario editor: the demo's scene list, a scene open for editing, and the
// part list of its add panel.

#include "ShotContext.h"

#include "shell/TMainForm.h"
#include "shell/TScenariosForm.h"
#include "shell/TorvixSceneController.h"

#include <QListWidget>
#include <QPushButton>

ORVIX_SHOT_SCENE("scenes", "the scenario editor over demo 1: its scene list, the first scene "
                           "open with its parts, and the add panel's part list")
{
    ctx.startDemo(1);
    ctx.settle(600);
    auto *editor = ctx.form().findChild<TScenariosForm *>();
    if (!editor)
        throw ShotFailure{QStringLiteral("the main window has no scenario editor")};
    ctx.form().ScenariosMenuClick();
    ctx.waitFor(
        [&] { return editor->AddSceneButton->isEnabled() || editor->ScenariosLV->count() > 1; },
        QStringLiteral("the demo's scene list"));
    ctx.settle(800);
    ctx.save(QStringLiteral("scenes-list"));

    editor->ScenariosLV->setCurrentRow(0);
    ctx.waitFor(
        [&] { return editor->sceneList() && editor->loadedScene() == editor->currentScene(); },
        QStringLiteral("the scene's parts"));
    ctx.settle(800);
    ctx.save(QStringLiteral("scenes-editor"));

    editor->AddPanelClick();
    ctx.settle(800);
    ctx.save(QStringLiteral("scenes-parts"));
    editor->AddPanelClick();
    editor->CancelButtonClick();
    ctx.settle(400);
}
