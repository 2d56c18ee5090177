/*
 * Edits which parts take part in the gateway's simulation and switches that simulation's status.
 * FormShow resets everything through Init, which sends two requests; PartsLoaded and SimuLoaded
 * each raise a flag, and whichever comes second runs CompleteLoaded, which splits the parts into
 * eml and parts and builds an editor on each list. A tap in an editor comes back through moveItem,
 * which shifts the item between the two lists and has both editors rebuilt afterwards. m_partItems
 * owns the items while the lists and editors only point at them, so the editors have to go first
 * whenever the items are replaced.
 */
#include "shell/TSimulationForm.h"

#include "core/DelayedCalls.h"
#include "core/DialogHooks.h"
#include "core/Localisation.h"
#include "core/PresenceSimulation.h"
#include "core/SceneItemOrder.h"
#include "core/SceneListItem.h"
#include "gateway/TKanzo.h"
#include "shell/DialogLook.h"
#include "shell/EditorLook.h"
#include "shell/TorvixSceneController.h"
#include "widgets/DesignScale.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr QSize designSize(403, 505);
constexpr QRect statusPlace(8, 8, 385, 41);
constexpr QRect listsPlace(8, 56, 385, 403);
// The add panel is a tab at the right edge of the lists and, open, covers them whole: no name
// of the list behind shows cut at its edge.
constexpr int collapsedAddPanelX = 361;
// Closed, the tab starts at 8 + 361 = 369 and ends at 402: within the design's width of 403, but 9
// past the lists, which end at 393.
constexpr int collapsedAddPanelWidth = 33;
constexpr int openAddPanelX = 0;
constexpr int openAddPanelWidth = listsPlace.width();
constexpr int addItemLeft = 20;
constexpr QSize statusIconSize(28, 28);
// High enough for a finger where a narrow window shows the design a little smaller.
constexpr int designButtonHeight = 36;
// A larger window shows it up to a third larger.
constexpr qreal largeFactor = 4.0 / 3;

// The status button's picture: 0 stop, 1 play, 2 record, 3 play.
QString statusIconName(int status)
{
    // Both playing states share one picture, and a value not listed here falls back to the stop
    // picture.
    switch (status) {
    case simulationPlaying:
    case simulationPlayingRecorded:
        return QStringLiteral("simuplay");
    case simulationRecording:
        return QStringLiteral("simurecord");
    default:
        return QStringLiteral("simustop");
    }
}

// The parts in the simulation's order, each item's subs too.
void mySort(QList<SceneListItem *> &l)
{
    sortSceneItems(l, compareSimulationParts);
}

} // namespace

TSimulationForm::TSimulationForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    hide(); // only the scroll box shows, inside the main window's overlay
    buildControls();
    m_scrollBox->cancel = [this] { CancelButtonClick(); };
}

// Left to Qt's parent-child deletion, the editors could outlive eml, parts and m_partItems,
// because members are destroyed before the QWidget base deletes its children.
TSimulationForm::~TSimulationForm()
{
    freeEditors(); // before the items they show
}

