// TScenariosForm: its controls, their places, texts and colours.
#include "shell/TScenariosForm.h"

#include "core/Localisation.h"
#include "shell/DialogLook.h"
#include "shell/EditorLook.h"
#include "shell/LoadFailurePanel.h"
#include "widgets/DesignScale.h"
#include "widgets/TScrollBoxFix.h"

#include <QCheckBox>
#include <QColor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The rename window: its title, the name's field and Cancel and OK, all touch-high.
constexpr QSize renameWindowSize(264, 160);
constexpr QRect renameTitlePlace(16, 14, 232, 24);
constexpr QRect renameFieldPlace(16, 44, 232, 40);
constexpr QRect renameCancelPlace(16, 104, 112, 40);
// The two buttons fill the same 232 as the field: 16 to 128, a gap of 8, then 136 to 248, which
// leaves 16 at the right edge of 264. Below them 104 + 40 leaves 16 of the 160.
constexpr QRect renameOkPlace(136, 104, 112, 40);
// A fixed colour for the checked delete button, the same whatever editorColours() returns.
constexpr QRgb deleteRed = 0xffc0392b;

} // namespace

// Creates the controls with empty places and no texts; applyPlaces() near the end sets the places,
// translateTexts() the texts. A new control has to be created before that applyPlaces() call if it
// is placed there.
void TScenariosForm::buildControls()
{
    m_scrollBox->setWidget(Panel1);
    // Panel1 keeps the fixed size applyPlaces() gives it, and the scroll box scrolls where that is
    // larger than the viewport.
    m_scrollBox->setWidgetResizable(false);
    m_scrollBox->fitToRoom = [this](QSize room) { fitInto(room); };
    Panel1->setObjectName(QStringLiteral("Panel1"));
    // Lets this plain widget paint the background that the style sheet sets for #Panel1.
    Panel1->setAttribute(Qt::WA_StyledBackground);

    ScenariosLV = new QListWidget(Panel1);
    ScenariosLV->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = ScenariosLV->font();
    listFont.setPointSize(11);
    ScenariosLV->setFont(listFont);
    ScenariosLV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScenariosLV->setTextElideMode(Qt::ElideRight);
    ScenariosLV->setWordWrap(true); // long scene names take a second line rather than being cut
    // Mouse events of a list widget arrive at its viewport, so the filter that opens the rename
    // window sits there and not on the list.
    ScenariosLV->viewport()->installEventFilter(this);
    // Row changes made by the code itself are wrapped in m_filling and end here.
    connect(ScenariosLV, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ScenariosLVChange();
    });

    loadFailure = new LoadFailurePanel(ScenariosLV);
    loadFailure->setObjectName(QStringLiteral("loadFailure"));
    // Closing the failure panel takes the same way out as the Cancel button.
    loadFailure->onClose = [this] { CancelButtonClick(); };

    SceneDetail = editorPanel(Panel1, {}, "SceneDetail");
    auto *detailLayout = new QVBoxLayout(SceneDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);

    AddPanel = editorPanel(Panel1, {}, "AddPanel");
    // The panel has no clicked signal of its own; eventFilter() turns a mouse release on it into
    // opening or closing.
    AddPanel->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("+"), AddPanel);
    QFont plus = Label1->font();
    plus.setPointSize(16);
    Label1->setFont(plus);
    Label1->setAlignment(Qt::AlignCenter);
    // A press on the plus sign falls through to AddPanel, whose event filter would otherwise not
    // see it.
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddItemPanel = editorPanel(AddPanel, {}, "AddItemPanel");
    auto *addLayout = new QVBoxLayout(AddItemPanel);
    addLayout->setContentsMargins(0, 0, 0, 0);
    AddItemPanel->hide();

    GetCurrentSettingsButton = editorButton(Panel1, {});
    PreviewCB = new QCheckBox(Panel1);
    PreviewCB->setFocusPolicy(Qt::NoFocus);
    AddSceneButton = editorButton(Panel1, {});
    DeleteSceneButton = editorButton(Panel1, {});
    DeleteButton = editorButton(Panel1, {});
    // The checked state is the delete mode the user asked for; DeleteButtonClick() copies it to
    // the scene list.
    DeleteButton->setCheckable(true);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    CancelButton = editorButton(Panel1, {});
    OKButton = editorButton(Panel1, {});

    // Lies over the whole editor while a scene is renamed, so clicks beside the window do not
    // reach the controls beneath.
    SceneRenameBGPanel = editorPanel(Panel1, {}, "SceneRenameBGPanel");
    Panel4 = editorPanel(SceneRenameBGPanel, QRect(QPoint(0, 0), renameWindowSize), "Panel4");
    Label2 = new QLabel(Panel4);
    Label2->setGeometry(renameTitlePlace);
    RenameEdit = new QLineEdit(Panel4);
    RenameEdit->setGeometry(renameFieldPlace);
    Button1 = editorButton(Panel4, renameCancelPlace);
    Button2 = editorButton(Panel4, renameOkPlace);
    SceneRenameBGPanel->hide();
    // A first layout for the design width, so that every place is valid before fitInto() is given
    // the real room.
    applyPlaces(scenariosFormPlaces(scenariosDesignSize.width()));

    connect(GetCurrentSettingsButton, &QPushButton::clicked, this,
            &TScenariosForm::GetCurrentSettingsButtonClick);
    // clicked is emitted for the user's clicks but not for setChecked(). The many places that
    // reset this box or DeleteButton in code therefore do not run the handlers again.
    connect(PreviewCB, &QCheckBox::clicked, this, &TScenariosForm::PreviewCBChange);
    connect(AddSceneButton, &QPushButton::clicked, this, &TScenariosForm::AddSceneButtonClick);
    connect(DeleteSceneButton, &QPushButton::clicked, this,
            &TScenariosForm::DeleteSceneButtonClick);
    connect(DeleteButton, &QPushButton::clicked, this, &TScenariosForm::DeleteButtonClick);
    connect(CancelButton, &QPushButton::clicked, this, &TScenariosForm::CancelButtonClick);
    connect(OKButton, &QPushButton::clicked, this, &TScenariosForm::OKButtonClick);
    connect(Button1, &QPushButton::clicked, this, &TScenariosForm::RenameCancelClick);
    connect(Button2, &QPushButton::clicked, this, &TScenariosForm::RenameOKClick);
    connect(RenameEdit, &QLineEdit::returnPressed, this, &TScenariosForm::RenameOKClick);
}

