// TSchedulerForm: loading the lists, the rows, selecting, saving and deleting schedules.
#include "shell/TSchedulerForm.h"

#include "shell/ScheduleDayWeekPanel.h"

#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/ProgramClock.h"
#include "core/SceneItemOrder.h"
#include "core/SceneListItem.h"
#include "core/ScheduleDocument.h"
#include "core/SchedulerListItem.h"
#include "shell/KeepOpenScrollBox.h"
#include "shell/LoadFailurePanel.h"
#include "shell/PeriodDateField.h"
#include "shell/ScheduleEnablingPanel.h"
#include "shell/ScheduleStandardPanel.h"
#include "shell/ScheduleTargetPanel.h"
#include "shell/TorvixSceneController.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// Loads the gateway's schedules, commands and parts, lists the schedules as rows, and carries one
// at a time through selecting, saving and deleting. Init sends three requests, and whichever reply
// completes load1, load2 and load3 links the data and builds the choosers and rows. Choosing a row
// copies its entry into selectSli, which the controls edit and Save copies back into schl before
// sending. fchanged decides whether leaving that copy asks first, and WarningMessageQAsked turns
// the buttons away while a question stands. The choosers hold plain pointers to lists whose items
// belong to m_parts, m_commands and m_sendTimeItem, so they are freed before those are replaced.
constexpr int tagRole = Qt::UserRole;
constexpr int detailRole = Qt::UserRole + 1;
constexpr int detailColourRole = Qt::UserRole + 2;
constexpr int addScheduleTag = TSchedulerForm::unsavedNr;
// Also stands for "no row": loadSelection opens nothing for it, and RebuildScheduleList falls back
// to it when nothing was selected.
constexpr int loadingTag = -1;
constexpr int reloadDelayMs = 1000;

// The item has no parent yet; the list widget takes ownership in addItem and deletes it on clear,
// so pointers to rows must not be kept across a rebuild.
QListWidgetItem *row(const QString &text, const QString &detail, quint32 detailColour, int tag)
{
    auto *item = new QListWidgetItem(text);
    item->setData(tagRole, tag);
    item->setData(detailRole, detail);
    item->setData(detailColourRole, detailColour);
    return item;
}

// The result owns nothing: its pointers hold only as long as the given SceneItems keep their
// entries.
QList<SceneListItem *> rawItems(const SceneItems &items)
{
    QList<SceneListItem *> raw;
    for (const SceneItemPtr &item : items)
        raw << item.get();
    return raw;
}

// The part lists sort with their sub-lists, to any depth.
void mySort(QList<SceneListItem *> &items)
{
    sortSceneItems(items, compareSchedulerSceneItems);
}

} // namespace

TSchedulerForm::TSchedulerForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new KeepOpenScrollBox(this))
    , m_currentYear(programClock().now().date().year())
{
    // Closing the overlay with a schedule open goes back to the list first.
    m_scrollBox->keepOpen = [this] {
        if (!selectSli)
            return false;
        CancelButtonClick();
        return true;
    };
    hide(); // only the scroll box shows, inside the main window's overlay
    // The widgets must exist before the steps below, which connect, label and style them.
    buildControls();
    m_scrollBox->cancel = [this] { CancelButtonClick(); };
    connectControls();
    translateTexts();
    applyLook();
    showDetail(false);
}

TSchedulerForm::~TSchedulerForm()
{
    // The choosers point at scl and cpe. Members are destroyed before the QWidget base deletes its
    // children, so leaving the choosers to the base would let them outlive their lists.
    freeChoosers();
}

QWidget *TSchedulerForm::ScrollBox()
{
    return m_scrollBox;
}

void TSchedulerForm::FormShow()
{
    applyLook();
    Init();
}

void TSchedulerForm::InitDelayed()
{
    // Both are null until the three lists have arrived, which may be after the overlay is shown.
    for (TorvixSceneController *chooser : {scdi.data(), scde.data()}) {
        if (chooser)
            chooser->doLayout();
    }
    m_content->update();
}

