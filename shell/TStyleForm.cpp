/*
 * Lets the user pick a theme with a preview and set the page scaling. Radio buttons and FormShow
 * both go through setToDesign, which only changes the dialog; the theme is applied when OK calls
 * setDesign. The scale works differently: each slider move is handed to the controller at once,
 * and the pages are rebuilt for it when the dialog is left, even by Cancel. FormShow pauses
 * reconnecting and leave, the common end of both buttons, resumes it.
 */
#include "shell/TStyleForm.h"

#include "core/Localisation.h"
#include "core/OrvixBase.h"
#include "gateway/TKanzo.h"
#include "model/ThemeChoice.h"
#include "shell/DesignChoice.h"
#include "shell/DialogLook.h"
#include "widgets/DesignScale.h"
#include "widgets/ImageControl.h"
#include "widgets/TLocalImages.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/oDesign.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <algorithm>

namespace {

// The design is 659 wide with the preview at the right, from 328 to 648; fitToRoom uses this size
// unless the window is narrower.
constexpr QSize designSize(659, 382);
constexpr QRect previewPlace(328, 16, 321, 353);
// The left column's width: the theme list, the scale and the buttons.
constexpr int columnWidth = 320;
constexpr int themeTop = 48;
constexpr int themeStep = 24;

} // namespace

TStyleForm::TStyleForm(TKanzo *kanzo, QWidget *parent)
    : QWidget(parent)
    , m_kanzo(kanzo)
    , m_scrollBox(new TScrollBoxFix(this))
{
    hide();
    QWidget *content = makeDialogContent(m_scrollBox, designSize);

    m_heading = makeDialogHeading(content);
    m_heading->setGeometry(16, 12, 300, 28);
    auto *group = new QButtonGroup(this);
    // Theme numbers start at 1 and array places at 0. m_radio holds seven buttons, so
    // designThemeCount must not exceed 7 without enlarging it.
    for (int nr = 1; nr <= designThemeCount; ++nr) {
        auto *button = new QRadioButton(content);
        button->setGeometry(24, themeTop + (nr - 1) * themeStep, 290, themeStep);
        group->addButton(button, nr);
        m_radio[std::size_t(nr - 1)] = button;
        // toggled also fires for the button that loses its check; only the newly checked one
        // selects a theme.
        connect(button, &QRadioButton::toggled, this, [this, nr](bool checked) {
            if (checked)
                setToDesign(nr);
        });
    }
    m_autoDark = new QCheckBox(content);
    // One row below the last theme: with seven themes, 48 + 7 * 24 + 4 = 220, which ends at 244,
    // just above the scale label at 248.
    m_autoDark->setGeometry(24, themeTop + designThemeCount * themeStep + 4, 290, themeStep);
    m_autoDark->hide(); // the automatic night mode is not offered
    m_scaleLabel = new QLabel(content);
    m_scaleLabel->setGeometry(24, 248, 290, 22);
    m_scaling = new QSlider(Qt::Horizontal, content);
    m_scaling->setRange(0, scaleSteps - 1);
    m_scaling->setPageStep(1);
    m_scaling->setTickPosition(QSlider::TicksBelow);
    m_scaling->setGeometry(24, 274, 280, 28);
    connect(m_scaling, &QSlider::valueChanged, this, &TStyleForm::ScalingTBChange);
    m_cancel = makeDialogButton(content, false);
    m_cancel->setGeometry(24, 330, 130, 32);
    connect(m_cancel, &QPushButton::clicked, this, &TStyleForm::CancelButtonClick);
    m_ok = makeDialogButton(content, true);
    m_ok->setGeometry(174, 330, 130, 32);
    connect(m_ok, &QPushButton::clicked, this, &TStyleForm::OKButtonClick);
    m_preview = new ImageControl(content);
    m_preview->setGeometry(previewPlace);
    m_nightPreview = new ImageControl(content);
    m_nightPreview->setGeometry(m_preview->geometry());
    m_nightPreview->hide();
    m_scrollBox->fitToRoom = [this](QSize room) { fitToRoom(room); };
    m_scrollBox->cancel = [this] { CancelButtonClick(); };
}

void TStyleForm::fitToRoom(QSize room)
{
    // Beside the theme list where the window has room for both, else below it (the
    // dialog then scrolls vertically where the window is not tall enough).
    QRect preview = previewPlace;
    QSize size = designSize;
    if (room.width() < designSize.width()) {
        const int bar = verticalBarWidth(m_scrollBox);
        // Room is kept for the vertical scroll bar, but the width never drops below the left
        // column's 320.
        const int width = std::max(columnWidth, room.width() - bar);
        const int previewWidth = std::min(previewPlace.width(), width - 32);
        // Keeps the picture's proportions and centres it below the column. At a width of 320, the
        // preview is 320 - 32 = 288 wide, 288 * 353 / 321 = 316 high and placed at x 16, y 382.
        preview = QRect((width - previewWidth) / 2, designSize.height(), previewWidth,
                        previewWidth * previewPlace.height() / previewPlace.width());
        // 16 below the preview's last row: in the same example 382 + 316 - 1 = 697, so the content
        // becomes 320 by 713.
        size = QSize(width, preview.bottom() + 16);
    }
    m_preview->setGeometry(preview);
    m_nightPreview->setGeometry(preview);
    m_scrollBox->widget()->setFixedSize(size);
    m_scrollBox->preferedWidth = float(size.width());
    m_scrollBox->preferedHeight = float(size.height());
}