// Lays out twice if needed, because a vertical scroll bar narrows the room. With a room of 800 by
// 480 and a bar of 12, content taller than 480 is laid out again for a width of 788.
void TScenariosForm::fitInto(QSize room)
{
    ScenariosFormPlaces places = scenariosFormPlaces(room.width(), room.height());
    int bar = 0;
    if (places.content.height() > room.height()) {
        // It scrolls vertically: the scroll bar takes its width.
        bar = verticalBarWidth(m_scrollBox);
        places = scenariosFormPlaces(room.width() - bar, room.height());
    }
    applyPlaces(places);
    // Has to follow applyPlaces(), which sets the width without the bar. The bar is added back so
    // that the scroll box asks for room for both.
    m_scrollBox->preferedWidth = float(places.content.width() + bar);
}

void TScenariosForm::applyPlaces(const ScenariosFormPlaces &places)
{
    // Stored first, because placeAddPanel() at the end reads m_places.
    m_places = places;
    Panel1->setFixedSize(places.content);
    m_scrollBox->preferedWidth = float(places.content.width());
    m_scrollBox->preferedHeight = float(places.content.height());
    ScenariosLV->setGeometry(places.sceneList);
    SceneDetail->setGeometry(places.detail);
    AddSceneButton->setGeometry(places.addScene);
    DeleteSceneButton->setGeometry(places.deleteScene);
    GetCurrentSettingsButton->setGeometry(places.currentSettings);
    PreviewCB->setGeometry(places.preview);
    DeleteButton->setGeometry(places.deleteParts);
    CancelButton->setGeometry(places.cancel);
    OKButton->setGeometry(places.ok);
    // Covers the full content and not just the visible part, so scrolling does not uncover the
    // editor.
    SceneRenameBGPanel->setGeometry(QRect(QPoint(0, 0), places.content));
    placeAddPanel();
}

void TScenariosForm::placeAddPanel()
{
    // The panel is sized first: the places of the plus sign and the part list are worked out from
    // its new size.
    AddPanel->setGeometry(m_addPanelOpen ? m_places.addPanelOpen : m_places.addPanel);
    Label1->setGeometry(m_places.plusIn(AddPanel->size(), Label1->sizeHint().height()));
    AddItemPanel->setGeometry(m_places.partListIn(AddPanel->size()));
    AddItemPanel->setVisible(m_addPanelOpen);
    if (m_addPanelOpen) {
        // The open panel goes above its neighbours, and the rename layer is then raised again so
        // that it stays on top of it.
        AddPanel->raise();
        SceneRenameBGPanel->raise();
    }
}