void TSchedulerForm::Init()
{
    translateTexts();
    closeChoosers();
    ActionEditPopupPanel->hide();
    SBupdating = false;
    // The working copy goes before the parts and commands are cleared, because linkSchedule tied
    // it to them.
    closeWorkingCopy();
    // Must come before scl, cpe and the owning lists are cleared, since the choosers still point
    // into them.
    freeChoosers();
    schl.clear();
    scl.clear();
    cpe.clear();
    cpl.clear();
    m_parts.clear();
    m_commands.clear();
    m_sendTimeItem.reset();
    m_filling = true;
    SchedulersLV->clear();
    QListWidgetItem *loading =
        row(Translate(QStringLiteral("Loading scheduler...")), {}, 0xFF000000, loadingTag);
    // Without flags the row can be neither selected nor clicked while the replies are awaited.
    loading->setFlags(Qt::NoItemFlags);
    SchedulersLV->addItem(loading);
    SchedulersLV->setCurrentRow(-1);
    m_filling = false;
    // Lowered before the requests go out, as each reply handler tests them. With load1 false the
    // next schedule reply counts as the first one and not as a reload.
    load1 = load2 = load3 = false;
    loadFailure->clearFailure();
    m_kanzo->features().getCommands(
        {this, [this](SceneItems commands) { CommandsLoaded(std::move(commands)); }},
        {this, [this] { listsFailed(); }});
    ReloadSchedulers();
    m_kanzo->features().getScheduleParts(
        {this, [this](SceneItems parts) { PartsLoaded(std::move(parts)); }},
        {this, [this] { listsFailed(); }});
    showDetail(false);
    setChanged(false);
}

// Deleting sets the QPointers to null, so a second call does nothing and the buttons that open a
// chooser can test for it.
void TSchedulerForm::freeChoosers()
{
    delete scdi.data();
    delete scde.data();
}

void TSchedulerForm::sortSchedules()
{
    // Stable, so schedules that compare equal keep the order of the reply.
    std::stable_sort(schl.begin(), schl.end(), [](const auto &a, const auto &b) {
        return compareSchedules(a.get(), b.get()) < 0;
    });
}

void TSchedulerForm::SchedulersLoaded(FeatureRequests::Schedules schedules)
{
    if (schedules.empty())
        return; // a reply always carries one entry with the gateway's settings
    // Read before the loop below, which moves the entries out of the reply.
    const SchedulerListItem &first = *schedules.front();
    addnotallowed = first.addnotallowed;
    weeknday = first.weeknday;
    sunenabled = first.sunenabled;
    sunrisetime = first.sunrisetime;
    sunsettime = first.sunsettime;
    // The numbers known before the reply replaces schl; adoptSavedNumber uses them to tell which
    // entry is new.
    std::vector<int> numbersBefore;
    for (const auto &entry : schl)
        numbersBefore.push_back(entry->nr);
    schl.clear();
    for (auto &entry : schedules) {
        if (entry->stype == -1)
            continue; // the settings of a gateway without schedules
        // Hours 252 to 254 stay untouched, since 253 and 254 mean sunrise and sunset and their
        // minute carries an offset. In the others an out-of-range part becomes -1: hour 255 with
        // minute 30 becomes -1 and 30.
        if (entry->hour < 252 || entry->hour == 255) {
            if (entry->hour > 23)
                entry->hour = -1;
            if (entry->minute > 59)
                entry->minute = -1;
        }
        schl.push_back(std::move(entry));
    }
    sortSchedules();
    // load1 was already set if an earlier schedule reply came since Init, so this one answers the
    // request made after a save.
    const bool reload = load1;
    load1 = true;
    // While commands or parts are still missing, nothing is built; the handler of the last reply
    // then calls CompleteLoaded(true).
    if (load2 && load3) {
        CompleteLoaded(!reload);
        if (reload)
            adoptSavedNumber(numbersBefore);
    }
}

void TSchedulerForm::CommandsLoaded(SceneItems commands)
{
    m_commands = std::move(commands);
    load2 = true;
    if (load1 && load3)
        CompleteLoaded(true);
}

void TSchedulerForm::PartsLoaded(SceneItems parts)
{
    m_parts = std::move(parts);
    load3 = true;
    if (load1 && load2)
        CompleteLoaded(true);
}

void TSchedulerForm::CompleteLoaded(bool first)
{
    // The choosers go before scl and cpe, the lists they were given, are filled anew. On a reload
    // they stay, because the parts and commands behind them have not changed.
    if (first)
        freeChoosers();
    cpl = rawItems(m_parts);
    const QList<SceneListItem *> commands = rawItems(m_commands);
    // A schedule reply brings new entries without links, so each is tied to the parts and commands
    // again, on a reload too.
    for (const auto &entry : schl)
        linkSchedule(*entry, commands, cpl);
    // The open working copy is no member of schl and needs its own linking.
    if (selectSli)
        linkSchedule(*selectSli, commands, cpl);
    if (!first) {
        // The rows take the numbers the gateway gave, so a schedule saved just now can be
        // opened at once.
        RebuildScheduleList(true);
        return;
    }
    // This entry comes from no reply, so the form owns it apart from the commands and parts; scl
    // only points to it.
    m_sendTimeItem = std::make_unique<SceneListItem>();
    m_sendTimeItem->rtype = -2;
    m_sendTimeItem->name = Translate(QStringLiteral("Send time/date"));
    scl = commands;
    scl << m_sendTimeItem.get();
    cpe.clear();
    for (SceneListItem *part : std::as_const(cpl)) {
        scl << part;
        // Just these two types can enable a schedule, while the target chooser offers every part.
        if (part->rtype == 0 || part->rtype == 1)
            cpe << part;
    }
    mySort(cpe);
    mySort(scl);
    scdi = makeChooser(SelectItemPanel, &scl, &TSchedulerForm::ActionItemSelect);
    scde = makeChooser(SelectItemPanelEN, &cpe, &TSchedulerForm::EnableItemSelect);
    RebuildScheduleList(false);
}