QWidget *TStyleForm::ScrollBox()
{
    return m_scrollBox;
}

void TStyleForm::initLanguage()
{
    m_heading->setText(Translate(QStringLiteral("DesignStyleT")));
    for (int nr = 1; nr <= designThemeCount; ++nr)
        radioButton(nr)->setText(Translate(QString::fromLatin1(designTheme(nr)->textKey)));
    m_autoDark->setText(Translate(QStringLiteral("DesignStyleAutoDL")));
    m_ok->setText(Translate(QStringLiteral("Apply")));
    m_cancel->setText(Translate(QStringLiteral("Cancel")));
}

void TStyleForm::FormShow()
{
    initLanguage();
    // Stays set until leave() clears it, so every way out of the dialog has to pass through there.
    baseState().pauseReconnect = true;
    m_settingStyle = false;
    m_stylenr = stylenrFor(getDesign(), getDesignScheme(), m_stylenr);
    // Cleared before setToDesign, which reads the box to decide whether the night preview shows.
    m_autoDark->setChecked(false);
    UpdateScaleSlider();
    m_nightPreview->setBitmap(TLocalImages::getResourceImage(QStringLiteral("design01preview_dm")));
    setToDesign(m_stylenr);
    applyDialogLook(m_scrollBox);
}

void TStyleForm::InitDelayed()
{
    refreshDialogLayout(m_scrollBox);
}

void TStyleForm::setToDesign(int nr)
{
    // The setChecked calls below fire toggled, which calls back into this method; the flag ends
    // that inner call at once.
    if (m_settingStyle)
        return;
    m_settingStyle = true;
    m_stylenr = nr;
    // One group: unchecking all needs the group's exclusiveness off for a moment.
    QButtonGroup *group = m_radio[0]->group();
    group->setExclusive(false);
    for (QRadioButton *button : m_radio)
        button->setChecked(false);
    group->setExclusive(true);
    // For a number without a theme the old preview stays and no button is checked; OK then applies
    // no theme, only a changed scale.
    if (const DesignTheme *theme = designTheme(nr)) {
        radioButton(nr)->setChecked(true);
        m_preview->setBitmap(TLocalImages::getResourceImage(QString::fromLatin1(theme->preview)));
        m_nightPreview->setVisible(theme->offersNightMode && m_autoDark->isChecked());
    }
    m_autoDark->hide();
    m_settingStyle = false;
}

void TStyleForm::ScalingTBChange(int position)
{
    const float scale = scaleAtPosition(position);
    // Skips the controller when the slider merely lands on the scale already in force.
    if (scale != m_kanzo->settingsValues().GSF)
        m_kanzo->chooseUiScale(scale);
    // Reads the scale back from the settings, so slider and text show what the controller holds,
    // not what was asked for.
    UpdateScaleSlider();
}

void TStyleForm::UpdateScaleSlider()
{
    const float scale = m_kanzo->settingsValues().GSF;
    const int position = positionForScale(scale);
    if (m_scaling->value() != position) {
        // Without the blocker, setValue would emit valueChanged and run ScalingTBChange again from
        // inside this update.
        const QSignalBlocker quiet(m_scaling);
        m_scaling->setValue(position);
    }
    // One decimal in the user's number format, such as 1.5 or 1,5.
    m_scaleLabel->setText(Translate(QStringLiteral("Page scaling")) + QStringLiteral(": ") +
                          QLocale().toString(double(scale), 'f', 1));
}

void TStyleForm::OKButtonClick()
{
    // setDesign renews the pages itself, so recreateLayout is needed only when no theme is applied
    // and the scale differs from the one the pages use.
    if (const DesignTheme *theme = designTheme(m_stylenr)) {
        const bool autoDark = theme->offersNightMode && m_autoDark->isChecked();
        // Stores the theme in the account, saves the settings and renews the pages.
        setDesign(theme->design, theme->scheme, autoDark, true);
    } else if (getUiScale() != m_kanzo->settingsValues().GSF) {
        m_kanzo->recreateLayout();
    }
    leave();
}

void TStyleForm::CancelButtonClick()
{
    // A scale moved on the track bar stays: the pages take it now.
    if (getUiScale() != m_kanzo->settingsValues().GSF)
        m_kanzo->recreateLayout();
    leave();
}

void TStyleForm::leave()
{
    // Reconnecting is allowed again before the owner is told, so onDone already runs in the normal
    // state.
    baseState().pauseReconnect = false;
    if (onDone)
        onDone();
}
