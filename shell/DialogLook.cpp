#include "shell/DialogLook.h"

#include "core/Contrast.h"
#include "core/DelayedCalls.h"
#include "widgets/DesignScale.h"
#include "widgets/TScrollBoxFix.h"
#include "widgets/oDesign.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QPalette>
#include <QPushButton>
#include <QScreen>

namespace {

QString colour(QRgb argb)
{
    return QColor::fromRgba(argb).name(QColor::HexArgb);
}

// The least height of a touch button's text box: with its padding and border it makes
// dialogButtonHeight.
constexpr int touchContentHeight = dialogButtonHeight - 2 * 4;

// How far a button's face must stand from its ground to show as a button by itself (the dark
// schemes' faces stand 2.5:1 and more from their panels).
constexpr double faceContrast = 2.0;

bool designOne()
{
    return getDesign() == 1;
}

// The text on the accent: white where it reads there.
QString textOnAccent(const QColor &accent)
{
    return colour(ReadableTextColor(0xFFFFFFFF, accent.rgba()));
}

// What both designs share: the default button and selections in the accent, the keys of the
// PIN pad, the list tools, progress bars and the spin boxes' arrows.
QString sharedRules(const QColor &accent, const QColor &fieldText)
{
    return QStringLiteral(
               "QPushButton#defaultButton { background: %1; color: %2; border: none;"
               " border-radius: 6px; padding: 4px 12px; }"
               "QPushButton#defaultButton:pressed { background: %1; color: %2; }"
               "QPushButton#defaultButton:disabled { background: palette(mid); }"
               "QAbstractItemView, QLineEdit, QAbstractSpinBox { selection-background-color: %1;"
               " selection-color: %2; }"
               "QPushButton#pinKey { font-size: 24pt; padding: 0; }"
               "QPushButton#listTool { font-size: 17px; font-weight: bold; min-width: %3px;"
               " min-height: %3px; padding: 0px; }"
               "QProgressBar { border: 1px solid palette(mid); border-radius: 4px;"
               " text-align: center; }"
               "QProgressBar::chunk { background: %1; border-radius: 3px; }")
               .arg(accent.name(), textOnAccent(accent))
               .arg(dialogButtonHeight) +
           fieldArrowRules(fieldText);
}

} // namespace

QString buttonBorder(QRgb face, QRgb ground, QRgb otherGround)
{
    if (std::min(ContrastRatio(face, ground), ContrastRatio(face, otherGround)) >= faceContrast)
        return QStringLiteral("none");
    // A line in the hue of the scheme's disabled button text, moved until it shows on both.
    QRgb edge = ContrastingColor(getButtonFGDisColor(), ground, largeContrast);
    if (ContrastRatio(edge, otherGround) < largeContrast)
        edge = ContrastingColor(edge, otherGround, largeContrast);
    return QStringLiteral("1px solid ") + colour(edge);
}

QString fieldArrowRules(const QColor &fieldText)
{
    // Drawn pictures: a style sheet draws a triangle made of an empty box's borders as a
    // filled block.
    const QString ink =
        fieldText.lightness() < 128 ? QStringLiteral("dark") : QStringLiteral("light");
    return QStringLiteral(
               "QAbstractSpinBox { padding-right: 18px; }"
               "QAbstractSpinBox::up-button, QAbstractSpinBox::down-button { width: 16px;"
               " border: none; background: transparent; }"
               "QAbstractSpinBox::up-button { subcontrol-position: top right; }"
               "QAbstractSpinBox::down-button { subcontrol-position: bottom right; }"
               "QAbstractSpinBox::up-arrow { image: url(:/images/svg/field-arrow-up-%1.svg);"
               " width: 9px; height: 5px; }"
               "QAbstractSpinBox::down-arrow, QComboBox::down-arrow {"
               " image: url(:/images/svg/field-arrow-down-%1.svg); width: 9px; height: 5px; }"
               "QComboBox { padding-right: 18px; }"
               "QComboBox::drop-down { width: 16px; border: none; background: transparent; }")
        .arg(ink);
}

QString scrollBarRules(const QColor &handle)
{
    // A scroll box shows what lies under it where its content leaves room: no ground of the
    // system's beside it.
    return QStringLiteral(
               "QScrollArea > QWidget#qt_scrollarea_viewport { background: transparent; }"
               "QScrollBar:vertical { background: transparent; width: 8px; margin: 0px; }"
               "QScrollBar:horizontal { background: transparent; height: 8px; margin: 0px; }"
               "QScrollBar::handle { background: %1; border-radius: 4px; }"
               "QScrollBar::handle:vertical { min-height: 30px; }"
               "QScrollBar::handle:horizontal { min-width: 30px; }"
               "QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; }"
               "QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"
               "QAbstractScrollArea::corner { background: transparent; }")
        .arg(handle.name(QColor::HexArgb));
}

