#pragma once

#include "gateway/SceneReplies.h"
#include "shell/IShellDialog.h"
#include "shell/ScenariosFormPlaces.h"
#include "shell/TorvixSceneController.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class LoadFailurePanel;
class QPushButton;
class TKanzo;
class TScrollBoxFix;
struct StatusValue;

// The scenario editor: lists the gateway's scenes, adds, renames and deletes them, and shows
// what the selected scene does, its parts (components it sets and commands it runs) as an
// editing list. Parts are added from the part list of the add panel, deleted in delete mode,
// changed with live preview, or take the installation's current values; OK (or selecting
// another scene) asks to save a changed scene as a scene document (SceneDocument.h).
//
// The main window shows ScrollBox() as an overlay after the menu's PIN check and is told the
// end through done (its ScenariosDone). Replies reach the form through the controller's
// events, which the form sets before each request; a reply for a scene other than the one
// shown is ignored. Main thread only.
class TScenariosForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TScenariosForm(TKanzo *kanzo, QWidget *parent = nullptr);
    ~TScenariosForm() override;

    // IShellDialog
    QWidget *ScrollBox() override;
    void FormShow() override;
    void InitDelayed() override;
    // Asks whether the changes of the scene shown are to be saved where it has any.
    void leaveAsked(const std::function<void()> &next) override;

    // Forgets the scene, the catalogue and the lists and asks for the scenes and commands.
    void Init();
    // The scene of list row (the selection changed).
    void ScenariosLVChange();
    void AddSceneButtonClick();
    void DeleteSceneButtonClick();
    void openRename();
    void RenameOKClick();
    void RenameCancelClick();
    void OKButtonClick();
    void CancelButtonClick();
    void ShowAddPanel(bool show);
    void AddPanelClick();
    void DeleteButtonClick();
    void PreviewCBChange();
    void GetCurrentSettingsButtonClick();
    // The scene shown has changes not saved yet.
    bool haschanged() const;
    void SaveScene();

    // Reply events.
    void UpdateScenesList(SceneItems scenes, bool canadd);
    void CommandsLoaded(SceneItems commands);
    void SceneDetailsLoaded(int sceneid, SceneItems parts, SceneItems available);
    void SceneAdded(int number, const QString &name);
    // A part was picked in the part list, or a part is to be deleted.
    void SceneItemAdded(SceneListItem *item);
    void SceneItemDelete(SceneListItem *part);

    // Told when the user leaves the editor (OK or Cancel).
    std::function<void()> done;

    int currentScene() const { return currentSceneEdit; }
    int loadedScene() const { return sceneidloaded; }
    const QList<SceneListItem *> &parts() const { return eml; }
    const QList<SceneListItem *> &partCatalogue() const { return dml; }
    TorvixSceneController *sceneList() const { return scon; }
    TorvixSceneController *partList() const { return scdi; }
    bool addPanelOpen() const { return m_addPanelOpen; }
    const ScenariosFormPlaces &places() const { return m_places; }

    QListWidget *ScenariosLV;
    QWidget *SceneDetail;
    QWidget *AddPanel;
    QLabel *Label1;
    QWidget *AddItemPanel;
    QPushButton *GetCurrentSettingsButton;
    QCheckBox *PreviewCB;
    QPushButton *AddSceneButton;
    QPushButton *DeleteSceneButton;
    QPushButton *DeleteButton;
    QPushButton *CancelButton;
    QPushButton *OKButton;
    QWidget *SceneRenameBGPanel;
    QLabel *Label2;
    QLineEdit *RenameEdit;
    QPushButton *Button1;
    QPushButton *Button2;
    // Over the scene list when it or the command catalogue could not be loaded.
    LoadFailurePanel *loadFailure;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    // Lays the editor out for the room the window has.
    void fitInto(QSize room);
    void applyPlaces(const ScenariosFormPlaces &places);
    void placeAddPanel();
    void applyLook();
    void translateTexts();
    // Forgets the scene shown and asks the gateway for a new one.
    void addScene();
    void selectScene(int row);
    // Asks for a scene's parts; they reach SceneDetailsLoaded.
    void askSceneDetails(int number);
    // The scene's place holds one line: "Loading scenario..." or another text.
    void showPlaceholder(const QString &text);
    void listsFailed();
    void freeLists();
    void BuildSceneLists();
    void putCatalogueRootsIntoParts();
    void RebuildTables();
    void endDeleteMode();
    // The scene list's row of a scene number (nullptr when it has none), its name, a new name.
    QListWidgetItem *sceneRow(int sceneID) const;
    QString sceneName(int sceneID) const;
    void nameScene(int sceneID, const QString &name);
    // The installation's present values for the scene's parts: they take them and the list
    // is rebuilt.
    void takeCurrentValues(const QList<StatusValue> &values);
    // Takes over items for the form's lifetime of the scene shown.
    QList<SceneListItem *> adopt(SceneItems items);
    void finish();

    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    QWidget *Panel1;
    QWidget *Panel4;
    ScenariosFormPlaces m_places;
    bool m_addPanelOpen = false;
    int sceneidloaded = -1;
    int renameid = 0;
    int currentSceneEdit = -1;
    bool canaddscene = false;
    bool delchanged = false;
    SceneItems scl; // the command catalogue (roots of the command tree)
    bool m_catalogueLoaded = false;
    std::vector<SceneItemPtr> m_parts; // every part of the scene shown, wherever it is listed
    QList<SceneListItem *> eml;        // the parts of the scene shown
    QList<SceneListItem *> dml;        // the part catalogue: components not in the scene, commands
    QList<SceneListItem *> m_placeholder;
    std::unique_ptr<SceneListItem> m_placeholderItem;
    QPointer<TorvixSceneController> scon;
    QPointer<TorvixSceneController> scdi;
    unsigned int m_sceneTextColor = 0xffffffff; // ARGB of the part lists' captions
    unsigned int m_sceneGroundColor = 0;        // ARGB of what the part lists lie on
    bool m_filling = false; // the scene list is being refilled: no selection change counts
};
