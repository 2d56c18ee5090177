#pragma once

#include "gateway/SceneReplies.h"
#include "shell/IShellDialog.h"
#include "shell/TorvixSceneController.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class QLabel;
class QPushButton;
class TKanzo;
class TScrollBoxFix;

// The presence simulation dialog: shows and switches the gateway's simulation status
// (stopped, playing, recording) and edits the objects taking part. It asks for the parts
// that can take part and for the simulation; once both replies are in, the objects taking
// part are listed (a tap removes one) and the others wait in the add panel (a tap adds one).
// OK sends the chosen objects as the "<ids>" document when they were changed; a status tap
// is sent at once. A read-only simulation refuses every change with "No access".
//
// The main window shows ScrollBox() as an overlay after the menu's PIN check and is told the
// end through onDone (its SimulationDone). Main thread only.
class TSimulationForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TSimulationForm(TKanzo *kanzo, QWidget *parent = nullptr);
    ~TSimulationForm() override;

    // IShellDialog
    QWidget *ScrollBox() override;
    void FormShow() override;
    void InitDelayed() override;

    // Forgets the last opening's lists and asks for both lists again, status stopped.
    void Init();
    // The controller's replies, in either order.
    void PartsLoaded(SceneItems newparts);
    void SimuLoaded(bool access, SceneItems newparts, bool ro, int curstatus);

    void StatusButtonClick();
    void AddPanelClick();
    void ShowAddPanel(bool show);
    // An object tapped in the add panel joins the simulation; one tapped in the list of
    // objects taking part leaves it.
    void SimuItemAdded(SceneListItem *item);
    void SimuItemRemove(SceneListItem *item);
    void OKButtonClick();
    void CancelButtonClick();

    std::function<void()> onDone;

    int status() const { return simustatus; }
    bool isReadOnly() const { return readonly; }
    bool hasChanged() const { return changed; }
    bool addPanelOpen() const;
    const QList<SceneListItem *> &taking() const { return eml; }
    const QList<SceneListItem *> &available() const { return parts; }
    TorvixSceneController *takingList() const { return scon; }
    TorvixSceneController *availableList() const { return scdi; }
    QPushButton *statusButton() const { return StatusButton; }
    QPushButton *okButton() const { return OKButton; }
    QPushButton *cancelButton() const { return CancelButton; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void applyLook();
    void UpdateStatus();
    void CompleteLoaded();
    void freeEditors();
    TorvixSceneController *makeEditor(QWidget *place, QList<SceneListItem *> *items,
                                      void (TSimulationForm::*selected)(SceneListItem *));
    // The add panel's mark, centred in the strip of that width at its left edge.
    void placeAddLabel(const QString &mark, int width);
    // Moves a tapped object from one list to the other.
    void moveItem(SceneListItem *item, QList<SceneListItem *> &from, QList<SceneListItem *> &to);
    // Rebuilds both editors once the tapped cell has finished its tap.
    void RebuildTables();
    bool refusedReadOnly() const;
    void finish();

    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    QWidget *m_content;
    QPushButton *StatusButton;
    QWidget *Panel3;
    QWidget *SimuDetail;
    QWidget *AddPanel;
    QLabel *AddLabel;
    QWidget *AddItemPanel;
    QPushButton *CancelButton;
    QPushButton *OKButton;

    bool load1 = false; // the simulation reply arrived
    bool load2 = false; // the parts arrived
    bool changed = false;
    bool readonly = false;
    int simustatus = 0;
    QList<int> simuparts;         // the ids of the simulation's objects, as received
    SceneItems m_partItems;       // every part received, owned here
    QList<SceneListItem *> parts; // the parts not taking part
    QList<SceneListItem *> eml;   // the parts taking part
    QPointer<TorvixSceneController> scon;
    QPointer<TorvixSceneController> scdi;
    unsigned int m_textColor = 0xffffffff; // ARGB of the lists' captions
    unsigned int m_groundColor = 0;        // ARGB of what the lists lie on
};