TorvixSceneController *TSchedulerForm::makeChooser(QWidget *panel, QList<SceneListItem *> *items,
                                                   void (TSchedulerForm::*picked)(SceneListItem *))
{
    auto *chooser = new TorvixSceneController(panel, items, true);
    panel->layout()->addWidget(chooser);
    // The callback tests the form before calling into it, so a selection that arrives after the
    // form has gone does nothing.
    const QPointer<TSchedulerForm> self(this);
    chooser->onPartSelectItem = [self, picked](SceneListItem *item) {
        if (self)
            (self->*picked)(item);
    };
    // The lists come after the look was applied: the rows take it as they are made.
    lookChooser(*chooser);
    chooser->Rebuild();
    chooser->show();
    return chooser;
}

// A schedule saved as new had a provisional number; the reloaded list knows it by the
// gateway's. An open working copy of it takes that number, so that its next save changes
// it instead of adding it again.
void TSchedulerForm::adoptSavedNumber(const std::vector<int> &numbersBefore)
{
    // Numbers from 0 up came from the gateway and need no change; a provisional one is negative.
    if (!selectSli || selectSli->nr >= 0)
        return;
    const SchedulerListItem *found = nullptr;
    for (const auto &entry : schl) {
        const bool fresh =
            std::find(numbersBefore.begin(), numbersBefore.end(), entry->nr) == numbersBefore.end();
        // The name is the only link between the provisional entry and the gateway's. If two new
        // entries carry it, neither is taken and the copy keeps its provisional number.
        if (fresh && entry->name == selectSli->name) {
            if (found)
                return; // not one to tell apart
            found = entry.get();
        }
    }
    if (found)
        selectSli->nr = found->nr;
}

void TSchedulerForm::RebuildScheduleList(bool keepSelection)
{
    const QListWidgetItem *selected = SchedulersLV->currentItem();
    // Taken before the clear below deletes the row that selected points to. An open working copy
    // counts before the highlighted row, so its number is the one looked for afterwards.
    const int keptTag = selectSli  ? selectSli->nr
                        : selected ? selected->data(tagRole).toInt()
                                   : loadingTag;
    // Clearing and selecting rows would otherwise reach SchedulersLVChange, which loads a schedule
    // or asks about changes.
    m_filling = true;
    SchedulersLV->clear();
    for (const auto &entry : schl) {
        SchedulersLV->addItem(row(entry->getDescString(1), entry->getDescString(2),
                                  entry->getDescColor(), entry->nr));
    }
    if (!addnotallowed)
        SchedulersLV->addItem(
            row(Translate(QStringLiteral("Add schedule")), {}, 0xFF000000, addScheduleTag));
    SchedulersLV->setCurrentRow(-1);
    if (keepSelection) {
        for (int n = 0; n < SchedulersLV->count(); ++n) {
            if (SchedulersLV->item(n)->data(tagRole).toInt() == keptTag)
                SchedulersLV->setCurrentRow(n);
        }
    }
    m_filling = false;
}

void TSchedulerForm::ask(const QString &text, const std::function<void(bool)> &answered)
{
    WarningMessageQAsked = true;
    closeChoosers(); // a question takes the place of an open chooser
    AskWarning(this, text, [this, answered](bool yes) {
        // Lowered before the answer is handled, so that what runs from there is not turned away by
        // the tests of this flag.
        WarningMessageQAsked = false;
        answered(yes);
        m_content->update();
    });
}

void TSchedulerForm::SchedulersLVChange()
{
    if (m_filling || WarningMessageQAsked || !load1)
        return;
    const QListWidgetItem *item = SchedulersLV->currentItem();
    // The tag and not the item goes into the answer below: Save rebuilds the rows, which deletes
    // the item.
    const int tag = item ? item->data(tagRole).toInt() : loadingTag;
    if (!fchanged) {
        loadSelection(tag);
        return;
    }
    ask(QStringLiteral("Schedule has changed, save the changed?"), [this, tag](bool yes) {
        if (yes)
            Save();
        loadSelection(tag);
    });
}