QColor dialogAccentColor()
{
    // The classic design has no colours of its own: its accent is the system's highlight,
    // darkened where white text (a selected row's, the default button's) would not read on it.
    return designOne() ? QColor::fromRgba(getHighlightBGColor())
                       : QColor::fromRgba(ContrastingColor(
                             QGuiApplication::palette().color(QPalette::Highlight).rgba(),
                             0xFFFFFFFF, textContrast));
}

QColor dialogGroundColour()
{
    return designOne() ? QColor::fromRgba(getThemePageBGColor())
                       : QGuiApplication::palette().color(QPalette::Window);
}

static QString dialogStyle()
{
    const QColor accent = dialogAccentColor();
    if (!designOne()) {
        // Buttons keep the system's look, with room beside their text as design one's.
        return sharedRules(accent, QGuiApplication::palette().color(QPalette::Text)) +
               QStringLiteral("QFrame#dialogPanel, QFrame#popuppanel { border: 1px solid"
                              " palette(mid); border-radius: 4px; background: palette(base); }"
                              "QPushButton { padding: 4px 12px; }");
    }
    // The button text is also the ground of pressed buttons and selected rows: both read.
    const QRgb buttonText = ReadableTextColor(getButtonFGColor(), getButtonBGColor());
    const QString buttonEdge =
        buttonBorder(getButtonBGColor(), getCellBGColor(), getThemePageBGColor());
    const QRgb text = ReadableTextColor(getTextColor(), getThemePageBGColor());
    return sharedRules(accent, QColor::fromRgba(getTextColor())) +
           QStringLiteral(
               "QWidget#dialogContent { background: %1; }"
               "QFrame#dialogPanel, QFrame#popuppanel { background: %2; border-radius: 10px;"
               " border: 1px solid %7; }"
               "QLabel, QCheckBox, QRadioButton { color: %3; background: transparent; }"
               "QLineEdit, QAbstractItemView, QAbstractSpinBox, QComboBox, QTextEdit {"
               " color: %3;"
               " background: %1; border: 1px solid %7; border-radius: 4px; padding: 2px; }"
               // Selected rows, the current row of an open drop-down list among them, take
               // the accent.
               "QAbstractItemView::item:selected { background: %9; color: %11; }"
               // A drop-down list's open list takes its field's text on its field's ground:
               // it takes the field's palette, whose ground the rule above does not set.
               "QComboBox QAbstractItemView { color: %3; background: %1;"
               " border: 1px solid %7; }"
               // Its rows are drawn as the field's items: the row under the finger in the
               // button colour, the current one in the accent.
               "QComboBox::item:selected { background: %5; color: %4; }"
               "QComboBox::item:checked { background: %9; color: %11; }"
               "QHeaderView { background: %2; border: none; border-radius: 0px; padding: 0px; }"
               "QHeaderView::section { color: %3; background: %2; border: none;"
               " border-bottom: 1px solid %7; padding: 2px 4px; }"
               // A calendar: its month bar in the accent, its days on the page's ground, the names
               // of the days on the panels'.
               "QCalendarWidget QWidget#qt_calendar_navigationbar { background: %9; }"
               "QCalendarWidget QToolButton { color: %11; background: transparent; }"
               "QCalendarWidget QMenu { color: %3; background: %1; }"
               "QCalendarWidget QAbstractItemView { border: none; border-radius: 0px;"
               " padding: 0px; alternate-background-color: %2; }"
               "QCheckBox::indicator, QRadioButton::indicator { width: %13px; height: %13px;"
               " border: 1px solid %3; border-radius: 4px; background: %1; }"
               // Radio buttons stand in the design dialog's close-set list.
               "QRadioButton::indicator { width: 14px; height: 14px; border-radius: 8px; }"
               "QCheckBox::indicator:checked, QRadioButton::indicator:checked {"
               " background: %9; border-color: %9; }"
               "QCheckBox::indicator:disabled { border-color: %7; }"
               "QCheckBox:disabled, QRadioButton:disabled { color: %7; }"
               "QPushButton { color: %4; background: %5; border: %10; border-radius: 6px;"
               " padding: 4px 12px; min-height: 20px; }"
               "QPushButton[touchHeight=\"true\"] { min-height: %12px; }"
               "QPushButton:pressed { background: %4; color: %6; }"
               "QPushButton:disabled { color: %7; background: %8; }"
               "QPushButton#plainButton { color: %4; background: %5; }"
               "QPushButton#pinKey { border-radius: 8px; }"
               "QPushButton#listTool { color: %3; background: transparent; border: none;"
               " padding: 0px; }"
               "QPushButton#listTool:disabled { color: %7; }"
               "QProgressBar { background: %1; border-color: %7; }")
               .arg(colour(getThemePageBGColor()), colour(getCellBGColor()), colour(text),
                    colour(buttonText), colour(getButtonBGColor()),
                    colour(ReadableTextColor(getButtonFGSelColor(), buttonText)),
                    colour(getButtonFGDisColor()), colour(getButtonBGDisColor()), accent.name(),
                    buttonEdge, textOnAccent(accent))
               .arg(touchContentHeight)
               .arg(checkIndicatorSize) +
           scrollBarRules(QColor::fromRgba((text & 0x00ffffff) | 0x60000000));
}

