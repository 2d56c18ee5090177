// Scenes of the scenario editor: the demo's scene list, a scene open for editing, and the
// part list of its add panel; and a scene with typed values and command sliders.

#include "ShotContext.h"

#include "cells/TorvixEditTextCell.h"
#include "core/SceneListItem.h"
#include "gateway/SceneReplies.h"
#include "shell/TMainForm.h"
#include "shell/TScenariosForm.h"
#include "shell/TorvixSceneController.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

// A gateway's commands and a scene of them with a temperature set point: the demo has none.
const QString commandsXml = QStringLiteral(
    "<COMMANDS><COMMAND><CID>c1</CID><DESC>Audio</DESC><TYPE>1</TYPE><COMMANDS>"
    "<COMMAND><CID>c2</CID><DESC>Volume</DESC><TYPE>2</TYPE><VALUE>20</VALUE><MIN>0</MIN>"
    "<MAX>100</MAX></COMMAND>"
    "<COMMAND><CID>c3</CID><DESC>Source</DESC><TYPE>5</TYPE><VALUE>radio</VALUE>"
    "<CSV>radio,tv,aux</CSV></COMMAND>"
    "<COMMAND><CID>c5</CID><DESC>Announcement</DESC><TYPE>4</TYPE><VALUE>Welcome home</VALUE>"
    "</COMMAND></COMMANDS></COMMAND></COMMANDS>");
// The %1 takes the id of the scene that is open. The commands at the end refer to c2 and c5 of
// commandsXml, c2 with 35 in place of its own 20. The part of type 32 is the one whose field
// showValues() selects.
const QString sceneXml = QStringLiteral(
    "<scenedetail><id>%1</id>"
    "<component><id>11</id><name>Ceiling light</name><type>0</type><ivalue>1</ivalue>"
    "<enabled>1</enabled></component>"
    "<component><id>14</id><name>Living room set point</name><type>32</type>"
    "<fvalue>21.5</fvalue><enabled>1</enabled></component>"
    "<component><id>12</id><name>Wall lights</name><type>1</type><ivalue>40</ivalue>"
    "<enabled>1</enabled></component>"
    "<component><id>15</id><name>Terrace lights</name><type>0</type><ivalue>0</ivalue>"
    "<enabled>0</enabled></component>"
    "<command>c2,35</command><command>c5,Welcome home</command></scenedetail>");

// Starts demo 1 afresh, opens the editor through its menu handler and returns once the scene list
// has arrived. The editor stays owned by the main window, so callers may keep the reference across
// closing and reopening it.
TScenariosForm &openEditor(ShotContext &ctx)
{
    ctx.startDemo(1);
    ctx.settle(600);
    // The cast gives null for a missing dialog as well as for one of another type, so one check
    // covers both.
    auto *editor = dynamic_cast<TScenariosForm *>(ctx.form().featureDialog(ShellDialog::Scenarios));
    if (!editor)
        throw ShotFailure{QStringLiteral("the main window has no scenario editor")};
    ctx.form().ScenariosMenuClick();
    ctx.waitFor(
        [&] { return editor->AddSceneButton->isEnabled() || editor->ScenariosLV->count() > 1; },
        QStringLiteral("the demo's scene list"));
    ctx.settle(800);
    return *editor;
}

// Selects the top row and returns when its parts are there. The list must already be filled, which
// openEditor() sees to.
void openFirstScene(ShotContext &ctx, TScenariosForm &editor)
{
    editor.ScenariosLV->setCurrentRow(0);
    // The selection moves at once but the parts come later, so loadedScene() has to catch up with
    // currentScene(). The test of sceneList() comes first because there may be no list yet.
    ctx.waitFor([&] { return editor.sceneList() && editor.loadedScene() == editor.currentScene(); },
                QStringLiteral("the scene's parts"));
    ctx.settle(800);
}

