// TScenariosForm: its controls, their places, texts and colours.
#include "shell/TScenariosForm.h"

#include "core/Localisation.h"
#include "shell/EditorLook.h"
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

constexpr QSize contentSize(663, 584);
constexpr QRgb deleteRed = 0xffc0392b;

} // namespace

void TScenariosForm::buildControls()
{
    m_scrollBox->preferedWidth = contentSize.width();
    m_scrollBox->preferedHeight = contentSize.height();
    m_scrollBox->setWidget(Panel1);
    m_scrollBox->setWidgetResizable(false);
    // A window narrower than the editor shrinks it to its width.
    m_scrollBox->fitToRoom = [this](QSize room) { fitDesignWidth(m_scrollBox, contentSize, room); };
    Panel1->resize(contentSize);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setAttribute(Qt::WA_StyledBackground);

    ScenariosLV = new QListWidget(Panel1);
    ScenariosLV->setGeometry(16, 16, 225, 513);
    ScenariosLV->setSelectionMode(QAbstractItemView::SingleSelection);
    QFont listFont = ScenariosLV->font();
    listFont.setPointSize(11);
    ScenariosLV->setFont(listFont);
    ScenariosLV->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    ScenariosLV->setTextElideMode(Qt::ElideRight);
    ScenariosLV->viewport()->installEventFilter(this);
    connect(ScenariosLV, &QListWidget::currentRowChanged, this, [this] {
        if (!m_filling)
            ScenariosLVChange();
    });

    // The detail ends where the "+" strip begins, so nothing of a part lies under it.
    SceneDetail = editorPanel(Panel1, {256, 16, 360, 481}, "SceneDetail");
    auto *detailLayout = new QVBoxLayout(SceneDetail);
    detailLayout->setContentsMargins(0, 0, 0, 0);

    AddPanel = editorPanel(Panel1, {620, 16, 33, 481}, "AddPanel");
    AddPanel->installEventFilter(this);
    Label1 = new QLabel(QStringLiteral("+"), AddPanel);
    QFont plus = Label1->font();
    plus.setPointSize(16);
    Label1->setFont(plus);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setAttribute(Qt::WA_TransparentForMouseEvents);
    AddItemPanel = editorPanel(AddPanel, {20, 5, 369, 120}, "AddItemPanel");
    auto *addLayout = new QVBoxLayout(AddItemPanel);
    addLayout->setContentsMargins(0, 0, 0, 0);
    AddItemPanel->hide();

    GetCurrentSettingsButton = editorButton(Panel1, {258, 507, 183, 22});
    PreviewCB = new QCheckBox(Panel1);
    PreviewCB->setGeometry(448, 510, 185, 19);
    PreviewCB->setFocusPolicy(Qt::NoFocus);
    AddSceneButton = editorButton(Panel1, {16, 539, 105, 22});
    DeleteSceneButton = editorButton(Panel1, {136, 539, 105, 22});
    DeleteButton = editorButton(Panel1, {257, 539, 184, 22});
    DeleteButton->setCheckable(true);
    DeleteButton->setObjectName(QStringLiteral("DeleteButton"));
    CancelButton = editorButton(Panel1, {449, 539, 88, 22});
    OKButton = editorButton(Panel1, {544, 539, 89, 22});

    SceneRenameBGPanel =
        editorPanel(Panel1, QRect(QPoint(0, 0), contentSize), "SceneRenameBGPanel");
    Panel4 = editorPanel(
        SceneRenameBGPanel,
        {(contentSize.width() - 216) / 2, (contentSize.height() - 120) / 2, 216, 120}, "Panel4");
    Label2 = new QLabel(Panel4);
    Label2->setGeometry(20, 23, 180, 20);
    RenameEdit = new QLineEdit(Panel4);
    RenameEdit->setGeometry(16, 48, 185, 22);
    Button1 = editorButton(Panel4, {16, 88, 80, 22});
    Button2 = editorButton(Panel4, {120, 88, 80, 22});
    SceneRenameBGPanel->hide();

    connect(GetCurrentSettingsButton, &QPushButton::clicked, this,
            &TScenariosForm::GetCurrentSettingsButtonClick);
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

void TScenariosForm::applyLook()
{
    const EditorColours c = editorColours();
    Panel1->setStyleSheet(
        QStringLiteral("#Panel1 { background: %1; }"
                       "#SceneDetail, #AddItemPanel { background: %2; border-radius: 6px; }"
                       "#AddPanel { background: %2; border: 1px solid %10; border-radius: 6px; }"
                       "QListWidget { background: %2; color: %3; border: none; border-radius: 6px;"
                       " padding: 4px; }"
                       "QListWidget::item { padding: 6px; }"
                       "QListWidget::item:selected { background: %6; color: %7; }"
                       "QLabel, QCheckBox { color: %3; background: transparent; }"
                       "QCheckBox::indicator { width: 14px; height: 14px; border: 1px solid %3;"
                       " border-radius: 3px; background: %2; }"
                       "QCheckBox::indicator:checked { background: %6; }"
                       "QScrollBar:vertical { background: transparent; width: 8px; margin: 0; }"
                       "QScrollBar::handle:vertical { background: %10; border-radius: 4px;"
                       " min-height: 30px; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { height: 0; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
                       "QPushButton { background: %4; color: %5; border: none; border-radius: 4px;"
                       " padding: 2px 6px; }"
                       "QPushButton:disabled { color: %8; }"
                       "#DeleteButton:checked { background: %9; color: white; }"
                       "#SceneRenameBGPanel { background: rgba(0, 0, 0, 120); }"
                       "#Panel4 { background: %2; border-radius: 8px; }"
                       "QLineEdit { background: white; color: black; border-radius: 3px; }")
            .arg(cssColour(c.back), cssColour(c.card), cssColour(c.text), cssColour(c.buttonBack),
                 cssColour(c.buttonText), cssColour(c.selected), cssColour(c.selectedText),
                 cssColour(c.disabledText()), cssColour(deleteRed), cssColour(c.faint())));
    m_sceneTextColor = c.text;
}

bool TScenariosForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == AddPanel && event->type() == QEvent::MouseButtonRelease) {
        AddPanelClick();
        return true;
    }
    if (watched == ScenariosLV->viewport()) {
        const bool doubleClick = event->type() == QEvent::MouseButtonDblClick;
        const bool rightRelease = event->type() == QEvent::MouseButtonRelease &&
                                  static_cast<QMouseEvent *>(event)->button() == Qt::RightButton;
        if (doubleClick || rightRelease) {
            openRename();
            return doubleClick;
        }
    }
    return QWidget::eventFilter(watched, event);
}