void TSimulationForm::buildControls()
{
    m_content = makeDialogContent(m_scrollBox, designSize);
    m_scrollBox->fitToRoom = [this](QSize room) {
        fitDesignGrowing(m_scrollBox, designSize, room, largeFactor);
    };
    m_content->setObjectName(QStringLiteral("SimulationContent"));
    m_content->setAttribute(Qt::WA_StyledBackground);

    StatusButton = new QPushButton(m_content);
    StatusButton->setObjectName(QStringLiteral("StatusButton"));
    StatusButton->setGeometry(statusPlace);
    StatusButton->setIconSize(statusIconSize);
    StatusButton->setFocusPolicy(Qt::NoFocus);
    StatusButton->setCursor(Qt::PointingHandCursor);
    connect(StatusButton, &QPushButton::clicked, this, &TSimulationForm::StatusButtonClick);

    Panel3 = editorPanel(m_content, listsPlace, "Panel3");
    // 361 - 4 = 357 wide, which leaves a gap of 4 between the list and the closed add tab.
    SimuDetail =
        editorPanel(Panel3, {0, 0, collapsedAddPanelX - 4, listsPlace.height()}, "SimuDetail");
    auto *detailLayout = new QVBoxLayout(SimuDetail);
    detailLayout->setContentsMargins(0, 4, 0, 4);

    // A child of the content, not of Panel3: the collapsed tab reaches past the lists' edge.
    AddPanel = editorPanel(m_content,
                           {listsPlace.x() + collapsedAddPanelX, listsPlace.y(),
                            collapsedAddPanelWidth, listsPlace.height()},
                           "AddPanel");
    AddPanel->setCursor(Qt::PointingHandCursor);
    AddPanel->installEventFilter(this);
    AddLabel = new QLabel(QStringLiteral("+"), AddPanel);
    QFont plus = AddLabel->font();
    plus.setPixelSize(24);
    plus.setBold(true);
    AddLabel->setFont(plus);
    AddLabel->setAlignment(Qt::AlignCenter);
    // Taps on the mark go straight to AddPanel, whose event filter opens and closes it.
    AddLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddItemPanel = editorPanel(AddPanel, {addItemLeft, 5, 100, 100}, "AddItemPanel");
    auto *addLayout = new QVBoxLayout(AddItemPanel);
    addLayout->setContentsMargins(0, 4, 0, 4);
    AddItemPanel->hide();

    // QRect::bottom() is the last row inside, 56 + 403 - 1 = 458, so the buttons start at 466 and
    // with their height of 36 end just above the design's 505.
    const int buttonTop = listsPlace.bottom() + 8;
    CancelButton = makeDialogButton(m_content, false);
    // right() is likewise the last column inside, 392, hence the + 1: Cancel lies at 145 to 264
    // and OK at 273 to 392, flush with the status button's right edge and 8 apart.
    CancelButton->setGeometry(statusPlace.right() - 2 * 120 - 8 + 1, buttonTop, 120,
                              designButtonHeight);
    OKButton = makeDialogButton(m_content, true);
    OKButton->setGeometry(statusPlace.right() - 120 + 1, buttonTop, 120, designButtonHeight);
    connect(CancelButton, &QPushButton::clicked, this, &TSimulationForm::CancelButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TSimulationForm::OKButtonClick);
}

void TSimulationForm::applyLook()
{
    const EditorColours c = editorColours();
    applyDialogLook(m_scrollBox);
    // The pressed colour %5 is the text colour with its alpha replaced by 0x30, about a fifth
    // opaque, so it tints the button in light and dark looks alike.
    m_content->setStyleSheet(
        QStringLiteral("#SimulationContent { background: %1; }"
                       "#SimuDetail, #AddItemPanel { background: %2; border-radius: 6px; }"
                       "#AddPanel { background: %2; border: 1px solid %4; border-radius: 6px; }"
                       "QLabel { color: %3; background: transparent; }"
                       "#StatusButton { background: %2; color: %3; border: 1px solid %4;"
                       " border-radius: 6px; text-align: left; padding-left: 10px;"
                       " font-size: 15px; font-weight: bold; }"
                       "#StatusButton:pressed { background: %5; }")
            .arg(cssColour(c.back), cssColour(c.card), cssColour(c.text), cssColour(c.faint()),
                 cssColour((c.text & 0x00ffffff) | 0x30000000)) +
        scrollBarRules(QColor::fromRgba(c.faint())));
    // Stored before UpdateStatus, which paints the status icon in m_textColor; makeEditor later
    // hands both colours to the lists.
    m_textColor = c.text;
    m_groundColor = c.card;
    UpdateStatus();
}

QWidget *TSimulationForm::ScrollBox()
{
    return m_scrollBox;
}

void TSimulationForm::FormShow()
{
    Init();
}

void TSimulationForm::InitDelayed()
{
    // The editors exist only once both replies are in, which may be after this call, so either
    // pointer can still be null.
    for (TorvixSceneController *list : {scon.data(), scdi.data()}) {
        if (list)
            list->doLayout();
    }
    refreshDialogLayout(m_scrollBox);
}

void TSimulationForm::Init()
{
    changed = false;
    m_scrollBox->setWindowTitle(Translate(QStringLiteral("Presence simulation")));
    OKButton->setText(Translate(QStringLiteral("OK")));
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    ShowAddPanel(false);
    // The order runs from the users down to the owner: editors, then the pointer lists, then
    // m_partItems. Clearing the items first would leave editors and lists pointing at freed parts.
    freeEditors();
    eml.clear();
    parts.clear();
    m_partItems.clear();
    simuparts.clear();
    simustatus = simulationStopped;
    readonly = false;
    applyLook(); // also shows the status
    // Both flags go down before the requests go out, so that even a reply arriving at once is
    // counted for this opening.
    load1 = false;
    load2 = false;
    m_kanzo->features().getScheduleParts(
        {this, [this](SceneItems l) { PartsLoaded(std::move(l)); }});
    m_kanzo->features().getSimulation({this, [this](bool a, SceneItems l, bool ro, int s) {
                                           SimuLoaded(a, std::move(l), ro, s);
                                       }});
}

