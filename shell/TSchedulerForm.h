#pragma once

#include "core/ScheduleEditing.h"
#include "gateway/SceneReplies.h"
#include "gateway/TKanzo.h"
#include "shell/IShellDialog.h"
#include "shell/ScheduleFormPlaces.h"
#include "shell/TorvixSceneController.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

class ScheduleDayWeekPanel;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class ScheduleEnablingPanel;
class ScheduleStandardPanel;
class ScheduleTargetPanel;
class SchedulerListItem;
class KeepOpenScrollBox;
class LoadFailurePanel;
struct SchedulerAction;

// The schedule editor: lists the gateway's schedules and edits one at a time in a working
// copy. A standard schedule runs one target at a date and time (fixed, or at sunrise or sunset
// with an offset) on chosen weekdays; day and week schedules run up to five named, coloured
// actions at the times of their calendar. Saving sends the whole schedule as a schedule
// document (ScheduleDocument.h) and asks for the list again a second later; deleting sends
// the delete document.
//
// The main window shows ScrollBox() as an overlay after the menu's PIN check and is told the
// end through done (its SchedulersDone). Replies reach the form through the controller's
// events, which the form sets before its requests. Main thread only.
class TSchedulerForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TSchedulerForm(TKanzo *kanzo, QWidget *parent = nullptr);
    ~TSchedulerForm() override;

    // IShellDialog
    QWidget *ScrollBox() override;
    void FormShow() override;
    void InitDelayed() override;
    // Keeps what an open popup holds, then asks whether a changed schedule is to be saved.
    void leaveAsked(const std::function<void()> &next) override;

    // Forgets everything shown and asks for the commands, the schedules and the parts.
    void Init();
    void SchedulersLoaded(FeatureRequests::Schedules schedules);
    void CommandsLoaded(SceneItems commands);
    void PartsLoaded(SceneItems parts);
    // Links the schedules with their parts and commands; the first time after Init it also
    // builds the choosers and the rows.
    void CompleteLoaded(bool first);
    // One row per schedule and "Add schedule" last (unless the gateway takes no new ones);
    // keepSelection selects the row of the schedule selected before again.
    void RebuildScheduleList(bool keepSelection);
    // Where its controls stand now.
    const ScheduleFormPlaces &places() const { return m_places; }

    void SchedulersLVChange();
    void OKButtonClick();
    void CancelButtonClick();
    void DeleteButtonClick();
    void NameEditChange();
    void Save();
    void setChanged(bool changed);

    // The kind of the working copy: standard (0), day (1), week (2).
    void setKind(int stype);

    // Date and time of a standard schedule.
    void DaySBChange();
    void SchedCChange();
    void HourSBChange();
    void ClockTap(double x, double y);
    void Button1Click();
    void SunButtonClick(int kind);
    void DiffSBChange();
    void WeekdayClick(int bit);
    // Enabling.
    void EnabledCBChange(int index);
    void ChangeObjectButtonClick();
    void EnableItemSelect(SceneListItem *item);
    void InvertCBChange(bool inverted);
    void PeriodChange(ScheduleEnablingPanel *source);

    // Targets and values: of the action in the action popup while it is open, else of the
    // working copy.
    void ChangeActionButtonClick();
    void ActionItemSelect(SceneListItem *item);
    void updateActionPanel();
    void ActionChoiceChange(int index);
    void ActionTextChange(const QString &text);
    void ActionNumberChange(double value);
    void ActionSliderChange(double value);
    void ActionSwitchChange(bool on);
    void ActionColourClick();
    void ChangeValueButtonClick();
    // Actions of day and week schedules.
    void UpdateActionList();
    void ActionsLBItemClick(int row);
    void ColorClick(const QString &colour);
    void OKActionButtonClick();
    void ActionEditDeleteButtonClick();

    // The number of a new schedule until it is saved, and the tag of the "Add schedule" row:
    // one no gateway gives (the gateway numbers from 0 up).
    static constexpr int unsavedNr = std::numeric_limits<int>::min();

    // Told when the user leaves the editor (OK or Cancel with no schedule open).
    std::function<void()> done;

    SchedulerListItem *workingCopy() const { return selectSli.get(); }
    SchedulerAction *editedAction() const { return selectAction; }
    const std::vector<std::unique_ptr<SchedulerListItem>> &schedules() const { return schl; }
    bool hasChanges() const { return fchanged; }
    bool actionPopupOpen() const;
    TorvixSceneController *targetChooser() const { return scdi; }
    TorvixSceneController *enablingChooser() const { return scde; }
    int sunriseTime() const { return sunrisetime; }
    int sunsetTime() const { return sunsettime; }

    QListWidget *SchedulersLV;
    QWidget *DetailPanel;
    QLineEdit *NameEdit;
    std::array<QRadioButton *, 3> kindButtons; // standard, day, week
    ScheduleStandardPanel *DetailPanelStandard;
    ScheduleDayWeekPanel *DetailPanelDayWeek;
    ScheduleEnablingPanel *Panel1; // enabling of day and week schedules
    QListWidget *ActionsLB;
    QPushButton *DeleteButton;
    QPushButton *CancelButton;
    QPushButton *OKButton;
    QWidget *ActionEditPopupPanel;
    QLineEdit *ActionNameEdit;
    std::array<QPushButton *, 6> colourButtons;
    ScheduleTargetPanel *Panel5; // target of the action in the popup
    QPushButton *ActionEditDeleteButton;
    QPushButton *OKActionButton;
    QWidget *SelectItemPanel;
    QWidget *SelectItemPanelEN;
    // Over the list when one of the three lists could not be loaded.
    LoadFailurePanel *loadFailure;

