/*
 * Runs an editor in which the user picks, adds, renames and deletes scenes and changes the parts
 * of the selected one. Init() sends two independent requests, for the command catalogue and the
 * scene list; picking a scene sends another for its parts. BuildSceneLists() needs both catalogue
 * and parts, so whichever arrives last triggers it. m_parts owns the parts, eml and dml list them
 * by raw pointer, and the two controllers point at eml and dml, so the controllers are deleted
 * before those lists are emptied. currentSceneEdit is the scene wanted, sceneidloaded the one
 * whose parts have arrived.
 */
#include "shell/TScenariosForm.h"

#include "shell/LoadFailurePanel.h"

#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/SceneDocument.h"
#include "core/SceneListItem.h"
#include "core/SceneParts.h"
#include "gateway/FeatureRequests.h"
#include "gateway/TKanzo.h"
#include "shell/LoadFailurePanel.h"
#include "shell/TorvixSceneController.h"
#include "widgets/TScrollBoxFix.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr int tagRole = Qt::UserRole;
constexpr int deletableRole = Qt::UserRole + 1;
constexpr int backDelayMs = 100;
constexpr int deleteRebuildDelayMs = 500;

// The pointers are borrowed: they hold only while items keeps its elements.
QList<SceneListItem *> rawItems(const SceneItems &items)
{
    QList<SceneListItem *> raw;
    for (const SceneItemPtr &item : items)
        raw << item.get();
    return raw;
}

// A negative number marks a line that is no scene, such as the loading text; selectScene() and
// openRename() skip it.
QListWidgetItem *sceneEntry(const QString &name, int number, bool deletable)
{
    auto *entry = new QListWidgetItem(name);
    entry->setData(tagRole, number);
    entry->setData(deletableRole, deletable);
    return entry;
}

} // namespace

// The controls must exist before translateTexts() and applyLook() touch them. Nothing is requested
// here; that waits for FormShow().
TScenariosForm::TScenariosForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
    , Panel1(new QWidget)
{
    hide(); // only the scroll box shows, inside the main window's overlay
    buildControls();
    m_scrollBox->cancel = [this] { CancelButtonClick(); };
    translateTexts();
    applyLook();
}

TScenariosForm::~TScenariosForm()
{
    // The controllers point at eml and dml, which are destroyed before the QWidget base deletes
    // its child widgets, so they have to go here.
    freeLists();
}

QWidget *TScenariosForm::ScrollBox()
{
    return m_scrollBox;
}

void TScenariosForm::FormShow()
{
    applyLook();
    Init();
}

void TScenariosForm::InitDelayed()
{
    for (TorvixSceneController *list : {scon.data(), scdi.data()}) {
        if (list)
            list->doLayout();
    }
    Panel1->update();
}

void TScenariosForm::Init()
{
    translateTexts();
    delchanged = false;
    DeleteButton->setChecked(false);
    PreviewCB->setChecked(false);
    endDeleteMode();
    currentSceneEdit = -1;
    sceneidloaded = -1;
    // Controllers first, then the raw lists, then the owners: no controller is left pointing at
    // items that are gone.
    freeLists();
    eml.clear();
    dml.clear();
    m_parts.clear();
    scl.clear();
    m_catalogueLoaded = false;
    ShowAddPanel(false);
    // clear(), addItem() and setCurrentRow() can move the current row; m_filling keeps that from
    // counting as a choice by the user.
    m_filling = true;
    ScenariosLV->clear();
    QListWidgetItem *loading =
        sceneEntry(Translate(QStringLiteral("Loading scenarios...")), -1, false);
    loading->setFlags(Qt::NoItemFlags);
    ScenariosLV->addItem(loading);
    ScenariosLV->setCurrentRow(-1);
    m_filling = false;
    AddSceneButton->setEnabled(false);
    DeleteSceneButton->setEnabled(false);
    loadFailure->clearFailure();
    // Either request may be answered first, and a failure of either one empties the editor through
    // listsFailed().
    m_kanzo->features().getCommands(
        {this, [this](SceneItems commands) { CommandsLoaded(std::move(commands)); }},
        {this, [this] { listsFailed(); }});
    m_kanzo->features().getScenes(
        {this,
         [this](SceneItems scenes, bool canadd) { UpdateScenesList(std::move(scenes), canadd); }},
        {this, [this] { listsFailed(); }});
}

void TScenariosForm::listsFailed()
{
    m_filling = true;
    ScenariosLV->clear();
    m_filling = false;
    freeLists();
    AddSceneButton->setEnabled(false);
    DeleteSceneButton->setEnabled(false);
    currentSceneEdit = -1;
    loadFailure->showFailure(Translate(QStringLiteral("The scenarios could not be loaded.")));
}