void applyDialogLook(QWidget *content)
{
    content->setStyleSheet(dialogStyle());
    // A style sheet that no longer sets a least height (design one's, replaced by the classic
    // design's) takes the buttons' own away: touch buttons take theirs again.
    for (QPushButton *button : content->findChildren<QPushButton *>()) {
        if (button->property("touchHeight").toBool())
            button->setMinimumHeight(dialogButtonHeight);
    }
}

QFrame *asDialogPanel(QFrame *frame)
{
    frame->setObjectName(QStringLiteral("dialogPanel"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setAutoFillBackground(true);
    return frame;
}

QHBoxLayout *buttonRow(QWidget *left, QWidget *right)
{
    auto *row = new QHBoxLayout;
    row->addWidget(left);
    row->addStretch();
    row->addWidget(right);
    return row;
}

QWidget *makeDialogContent(TScrollBoxFix *scrollBox, QSize designSize)
{
    scrollBox->preferedWidth = float(designSize.width());
    scrollBox->preferedHeight = float(designSize.height());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogContent"));
    content->setFixedSize(designSize);
    scrollBox->setWidget(content);
    // A window narrower than the design shrinks the dialog to its width; it scrolls
    // vertically where it is then still too tall.
    scrollBox->fitToRoom = [scrollBox, designSize](QSize room) {
        fitDesignWidth(scrollBox, designSize, room);
    };
    return content;
}

QWidget *makeLaidOutDialogContent(TScrollBoxFix *scrollBox, QSize designSize, DialogHeight height)
{
    scrollBox->preferedWidth = float(designSize.width());
    scrollBox->preferedHeight = float(designSize.height());
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("dialogContent"));
    scrollBox->setWidget(content);
    scrollBox->fitToRoom = [scrollBox, content, designSize, height](QSize room) {
        const int width = std::min(designSize.width(), room.width());
        QLayout *layout = content->layout();
        int wanted = designSize.height();
        if (layout) {
            layout->activate();
            const int needed = layout->hasHeightForWidth() ? layout->heightForWidth(width)
                                                           : layout->sizeHint().height();
            wanted = height == DialogHeight::Content
                         ? needed
                         : std::max(std::min(designSize.height(), room.height()),
                                    layout->minimumSize().height());
        }
        content->setFixedSize(width, wanted);
        scrollBox->preferedWidth = float(width);
        scrollBox->preferedHeight = float(wanted);
    };
    return content;
}

QLabel *makeDialogHeading(QWidget *parent)
{
    auto *label = new QLabel(parent);
    QFont font = label->font();
    font.setPointSize(14);
    font.setBold(true);
    label->setFont(font);
    return label;
}

QPushButton *makeDialogButton(QWidget *parent, bool isDefault)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(isDefault ? QStringLiteral("defaultButton")
                                    : QStringLiteral("plainButton"));
    button->setAutoDefault(isDefault);
    button->setDefault(isDefault);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

void giveTouchHeight(QPushButton *button)
{
    button->setMinimumHeight(dialogButtonHeight);
    // Style sheets set their own least height, which this one outweighs; the padding it counts
    // on is the button's own, whatever an editor's style sheet gives its other buttons.
    button->setProperty("touchHeight", true);
    button->setStyleSheet(QStringLiteral("padding-top: 4px; padding-bottom: 4px;"));
}

void centreOnOwner(QWidget *dialog)
{
    const QWidget *owner = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    const QRect area = owner ? owner->geometry()
                             : (dialog->screen() ? dialog->screen()->availableGeometry() : QRect());
    if (area.isValid())
        dialog->move(area.center() - QPoint(dialog->width() / 2, dialog->height() / 2));
}

void refreshDialogLayout(QWidget *content)
{
    // The delayed calls run only while the content lives.
    const auto refresh = [content] { content->updateGeometry(); };
    refresh();
    RunDelayed(content, refresh, 200);
    RunDelayed(content, refresh, 400);
}