private:
    void buildControls();
    void buildActionPopup();
    // Lays the editor out for the room the window has and what it shows now.
    void relayout();
    void applyPlaces(const ScheduleFormPlaces &places);
    // The action popup's window and the choosers where the user looks.
    void placeWindows();
    // The part of the content in view, in its coordinates.
    QRect shownPart() const;
    void connectControls();
    void applyLook();
    void translateTexts();
    void showDetail(bool shown);
    void closeWorkingCopy();
    bool chooserOpen() const;
    void closeChoosers();
    // Closes an open action or time popup as its OK does (an action without a target goes);
    // false when none was open.
    bool closeOpenPopup();
    void closeActionPopup(); // with the target chooser, which chooses for its action
    void selectRow(int row);
    void loadSelection(int tag);
    void loadStandardControls();
    void showEnabling();
    void showKindControls();
    void rebuildCalendar();
    void ask(const QString &text, const std::function<void(bool)> &answered);
    void freeChoosers();
    static void lookChooser(TorvixSceneController &chooser);
    TorvixSceneController *makeChooser(QWidget *panel, QList<SceneListItem *> *items,
                                       void (TSchedulerForm::*picked)(SceneListItem *));
    std::optional<ScheduleTarget> currentTarget();
    ScheduleTargetPanel *currentTargetPanel() const;
    void sortSchedules();
    void adoptSavedNumber(const std::vector<int> &numbersBefore);
    void ReloadSchedulers();
    void listsFailed();

    TKanzo *m_kanzo;
    KeepOpenScrollBox *m_scrollBox;
    QWidget *m_content;
    QLabel *m_nameLabel;
    QLabel *m_typeLabel;
    QWidget *m_kindRow;
    QWidget *m_actionWindow; // the action popup's window
    QLabel *m_actionNameLabel;
    QSize m_room; // what the window has for the editor; empty: the design
    ScheduleFormPlaces m_places;

    std::vector<std::unique_ptr<SchedulerListItem>> schl;
    SceneItems m_commands;                         // the command roots
    SceneItems m_parts;                            // components, scenes and scripts
    std::unique_ptr<SceneListItem> m_sendTimeItem; // "Send time/date" of the target chooser
    QList<SceneListItem *> scl;                    // the target chooser's list
    QList<SceneListItem *> cpl;                    // the parts
    QList<SceneListItem *> cpe;                    // the parts that can enable a schedule
    QPointer<TorvixSceneController> scdi;
    QPointer<TorvixSceneController> scde;
    std::unique_ptr<SchedulerListItem> selectSli;
    SchedulerAction *selectAction = nullptr;      // listed, or m_newAction
    std::unique_ptr<SchedulerAction> m_newAction; // an action being added

    bool load1 = false, load2 = false, load3 = false;
    bool initselect = false;
    bool DiffChanging = false;
    bool SBupdating = false;
    bool WarningMessageQAsked = false;
    bool onupdateselectsli = false;
    bool fchanged = false;
    bool addnotallowed = false;
    bool sunenabled = false;
    bool weeknday = false;
    bool m_filling = false; // the rows are being rebuilt: selection changes do not count
    int olddiff = 0;
    int sunrisetime = 600;
    int sunsettime = 1800;
    const int m_currentYear;
};