void TScenariosForm::UpdateScenesList(SceneItems scenes, bool canadd)
{
    if (loadFailure->failed())
        return; // its commands failed: it says so until it is opened again
    canaddscene = canadd;
    AddSceneButton->setEnabled(canadd);
    DeleteSceneButton->setEnabled(false);
    endDeleteMode();
    DeleteButton->setChecked(false);
    PreviewCB->setChecked(false);
    // The entries take over name, number and deletable mark, so the scene items themselves may go
    // when this function returns.
    QList<SceneListItem *> sorted = rawItems(scenes);
    sortSceneItems(sorted);
    m_filling = true;
    ScenariosLV->clear();
    for (const SceneListItem *scene : std::as_const(sorted))
        ScenariosLV->addItem(sceneEntry(scene->name, scene->id, scene->candelete));
    ScenariosLV->setCurrentRow(-1);
    m_filling = false;
}

void TScenariosForm::CommandsLoaded(SceneItems commands)
{
    // The part list shows the old catalogue's roots: both go before the catalogue does.
    delete scdi.data();
    for (const SceneItemPtr &root : scl)
        dml.removeAll(root.get());
    scl = std::move(commands);
    m_catalogueLoaded = true;
    // Parts that arrived before the catalogue have been waiting for it. If scene 7 came first,
    // sceneidloaded is 7 and the lists are built now; if it is still -1, SceneDetailsLoaded()
    // builds them later.
    if (sceneidloaded >= 0)
        BuildSceneLists();
}

void TScenariosForm::ScenariosLVChange()
{
    ShowAddPanel(false);
    endDeleteMode();
    DeleteButton->setChecked(false);
    PreviewCB->setChecked(false);
    // The row is read before the question is asked, so the answer leads to the entry that was
    // chosen. Row -1 yields no item and selectScene() stops there.
    const int row = ScenariosLV->currentRow();
    leaveAsked([this, row] { selectScene(row); });
}

void TScenariosForm::selectScene(int row)
{
    sceneidloaded = -1;
    DeleteSceneButton->setEnabled(false);
    const QListWidgetItem *entry = ScenariosLV->item(row);
    if (!entry)
        return;
    const int number = entry->data(tagRole).toInt();
    if (number < 0)
        return;
    if (entry->data(deletableRole).toBool())
        DeleteSceneButton->setEnabled(true);
    if (number == currentSceneEdit)
        return;
    freeLists();
    showPlaceholder(Translate(QStringLiteral("Loading scenario...")));
    // Replies are matched against this number. If scene 5 is picked and then scene 8, the reply
    // for 5 finds 8 here and is dropped.
    currentSceneEdit = number;
    askSceneDetails(number);
}

void TScenariosForm::askSceneDetails(int number)
{
    m_kanzo->features().getScene(
        number,
        {this,
         [this](int sceneid, SceneItems parts, SceneItems available) {
             SceneDetailsLoaded(sceneid, std::move(parts), std::move(available));
         }},
        {this, [this, number] {
             // A failure counts only while its scene is still wanted and has no parts yet;
             // otherwise it would replace another scene's list with the error text.
             if (number != currentSceneEdit || sceneidloaded == number)
                 return;
             freeLists();
             showPlaceholder(Translate(QStringLiteral("The scenario could not be loaded.")));
         }});
}

// Call freeLists() first: scon is overwritten here without being deleted, and the previous
// placeholder item, which an old controller may still list, is destroyed. allowdelete is left
// alone, which lets PreviewCBChange() tell a placeholder from a built scene.
void TScenariosForm::showPlaceholder(const QString &text)
{
    m_placeholderItem = std::make_unique<SceneListItem>();
    m_placeholderItem->name = text;
    m_placeholder = {m_placeholderItem.get()};
    scon = new TorvixSceneController(SceneDetail, &m_placeholder, false);
    scon->fgColor = m_sceneTextColor;
    scon->bgColor = m_sceneGroundColor;
    scon->Rebuild();
    scon->show();
}

// Deletes the controllers only; eml, dml and the items stay. The QPointers turn null by
// themselves, so a second call does nothing.
void TScenariosForm::freeLists()
{
    delete scon.data();
    delete scdi.data();
}