void TSchedulerForm::loadSelection(int tag)
{
    // Makes setKind ignore the kind buttons while they are set from the loaded schedule.
    onupdateselectsli = true;
    // The calendar was given a plain pointer to the working copy, so it lets go before the copy is
    // deleted.
    DetailPanelDayWeek->setSchedule(nullptr, sunrisetime, sunsettime);
    selectSli.reset();
    if (tag == addScheduleTag) {
        selectSli = std::make_unique<SchedulerListItem>();
        selectSli->nr = addScheduleTag;
        selectSli->componentID = -2;
    } else {
        // The listed entry is copied, so edits reach schl only through Save and closing without
        // saving leaves the row as it was.
        for (const auto &entry : schl) {
            if (entry->nr == tag && tag != loadingTag) {
                selectSli = std::make_unique<SchedulerListItem>();
                selectSli->CopyFrom(*entry);
            }
        }
    }
    if (!selectSli) {
        showDetail(false);
        onupdateselectsli = false;
        return;
    }
    // Keeps the name, date and hour handlers from writing half-filled controls back into the copy.
    initselect = true;
    if (selectSli->stype == 0)
        loadStandardControls();
    showEnabling();
    UpdateActionList();
    updateActionPanel();
    showKindControls();
    NameEdit->setText(selectSli->name);
    for (size_t n = 1; n < 3; ++n)
        DetailPanelStandard->sunButtons[n]->setEnabled(sunenabled);
    kindButtons[1]->setEnabled(weeknday);
    kindButtons[2]->setEnabled(weeknday);
    showDetail(true);
    DeleteButton->setEnabled(selectSli->nr != addScheduleTag);
    // Comes after the filling, because some value handlers, such as ActionTextChange, do not test
    // initselect and could have marked a change.
    setChanged(false);
    initselect = false;
    onupdateselectsli = false;
}

void TSchedulerForm::showDetail(bool shown)
{
    DetailPanel->setVisible(shown);
    DeleteButton->setVisible(shown);
    if (shown)
        DetailPanel->raise();
    relayout(); // one column is as tall as what it shows
    if (shown)
        m_scrollBox->ensureVisible(0, 0); // a schedule starts at its name
}

void TSchedulerForm::closeWorkingCopy()
{
    ActionEditPopupPanel->hide();
    // selectAction points either into selectSli or to m_newAction, so it is cleared before both
    // are deleted.
    selectAction = nullptr;
    m_newAction.reset();
    DetailPanelDayWeek->setSchedule(nullptr, sunrisetime, sunsettime);
    selectSli.reset();
    showDetail(false);
    // fchanged may still be true here; without m_filling the deselection could bring up the save
    // question again.
    m_filling = true;
    SchedulersLV->setCurrentRow(-1);
    m_filling = false;
    setChanged(false);
}

void TSchedulerForm::NameEditChange()
{
    if (!selectSli || initselect)
        return;
    selectSli->name = NameEdit->text();
    setChanged(true);
}

// Closes the choosers whatever the value, so an edit that passes through here also ends an open
// selection.
void TSchedulerForm::setChanged(bool changed)
{
    fchanged = changed;
    closeChoosers();
}

bool TSchedulerForm::chooserOpen() const
{
    // isHidden tells whether the panel itself was hidden, whereas isVisible would also be false
    // when just a parent is not shown.
    return !SelectItemPanel->isHidden() || !SelectItemPanelEN->isHidden();
}

void TSchedulerForm::closeChoosers()
{
    SelectItemPanel->hide();
    SelectItemPanelEN->hide();
}

void TSchedulerForm::OKButtonClick()
{
    if (WarningMessageQAsked)
        return;
    if (!selectSli) {
        if (done)
            done();
        return;
    }
    if (actionPopupOpen() || DetailPanelDayWeek->timePopupShown())
        return; // the popup has its own OK
    // Save leaves fchanged as it is; closing the working copy right after clears it.
    if (fchanged)
        Save();
    closeWorkingCopy();
}

void TSchedulerForm::CancelButtonClick()
{
    if (WarningMessageQAsked)
        return;
    // Cancel steps back one level: a chooser, the action it chooses for, then the schedule.
    if (chooserOpen()) {
        closeChoosers();
        return;
    }
    if (closeOpenPopup())
        return;
    if (!selectSli) {
        if (done)
            done();
        return;
    }
    if (!fchanged) {
        closeWorkingCopy();
        return;
    }
    ask(QStringLiteral("Schedule has changed, save the changed?"), [this](bool yes) {
        if (yes)
            Save();
        closeWorkingCopy();
    });
}