// The first scene, shown as the scene above with the set point's field selected.
void showValues(ShotContext &ctx, TScenariosForm &editor)
{
    // The demo's own scene is opened first, so that currentScene() is a real id and the demo's
    // reply is already in. Handed over earlier, the sample parts could be replaced by that reply.
    openFirstScene(ctx, editor);
    editor.CommandsLoaded(parseCommandsXML(commandsXml).commands);
    SceneReply scene = parseSceneXML(sceneXml.arg(editor.currentScene()));
    // The id passed here is the same one put into the XML, so the parts belong to the scene on
    // show. Both lists are moved out, and the reply is not used after this.
    editor.SceneDetailsLoaded(editor.currentScene(), std::move(scene.enabledItems),
                              std::move(scene.disabledItems));
    ctx.settle(600);
    TorvixSceneController *list = editor.sceneList();
    for (TorvixBaseCell *cell : list->cells()) {
        const SceneListItem *part = list->itemOf(cell);
        // The cell's class alone does not tell the set point from another text field, so the part
        // behind the cell is checked too. Cells without a part are skipped.
        if (auto *field = qobject_cast<TorvixEditTextCell *>(cell);
            field && part && part->rtype == 32) {
            field->valueEdit->setFocus();
            field->valueEdit->selectAll();
        }
    }
    ctx.settle(400);
}

} // namespace

ORVIX_SHOT_SCENE("scenes", "the scenario editor over demo 1: its scene list, the first scene "
                           "open with its parts, its rename window, and the add panel's part "
                           "list")
{
    TScenariosForm *editor = &openEditor(ctx);
    ctx.save(QStringLiteral("scenes-list"));

    openFirstScene(ctx, *editor);
    ctx.save(QStringLiteral("scenes-editor"));

    // A double click on the scene opens its rename window.
    QListWidget *scenes = editor->ScenariosLV;
    // An item view takes its mouse events on the viewport, and visualItemRect() is in viewport
    // coordinates, so the click goes there and not to the list widget itself.
    QTest::mouseDClick(scenes->viewport(), Qt::LeftButton, {},
                       scenes->visualItemRect(scenes->item(0)).center());
    ctx.settle(400);
    ctx.save(QStringLiteral("scenes-rename"));
    editor->Button1->click();
    ctx.settle(300);

    editor->AddPanelClick();
    ctx.settle(800);
    ctx.save(QStringLiteral("scenes-parts"));
    editor->AddPanelClick();
    editor->CancelButtonClick();
    ctx.settle(400);
}

ORVIX_SHOT_SCENE("scenes-values",
                 "the scenario editor with a scene of a set point, a typed text and command "
                 "sliders, the set point's field selected (scenes-values), then the add "
                 "panel open over it (scenes-add); where the editor scrolls, its end "
                 "(scenes-values-end); in design one the same in the light scheme 2 "
                 "(scenes-values-scheme2)")
{
    TScenariosForm &editor = openEditor(ctx);
    showValues(ctx, editor);
    ctx.save(QStringLiteral("scenes-values"));
    // Where the editor scrolls, its end with the part buttons, Cancel and OK.
    QScrollBar *bar = static_cast<QScrollArea *>(editor.ScrollBox())->verticalScrollBar();
    // A maximum of 0 means that everything fits, and then no scenes-values-end picture is made.
    // Otherwise the bar goes back to 0 afterwards, so that the add panel's picture starts from the
    // top again.
    if (bar->maximum() > 0) {
        bar->setValue(bar->maximum());
        ctx.settle(300);
        ctx.save(QStringLiteral("scenes-values-end"));
        bar->setValue(0);
    }

    editor.AddPanelClick();
    ctx.settle(600);
    ctx.save(QStringLiteral("scenes-add"));
    editor.AddPanelClick();
    editor.CancelButtonClick();
    ctx.settle(400);
    // The classic design ends here, with the editor already cancelled; the second scheme is
    // pictured in design one only.
    if (ctx.design() != ShotDesign::One)
        return;
    ctx.applyScheme(2);
    // The editor is reopened through the menu and not with openEditor(), which would start the
    // demo again. The sample scene went with Cancel, so showValues() has to put it in once more.
    ctx.form().ScenariosMenuClick();
    ctx.waitFor([&] { return editor.ScenariosLV->count() > 1; },
                QStringLiteral("the demo's scene list"));
    showValues(ctx, editor);
    ctx.save(QStringLiteral("scenes-values-scheme2"));
    editor.CancelButtonClick();
    ctx.settle(400);
}