// The raw pointer is taken before the owner is moved into m_parts. It stays good when that vector
// grows, since only the smart pointers move, not the items.
QList<SceneListItem *> TScenariosForm::adopt(SceneItems items)
{
    QList<SceneListItem *> raw;
    for (SceneItemPtr &item : items) {
        raw << item.get();
        m_parts.push_back(std::move(item));
    }
    return raw;
}

void TScenariosForm::SceneDetailsLoaded(int sceneid, SceneItems parts, SceneItems available)
{
    if (sceneid != currentSceneEdit)
        return;
    sceneidloaded = sceneid;
    freeLists();
    eml.clear();
    dml.clear();
    m_parts.clear();
    eml = adopt(std::move(parts));
    dml = adopt(std::move(available));
    if (m_catalogueLoaded)
        BuildSceneLists();
}

void TScenariosForm::BuildSceneLists()
{
    // After a scene is deleted sceneidloaded is 0 and currentSceneEdit is -1, so a catalogue
    // arriving then passes the test in CommandsLoaded() and is stopped here.
    if (sceneidloaded != currentSceneEdit)
        return;
    endDeleteMode();
    DeleteButton->setChecked(false);
    PreviewCB->setChecked(false);
    const QList<SceneListItem *> catalogue = rawItems(scl);
    QList<SceneListItem *> kept;
    for (SceneListItem *part : std::as_const(eml)) {
        // A command the catalogue does not know is dropped from the scene.
        if (!part->iscommand || resolveSceneCommand(*part, catalogue))
            kept << part;
    }
    eml = kept;
    // A newly built scene counts as unchanged, even when an unknown command was just dropped from
    // it.
    for (SceneListItem *part : std::as_const(eml))
        part->changed = false;
    delchanged = false;
    sortSceneItems(eml);

    delete scon.data();
    // The controller gets the address of eml, not a copy, so later edits of the list need only a
    // Rebuild() to show.
    scon = new TorvixSceneController(SceneDetail, &eml, false);
    scon->fgColor = m_sceneTextColor;
    scon->bgColor = m_sceneGroundColor;
    scon->allowdelete = true;
    // The callbacks hold a guarded pointer and do nothing once the form is gone.
    const QPointer<TScenariosForm> self(this);
    scon->onDeleteItem = [self](SceneListItem *part) {
        if (self)
            self->SceneItemDelete(part);
    };
    scon->Rebuild();
    scon->show();

    putCatalogueRootsIntoParts();
    sortSceneItems(dml);
    delete scdi.data();
    scdi = new TorvixSceneController(AddItemPanel, &dml, true);
    scdi->fgColor = m_sceneTextColor;
    scdi->bgColor = m_sceneGroundColor;
    scdi->onPartSelectItem = [self](SceneListItem *item) {
        if (self)
            self->SceneItemAdded(item);
    };
    scdi->Rebuild();
    scdi->show();
}

// Taking the roots out before putting them in front makes a repeated call harmless: with roots A
// and B, a list A, x, B becomes x and then A, B, x.
void TScenariosForm::putCatalogueRootsIntoParts()
{
    const QList<SceneListItem *> roots = rawItems(scl);
    for (SceneListItem *root : roots)
        dml.removeAll(root);
    dml = roots + dml;
}

void TScenariosForm::ShowAddPanel(bool show)
{
    m_addPanelOpen = show;
    // The panel gets its new size before ensureWidgetVisible() below scrolls to it; the other way
    // round, the scrolling would aim at the closed panel.
    placeAddPanel();
    if (!show)
        return;
    endDeleteMode();
    DeleteButton->setChecked(false);
    if (scdi) {
        scdi->setToMainItem();
        scdi->doLayout();
    }
    m_scrollBox->ensureWidgetVisible(AddPanel, 0, 0);
}

void TScenariosForm::AddPanelClick()
{
    ShowAddPanel(!addPanelOpen());
}

// Handles three kinds of entry. A command is copied into the scene and stays in the part list for
// further picks, a Back entry only moves the part list up, and a component moves from dml to eml,
// so it is in one of them at a time.
void TScenariosForm::SceneItemAdded(SceneListItem *item)
{
    endDeleteMode();
    if (!item || !scon)
        return;
    SceneListItem *previewed = item;
    if (item->iscommand) {
        SceneListItem *part = newCommandPart(*item);
        // m_parts takes ownership of the new part; eml only refers to it.
        m_parts.emplace_back(part);
        eml << part;
        sortSceneItems(eml);
        scon->Rebuild();
        previewed = part;
    } else if (item->rtype == -1 && item->id == 0) {
        // The Back entry of a command group.
        const QPointer<TorvixSceneController> list = scdi;
        // The guarded pointer names the list that was tapped. If that list is replaced within the
        // delay, nothing happens to its successor.
        RunDelayed(
            this,
            [list] {
                if (list)
                    list->goBackList();
            },
            backDelayMs);
        return;
    } else {
        item->changed = true;
        eml << item;
        dml.removeOne(item);
        scon->Rebuild();
        // The part list is rebuilt once the tapped entry's cell has finished its tap.
        RunDelayed(
            this,
            [this] {
                if (scdi)
                    scdi->Rebuild();
            },
            0);
    }
    ShowAddPanel(false);
    // For a command this previews the new part, not the catalogue entry it was made from.
    if (PreviewCB->isChecked())
        previewed->preview();
}