bool TSchedulerForm::closeOpenPopup()
{
    if (actionPopupOpen()) {
        // The same test as in OKActionButtonClick, which would otherwise refuse and leave the
        // popup open.
        if (selectAction && (selectAction->componentID != 0 || selectAction->sceneID != 0))
            OKActionButtonClick();
        else
            ActionEditDeleteButtonClick();
        return true;
    }
    if (DetailPanelDayWeek->timePopupShown()) {
        DetailPanelDayWeek->OKTimeButtonClick(); // the time popup has its own OK
        return true;
    }
    return false;
}

void TSchedulerForm::leaveAsked(const std::function<void()> &next)
{
    if (WarningMessageQAsked)
        return; // the question shown is answered first
    closeChoosers();
    // Comes before fchanged is read, because closing an action popup can itself change the
    // schedule through a new name, an added action or a removed one.
    closeOpenPopup();
    if (!selectSli || !fchanged) {
        next();
        return;
    }
    ask(QStringLiteral("Schedule has changed, save the changed?"), [this, next](bool yes) {
        if (yes)
            Save();
        closeWorkingCopy();
        next();
    });
}

void TSchedulerForm::DeleteButtonClick()
{
    if (WarningMessageQAsked || !selectSli)
        return;
    ask(QStringLiteral("Are you sure?"), [this](bool yes) {
        // The copy is tested again, as it may have been closed while the question was shown.
        if (!yes || !selectSli)
            return;
        const int nr = selectSli->nr;
        // A schedule not yet saved exists only in the working copy, so nothing is erased or sent
        // for it.
        if (nr != addScheduleTag) {
            const auto last = std::find_if(schl.rbegin(), schl.rend(),
                                           [nr](const auto &entry) { return entry->nr == nr; });
            // A reverse iterator's base lies one past its element, so it is advanced once first.
            // With three entries and the match at index 1, the base of last is 2 and that of its
            // successor is 1.
            if (last != schl.rend())
                schl.erase(std::next(last).base());
            m_kanzo->features().saveScheduler(scheduleDeleteDocument(nr));
        }
        closeWorkingCopy();
        RebuildScheduleList(false);
    });
}

void TSchedulerForm::Save()
{
    if (!selectSli)
        return;
    SchedulerListItem &entry = *selectSli;
    // The sun offset lives only in DiffSB while it is edited, so it is handed over here.
    prepareScheduleForSave(entry, DetailPanelStandard->DiffSB->value());
    if (entry.enabled == 3) {
        // Each kind has its own enabling panel, and the period is read from the one that belongs
        // to this kind.
        ScheduleEnablingPanel *period = entry.stype == 0 ? DetailPanelStandard->Panel3 : Panel1;
        entry.fromdd = period->from->period();
        entry.todd = period->to->period();
    }
    // A sun time goes out at today's sun time plus its offset.
    for (const auto &time : entry.times)
        time->updateTime(sunrisetime, sunsettime);
    if (entry.nr == addScheduleTag) {
        // The provisional number replaces the "Add schedule" tag, so the row built below can be
        // told from that one until the gateway's number arrives.
        entry.nr = newScheduleNumber(schl);
        entry.sunenabled = sunenabled;
        auto listed = std::make_unique<SchedulerListItem>();
        listed->CopyFrom(entry);
        schl.push_back(std::move(listed));
    } else {
        for (const auto &listed : schl) {
            if (listed->nr == entry.nr)
                listed->CopyFrom(entry);
        }
    }
    m_kanzo->features().saveScheduler(scheduleSaveDocument(entry, m_currentYear));
    RunDelayed(
        this, [this] { ReloadSchedulers(); }, reloadDelayMs);
    // Shows the saved values at once, without waiting for the reload; the order is settled again
    // when SchedulersLoaded sorts.
    RebuildScheduleList(true);
}

void TSchedulerForm::ReloadSchedulers()
{
    m_kanzo->features().getSchedulers(
        {this,
         [this](FeatureRequests::Schedules schedules) { SchedulersLoaded(std::move(schedules)); }},
        {this, [this] { listsFailed(); }});
}

void TSchedulerForm::listsFailed()
{
    // A reload after a save that fails leaves the rows as they are.
    if ((load1 && load2 && load3) || loadFailure->failed())
        return;
    m_filling = true;
    SchedulersLV->clear();
    m_filling = false;
    loadFailure->showFailure(Translate(QStringLiteral("The schedules could not be loaded.")));
}