void TSimulationForm::freeEditors()
{
    // Deleting a null pointer does nothing and a QPointer turns null when its object dies, so this
    // may be called repeatedly and before any editor exists.
    delete scon.data();
    delete scdi.data();
}

void TSimulationForm::PartsLoaded(SceneItems newparts)
{
    // The editors show the old parts: they go first.
    freeEditors();
    eml.clear();
    parts.clear();
    m_partItems = std::move(newparts);
    // Until the simulation is known, the whole set counts as available; CompleteLoaded does the
    // split.
    for (const SceneItemPtr &part : m_partItems)
        parts << part.get();
    load2 = true;
    if (load1)
        CompleteLoaded();
}

void TSimulationForm::SimuLoaded(bool access, SceneItems newparts, bool ro, int curstatus)
{
    // Returning here leaves load1 down, so the parts reply alone does not build the lists, and the
    // status stays as Init set it.
    if (!access) {
        ShowWarning(QStringLiteral("No access"));
        return;
    }
    simustatus = curstatus;
    readonly = ro;
    UpdateStatus();
    simuparts.clear();
    // Only the ids are kept. The rows are built from the objects in m_partItems, which
    // matchSimulationParts finds by these ids.
    for (const SceneItemPtr &object : newparts)
        simuparts << object->id;
    load1 = true;
    if (load2)
        CompleteLoaded();
}

void TSimulationForm::CompleteLoaded()
{
    // What was loaded is the baseline: OK saves only if something is moved after this point.
    changed = false;
    freeEditors();
    QList<SceneListItem *> all;
    // Collected afresh from the owning list, because parts may already hold just the remainder of
    // an earlier split.
    for (const SceneItemPtr &part : m_partItems)
        all << part.get();
    SimulationLists lists = matchSimulationParts(simuparts, all);
    eml = std::move(lists.taking);
    parts = std::move(lists.available);
    mySort(eml);
    mySort(parts);
    // The editors get the addresses of the member lists, not copies. A later change to eml or
    // parts therefore needs only a Rebuild to show, and the lists must live as long as the
    // editors.
    scon = makeEditor(SimuDetail, &eml, &TSimulationForm::SimuItemRemove);
    scdi = makeEditor(AddItemPanel, &parts, &TSimulationForm::SimuItemAdded);
}

TorvixSceneController *
TSimulationForm::makeEditor(QWidget *place, QList<SceneListItem *> *items,
                            void (TSimulationForm::*selected)(SceneListItem *))
{
    auto *editor = new TorvixSceneController(place, items, true);
    place->layout()->addWidget(editor);
    editor->fgColor = m_textColor;
    editor->bgColor = m_groundColor;
    // The editor keeps this callback, so it checks through the QPointer that the form still exists
    // before calling into it.
    const QPointer<TSimulationForm> self(this);
    editor->onPartSelectItem = [self, selected](SceneListItem *item) {
        if (self)
            (self->*selected)(item);
    };
    // The constructor has already built the rows once, before the colours were set; cells take
    // fgColor when they are created, so they are made again.
    editor->Rebuild();
    editor->show();
    return editor;
}

bool TSimulationForm::refusedReadOnly() const
{
    // Warns and answers in one step, so a caller only has to return when this is true.
    if (readonly)
        ShowWarning(QStringLiteral("No access"));
    return readonly;
}

void TSimulationForm::SimuItemAdded(SceneListItem *item)
{
    moveItem(item, parts, eml);
}

void TSimulationForm::SimuItemRemove(SceneListItem *item)
{
    moveItem(item, eml, parts);
}

void TSimulationForm::moveItem(SceneListItem *item, QList<SceneListItem *> &from,
                               QList<SceneListItem *> &to)
{
    if (refusedReadOnly())
        return;
    changed = true;
    // Drops a delete candidate and its paint in the taking list, since the marked item may be the
    // one about to move.
    if (scon)
        scon->setDeleteItem(nullptr);
    // A second tap before the lists were rebuilt finds the item gone.
    if (!item || !from.removeOne(item))
        return;
    item->changed = true;
    to << item;
    // Only the receiving list needs sorting, as taking an item out leaves the other in order. With
    // eml [A, C] and parts [B, D], adding B leaves parts [D] and makes eml [A, C, B] before the
    // sort.
    mySort(to);
    RebuildTables();
    ShowAddPanel(false);
}