// A component returns to dml so that it can be picked again; a command just leaves the scene.
// Either way m_parts still owns the part, so the lists on screen may refer to it until the delayed
// rebuild.
void TScenariosForm::SceneItemDelete(SceneListItem *part)
{
    if (!part)
        return;
    if (!part->iscommand)
        dml << part;
    eml.removeOne(part);
    // haschanged() looks at the parts still in eml and cannot see one that has left, hence a flag
    // of its own.
    delchanged = true;
    RunDelayed(
        this, [this] { RebuildTables(); }, deleteRebuildDelayMs);
}

// Runs after a delay in which the lists may have been freed, so each is tested first.
void TScenariosForm::RebuildTables()
{
    if (scon)
        scon->Rebuild();
    if (scdi)
        scdi->Rebuild();
}

// Leaves the checked state of DeleteButton alone; a caller that wants it off clears it too.
void TScenariosForm::endDeleteMode()
{
    if (scon)
        scon->setDeleteItem(nullptr);
}

void TScenariosForm::DeleteButtonClick()
{
    ShowAddPanel(false);
    if (!scon) {
        DeleteButton->setChecked(false);
        return;
    }
    scon->candelete = scon->allowdelete && DeleteButton->isChecked();
    if (!scon->candelete)
        scon->setDeleteItem(nullptr);
}

void TScenariosForm::PreviewCBChange()
{
    ShowAddPanel(false);
    if (!scon || !scon->allowdelete) {
        // Nothing to preview yet (no scene, or the scene still loading).
        PreviewCB->setChecked(false);
        if (scon)
            scon->preview = false;
        return;
    }
    scon->preview = PreviewCB->isChecked();
    // Switching preview on sends the whole scene through preview() at once; switching it off only
    // clears the flag and redraws.
    if (scon->preview) {
        for (SceneListItem *part : std::as_const(eml))
            part->preview();
    }
    scon->Rebuild();
}

void TScenariosForm::GetCurrentSettingsButtonClick()
{
    ShowAddPanel(false);
    if (!scon)
        return;
    // A scene without any keys to ask for sends no request.
    const QStringList keys = currentSettingsKeys(eml);
    if (keys.isEmpty())
        return;
    m_kanzo->features().getCurrentValues(
        keys, {this, [this](const QList<StatusValue> &values) { takeCurrentValues(values); }});
}

void TScenariosForm::takeCurrentValues(const QList<StatusValue> &values)
{
    if (values.isEmpty())
        return;
    for (const StatusValue &value : values)
        takeCurrentSetting(eml, value.key, value.value);
    if (scon)
        scon->Rebuild();
    ShowAddPanel(false);
}

void TScenariosForm::AddSceneButtonClick()
{
    leaveAsked([this] { addScene(); });
}

void TScenariosForm::addScene()
{
    // The scene shown goes, saved or not: nothing of it is left to save under the new one.
    freeLists();
    eml.clear();
    dml.clear();
    m_parts.clear();
    delchanged = false;
    showPlaceholder(Translate(QStringLiteral("Loading scenario...")));
    // -2 means a new scene has been requested and its number is not known yet, while -1 means no
    // scene. SaveScene() refuses both.
    currentSceneEdit = -2;
    m_kanzo->features().addScene(
        {this, [this](int number, const QString &name) { SceneAdded(number, name); }});
}

void TScenariosForm::SceneAdded(int number, const QString &name)
{
    m_filling = true;
    ScenariosLV->addItem(sceneEntry(name, number, true));
    m_filling = false;
    if (currentSceneEdit != -2)
        return; // another scene was chosen meanwhile: the new one only joins the list
    currentSceneEdit = number;
    // Selecting the new row must not run ScenariosLVChange(); the details are requested directly
    // below.
    m_filling = true;
    ScenariosLV->setCurrentRow(ScenariosLV->count() - 1);
    m_filling = false;
    DeleteSceneButton->setEnabled(true);
    askSceneDetails(number);
}