// Runs at construction and again in each Init(), so a change of language shows the next time the
// editor is opened.
void TScenariosForm::translateTexts()
{
    setWindowTitle(Translate(QStringLiteral("Scenarios")));
    Button1->setText(Translate(QStringLiteral("Cancel")));
    Button2->setText(Translate(QStringLiteral("OK")));
    Label2->setText(Translate(QStringLiteral("Rename scenario")));
    PreviewCB->setText(Translate(QStringLiteral("Live preview")));
    OKButton->setText(Translate(QStringLiteral("OK")));
    CancelButton->setText(Translate(QStringLiteral("Cancel")));
    GetCurrentSettingsButton->setText(Translate(QStringLiteral("Get current settings")));
    DeleteSceneButton->setText(Translate(QStringLiteral("Delete")));
    DeleteButton->setText(Translate(QStringLiteral("Delete parts")));
    AddSceneButton->setText(Translate(QStringLiteral("Add")));
}

// FormShow() calls this before Init(), so the lists built afterwards get the current colours.
void TScenariosForm::applyLook()
{
    const EditorColours c = editorColours();
    applyDialogLook(m_scrollBox);
    // The first arg() call fills %1 to %12 in one pass and the second fills %13. The arguments go
    // to the markers in ascending order, so each number must stay in use: without %9 the later
    // colours would move up by one.
    Panel1->setStyleSheet(
        QStringLiteral("#Panel1 { background: %1; }"
                       "#SceneDetail, #AddItemPanel, #loadFailure { background: %2;"
                       " border-radius: 6px; }"
                       "#AddPanel { background: %2; border: 1px solid %10; border-radius: 6px; }"
                       "QListWidget { background: %2; color: %3; border: none; border-radius: 6px;"
                       " padding: 4px; }"
                       "QListWidget::item { padding: 6px 0px; }"
                       "QListWidget::item:selected { background: %6; color: %7; }"
                       "QLabel, QCheckBox { color: %3; background: transparent; }"
                       "QCheckBox::indicator { width: %13px; height: %13px;"
                       " border: 1px solid %3; border-radius: 4px; background: %2; }"
                       "QCheckBox::indicator:checked { background: %6; }"
                       "QPushButton { background: %4; color: %5; border: 1px solid %10;"
                       " border-radius: 4px; padding: 2px 6px; }"
                       "QPushButton:disabled { color: %8; }"
                       "#DeleteButton:checked { background: %9; color: white; }"
                       "#SceneRenameBGPanel { background: rgba(0, 0, 0, 120); }"
                       "#Panel4 { background: %2; border-radius: 8px; }"
                       "QLineEdit { background: %11; color: %12; border: 1px solid %10;"
                       " border-radius: 3px; padding: 1px 3px; }")
            .arg(cssColour(c.back), cssColour(c.card), cssColour(c.text), cssColour(c.buttonBack),
                 cssColour(c.buttonText), cssColour(c.selected), cssColour(c.selectedText),
                 cssColour(c.disabledText()), cssColour(deleteRed), cssColour(c.faint()),
                 cssColour(c.field), cssColour(c.fieldText))
            .arg(checkIndicatorSize) +
        scrollBarRules(QColor::fromRgba(c.faint())));
    // Only stored here; a list controller receives them when it is created, and one already on
    // screen keeps its own.
    m_sceneTextColor = c.text;
    m_sceneGroundColor = c.card;
}

bool TScenariosForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AddPanel && event->type() == QEvent::MouseButtonRelease) {
        AddPanelClick();
        return true;
    }
    if (watched == ScenariosLV->viewport()) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        // The event type is tested before the cast, which is valid only for a mouse event.
        const bool rightRelease = event->type() == QEvent::MouseButtonRelease &&
                                  static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
        if (doubleClick || rightRelease) {
            // openRename() takes the list's current entry, not the one under the pointer.
            openRename();
            // A double click is used up here, while a right-button release still goes on to the
            // list.
            return doubleClick;
        }
    }
    return QWidget::eventFilter(watched, event);
}