void TSimulationForm::RebuildTables()
{
    // The tapped cell is still handling its tap: it must not go before that ends.
    RunDelayed(
        this,
        [this] {
            // The pointers are read when the delayed call runs, so an editor freed in the meantime
            // is skipped and a newly made one is rebuilt.
            for (TorvixSceneController *list : {scon.data(), scdi.data()}) {
                if (list)
                    list->Rebuild();
            }
        },
        0);
}

void TSimulationForm::StatusButtonClick()
{
    if (refusedReadOnly())
        return;
    // Kept for the refusal callback, which must restore the status from before this tap.
    const int held = simustatus;
    simustatus = toggledSimulationStatus(simustatus);
    // Refused: the gateway still holds the status before the tap, unless a later tap changed it.
    const int asked = simustatus;
    m_kanzo->features().setSimulationStatus(asked, {this, [this, held, asked] {
                                                        if (simustatus != asked)
                                                            return;
                                                        simustatus = held;
                                                        UpdateStatus();
                                                    }});
    // The new status shows at once, without waiting for the gateway's answer.
    UpdateStatus();
}

void TSimulationForm::UpdateStatus()
{
    StatusButton->setIcon(QPixmap::fromImage(
        TLocalImages::imageNamedOfColor(statusIconName(simustatus), m_textColor)));
    const QString text = simulationStatusText(simustatus);
    // A status without a text keeps the caption shown before, while the icon has already changed.
    if (!text.isEmpty())
        StatusButton->setText(Translate(text));
}

void TSimulationForm::placeAddLabel(const QString &mark, int width)
{
    AddLabel->setText(mark);
    const int height = AddLabel->sizeHint().height();
    // Centred and then lifted by 2: in a panel 403 high, a label 30 high goes to (403 - 30) / 2 -
    // 2 = 184.
    AddLabel->setGeometry(0, (AddPanel->height() - height) / 2 - 2, width, height);
}

bool TSimulationForm::addPanelOpen() const
{
    // The width itself is the state: closed is 33 and open is 385, so any limit between them tells
    // the two apart. Changing either width must keep 50 in between.
    return AddPanel->width() >= 50;
}

void TSimulationForm::AddPanelClick()
{
    ShowAddPanel(!addPanelOpen());
}

void TSimulationForm::ShowAddPanel(bool show)
{
    const DesignLayoutScope design(m_content); // the places below are the design's
    if (!show) {
        AddPanel->setGeometry(listsPlace.x() + collapsedAddPanelX, AddPanel->y(),
                              collapsedAddPanelWidth, AddPanel->height());
        AddItemPanel->hide();
        placeAddLabel(QStringLiteral("+"), collapsedAddPanelWidth);
        return;
    }
    AddPanel->setGeometry(listsPlace.x() + openAddPanelX, AddPanel->y(), openAddPanelWidth,
                          AddPanel->height());
    // The list is inset 20 at the left for the closing strip and 5 on the other sides: 385 - 25 =
    // 360 wide and 403 - 10 = 393 high.
    AddItemPanel->setGeometry(addItemLeft, 5, AddPanel->width() - 25, AddPanel->height() - 10);
    AddItemPanel->show();
    // Open, the mark in the strip left of the list says that a tap there closes the panel.
    placeAddLabel(QStringLiteral("\u203a"), addItemLeft);
    AddPanel->raise();
    // The list's room has just changed with the panel, so its rows are laid out again after the
    // new geometry is set.
    if (scdi)
        scdi->doLayout();
}

void TSimulationForm::OKButtonClick()
{
    // moveItem refuses read-only simulations before it sets changed, so OK sends nothing for them.
    if (changed)
        m_kanzo->features().saveSimulation(simulationDocument(eml));
    finish();
}

void TSimulationForm::CancelButtonClick()
{
    // Drops moved objects by not saving them; a status tap has already been sent and is not taken
    // back. The scroll box's own cancel ends here too.
    finish();
}

void TSimulationForm::finish()
{
    if (onDone)
        onDone();
}

bool TSimulationForm::eventFilter(QObject *watched, QEvent *event)
{
    // Acts on the release and consumes it, so one tap toggles the panel once; other events take
    // the normal path.
    if (watched == AddPanel && event->type() == QEvent::MouseButtonRelease) {
        AddPanelClick();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