void TScenariosForm::DeleteSceneButtonClick()
{
    endDeleteMode();
    DeleteButton->setChecked(false);
    ShowAddPanel(false);
    sceneidloaded = 0;
    freeLists();
    // The number has to be sent before currentSceneEdit is reset below.
    m_kanzo->features().deleteScene(currentSceneEdit);
    // The deleted scene's parts go with it: nothing is left to save.
    eml.clear();
    dml.clear();
    delchanged = false;
    currentSceneEdit = -1;
    DeleteSceneButton->setEnabled(false);
    m_filling = true;
    // takeItem() hands the entry over to the caller, so it is deleted here.
    delete ScenariosLV->takeItem(ScenariosLV->currentRow());
    ScenariosLV->setCurrentRow(-1);
    m_filling = false;
}

void TScenariosForm::openRename()
{
    const QListWidgetItem *entry = ScenariosLV->currentItem();
    if (!entry || entry->data(tagRole).toInt() < 0)
        return;
    // The number is kept apart from the selection, so RenameOKClick() renames the scene the window
    // was opened for.
    renameid = entry->data(tagRole).toInt();
    RenameEdit->setText(entry->text());
    // The part of Panel1 now in view: scrolled down by 200, Panel1 lies at y -200, so the
    // rectangle starts at 200 and has the viewport's size.
    const QRect shown(-Panel1->pos(), m_scrollBox->viewport()->size());
    Panel4->setGeometry(m_places.renameWindow(Panel4->size(), shown));
    SceneRenameBGPanel->show();
    SceneRenameBGPanel->raise();
    RenameEdit->setFocus();
}

void TScenariosForm::RenameOKClick()
{
    QString name = RenameEdit->text();
    name.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const int sceneID = renameid;
    // Read before nameScene() overwrites it; the new name shows at once, without waiting for the
    // gateway.
    const QString kept = sceneName(sceneID);
    nameScene(sceneID, name);
    // Refused: the gateway keeps the old name, unless the scene was renamed again meanwhile.
    m_kanzo->features().renameScene(sceneID, name, {this, [this, sceneID, kept, name] {
                                                        if (sceneName(sceneID) == name)
                                                            nameScene(sceneID, kept);
                                                    }});
    SceneRenameBGPanel->hide();
}

// Searches by number because rows shift when scenes are deleted while a reply is under way.
QListWidgetItem *TScenariosForm::sceneRow(int sceneID) const
{
    for (int row = 0; row < ScenariosLV->count(); ++row) {
        if (ScenariosLV->item(row)->data(tagRole).toInt() == sceneID)
            return ScenariosLV->item(row);
    }
    return nullptr;
}

QString TScenariosForm::sceneName(int sceneID) const
{
    const QListWidgetItem *row = sceneRow(sceneID);
    return row ? row->text() : QString();
}

void TScenariosForm::nameScene(int sceneID, const QString &name)
{
    if (QListWidgetItem *row = sceneRow(sceneID))
        row->setText(name);
}

void TScenariosForm::RenameCancelClick()
{
    SceneRenameBGPanel->hide();
}

bool TScenariosForm::haschanged() const
{
    return delchanged ||
           std::any_of(eml.begin(), eml.end(), [](const SceneListItem *p) { return p->changed; });
}

void TScenariosForm::leaveAsked(const std::function<void()> &next)
{
    if (!haschanged()) {
        next();
        return;
    }
    // Both answers go on to next; only yes saves. Saving comes first because next may move on to
    // another scene. next is captured by copy, so it does not depend on the caller's object.
    AskWarning(this, QStringLiteral("Scenario has changed, save the changed?"),
               [this, next](bool yes) {
                   if (yes)
                       SaveScene();
                   next();
               });
}

void TScenariosForm::SaveScene()
{
    endDeleteMode();
    DeleteButton->setChecked(false);
    if (currentSceneEdit < 0)
        return;
    m_kanzo->features().saveScene(sceneDocument(currentSceneEdit, eml));
}

void TScenariosForm::OKButtonClick()
{
    leaveAsked([this] { finish(); });
}

// With the rename window open, the first cancel closes only that window. Otherwise the editor is
// left without asking about changes, unlike OKButtonClick().
void TScenariosForm::CancelButtonClick()
{
    if (SceneRenameBGPanel->isVisible()) {
        SceneRenameBGPanel->hide();
        return;
    }
    finish();
}

void TScenariosForm::finish()
{
    if (done)
        done();
}
