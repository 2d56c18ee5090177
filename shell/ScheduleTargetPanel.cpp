/*
 * Shows what a schedule or action does by hiding all value controls and then revealing those that
 * suit the target. showTarget is the entry: it hands the target to showCommand or showPart, which
 * fill the controls and the verb line. The user's changes travel the other way, through optional
 * callbacks. While the panel fills itself, m_showing keeps the value callbacks quiet. m_level ties
 * the slider's whole positions to the numbers shown and reported, so it has to be set before the
 * slider moves.
 */
#include "shell/ScheduleTargetPanel.h"

#include "cells/ColorSwatch.h"
#include "cells/ToggleSwitch.h"
#include "core/ColorRoutines.h"
#include "core/Localisation.h"
#include "core/LocalisedNames.h"
#include "core/OptionStrings.h"
#include "core/SceneListItem.h"
#include "shell/ScheduleFormPlaces.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <algorithm>

namespace {

constexpr int dimmerWithTemperature = 2; // the options bit of a dimmer with colour temperature

QString setTo()
{
    return Translate(QStringLiteral("set to"));
}

} // namespace

ScheduleTargetPanel::ScheduleTargetPanel(QWidget *parent)
    : QWidget(parent)
    , title(new QLabel(this))
    , changeButton(new QPushButton(this))
    , name(new QLabel(this))
    , verb(new QLabel(this))
    , onOff(new ToggleSwitch(this))
    , number(new QDoubleSpinBox(this))
    , colour(new ColorSwatch(ColorSwatch::Shape::Disc, this))
    , slider(new QSlider(Qt::Horizontal, this))
    , sliderNumber(new QLabel(this))
    , edit(new QLineEdit(this))
    , choice(new QComboBox(this))
    , valueButton(new QPushButton(this))
{
    setObjectName(QStringLiteral("targetPanel"));
    setAttribute(Qt::WA_StyledBackground);
    number->setRange(-100, 100);
    number->setDecimals(1);
    number->setSingleStep(0.5);
    sliderNumber->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    onOff->setAttribute(Qt::WA_TransparentForMouseEvents, false); // here a tap turns it
    applyPlaces(scheduleDesignPlaces().standard.targetPanel);
    for (QPushButton *b : {changeButton, valueButton})
        b->setFocusPolicy(Qt::NoFocus);

    // Callbacks are looked up at the click, so the owner may set them after construction. The test
    // is needed because calling an empty std::function throws.
    connect(changeButton, &QPushButton::clicked, this, [this] {
        if (onChangeTarget)
            onChangeTarget();
    });
    connect(valueButton, &QPushButton::clicked, this, [this] {
        if (onValueButton)
            onValueButton();
    });
    colour->onClick = [this] {
        if (onColour)
            onColour();
    };
    connect(onOff, &QAbstractButton::clicked, this, [this](bool on) {
        if (!m_showing && onSwitch)
            onSwitch(on);
    });
    // setValue emits this signal too; without m_showing, displaying a stored temperature would be
    // reported as the user's edit.
    connect(number, &QDoubleSpinBox::valueChanged, this, [this](double value) {
        if (!m_showing && onNumber)
            onNumber(value);
    });
    // The number beside the slider follows every move, also while the panel fills itself; only the
    // callback is held back.
    connect(slider, &QSlider::valueChanged, this, [this] {
        showSliderNumber();
        if (!m_showing && onSlider)
            onSlider(sliderValue());
    });
    // textEdited, unlike textChanged, is not emitted by setText.
    connect(edit, &QLineEdit::textEdited, this, [this](const QString &text) {
        if (!m_showing && onText)
            onText(text);
    });
    // Clearing and refilling the list changes the current index and emits this signal, so without
    // m_showing the owner would be told of choices nobody made.
    connect(choice, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (!m_showing && onChoice)
            onChoice(index);
    });
    retranslate();
    hideValueControls();
}

void ScheduleTargetPanel::retranslate()
{
    title->setText(Translate(QStringLiteral("Action")));
    changeButton->setText(Translate(QStringLiteral("Change")));
    valueButton->setText(Translate(QStringLiteral("Change")));
}

void ScheduleTargetPanel::applyPlaces(const TargetPlaces &places)
{
    resize(places.size);
    title->setGeometry(places.title);
    changeButton->setGeometry(places.changeButton);
    name->setGeometry(places.name);
    verb->setGeometry(places.verb);
    onOff->setGeometry(places.onOff);
    number->setGeometry(places.number);
    colour->setGeometry(places.colour);
    slider->setGeometry(places.slider);
    sliderNumber->setGeometry(places.sliderNumber);
    edit->setGeometry(places.edit);
    choice->setGeometry(places.choice);
    valueButton->setGeometry(places.valueButton);
}

// In the units of the current level, not the raw position; onSlider receives this number.
double ScheduleTargetPanel::sliderValue() const
{
    return levelNumber(m_level, slider->value());
}

void ScheduleTargetPanel::showSliderNumber()
{
    sliderNumber->setText(levelText(m_level, slider->value()));
}

// Also empties the verb line, so the paths of showCommand and showPart that return early leave no
// verb of the previous target behind.
void ScheduleTargetPanel::hideValueControls()
{
    for (QWidget *control : {static_cast<QWidget *>(slider), static_cast<QWidget *>(sliderNumber),
                             static_cast<QWidget *>(edit), static_cast<QWidget *>(choice),
                             static_cast<QWidget *>(onOff), static_cast<QWidget *>(number),
                             static_cast<QWidget *>(colour), static_cast<QWidget *>(valueButton)})
        control->hide();
    verb->clear();
}

void ScheduleTargetPanel::showTarget(std::optional<ScheduleTarget> target)
{
    // Stays set over the whole filling. The early returns of showCommand and showPart come back
    // here, so it is reset on every path.
    m_showing = true;
    hideValueControls();
    // With a scene item, component -10 is a command and any other a part. Without one, -2 is the
    // time and date message and the rest asks for a choice.
    if (!target) {
        name->clear();
    } else if (target->sceneItem && target->componentID == -10) {
        showCommand(*target);
    } else if (target->sceneItem) {
        showPart(*target);
    } else {
        name->setText(Translate(target->componentID == -2 ? QStringLiteral("Send time/date")
                                                          : QStringLiteral("Select action")));
    }
    m_showing = false;
}

void ScheduleTargetPanel::showSlider(const SceneLevel &level)
{
    // Set first, because the two calls below may emit valueChanged, whose handler reads m_level.
    // The range precedes the value, since the slider bounds the value by its current range: after
    // a 0 to 100 dimmer, 150 would be cut to 100.
    m_level = level;
    slider->setRange(level.minimum, level.maximum);
    slider->setValue(level.position);
    // Needed although the handler does the same: when the position does not change, no signal
    // comes, yet the new level may read differently.
    showSliderNumber();
    slider->show();
    sliderNumber->show();
}

void ScheduleTargetPanel::showCommand(const ScheduleTarget &target)
{
    const SceneListItem &item = *target.sceneItem;
    name->setText(item.parent ? item.parent->name + QStringLiteral(" - ") + item.name : item.name);
    switch (item.rtype) {
    case 2:
        // A whole number is its own slider position; the real one below is first converted into a
        // level.
        showSlider({.position = target.ivalue, .minimum = item.ivalmin, .maximum = item.ivalmax});
        break;
    case 3:
        showSlider(realNumberLevel(target.fvalue, item.fvalmin, item.fvalmax));
        break;
    case 4:
        edit->setText(target.commandval);
        edit->show();
        break;
    case 5: {
        const QStringList choices = SplitDelimited(QLatin1Char(','), item.svalcvs);
        choice->clear();
        choice->addItems(choices);
        // A stored text missing from the list gives -1, shown as the first choice without
        // reporting it. If the text occurs twice, the last one is selected. For "a,b,c" and a
        // stored "c" the row is 2.
        choice->setCurrentIndex(std::max(0, int(choices.lastIndexOf(target.commandval))));
        choice->show();
        break;
    }
    default:
        // Other types show just their name; returning skips the "set to" below.
        return;
    }
    verb->setText(setTo());
}

void ScheduleTargetPanel::showPart(const ScheduleTarget &target)
{
    const SceneListItem &item = *target.sceneItem;
    name->setText(item.name);
    // Negative components are actions without a value, so a verb is enough for them. From 0 up,
    // the item's type picks the control.
    switch (target.componentID) {
    case -6:
        verb->setText(Translate(QStringLiteral("Start script")));
        return;
    case -7:
        verb->setText(Translate(QStringLiteral("Restart script")));
        return;
    case -8:
        verb->setText(Translate(QStringLiteral("Stop script")));
        return;
    case -1:
        verb->setText(Translate(QStringLiteral("call scenario")));
        return;
    default:
        if (target.componentID < 0)
            return;
    }
    switch (item.rtype) {
    case 0:
        onOff->setChecked(target.ivalue >= 1);
        onOff->show();
        break;
    case 1:
        showSlider({.position = target.ivalue, .minimum = 0, .maximum = 100});
        // For these dimmers rvalue is the colour temperature, not a red part as in case 5. Values
        // up to 99 count as not set; 2700 is shown as it stands.
        if (item.options & dimmerWithTemperature) {
            // A temperature not set yet shows as 3500 K; the value stays until the user sets one.
            colour->setColor(ColorTempToColor(target.rvalue <= 99 ? 3500 : target.rvalue));
            colour->show();
        }
        break;
    case 5:
        // Opaque alpha, then red, green and blue, one byte each: 255, 128, 0 gives 0xFFFF8000. The
        // masks stop a value beyond a byte from spilling into its neighbour.
        colour->setColor(0xFF000000u | quint32(target.rvalue & 0xFF) << 16 |
                         quint32(target.gvalue & 0xFF) << 8 | quint32(target.bvalue & 0xFF));
        colour->show();
        break;
    case 31:
        choice->clear();
        // Added in order from 0, so a row's index is the mode itself, and onChoice passes on that
        // number.
        for (int mode = 0; mode <= 4; ++mode)
            choice->addItem(HvacModeName(mode));
        choice->setCurrentIndex(std::clamp(target.ivalue, 0, 4));
        choice->show();
        break;
    case 32:
        number->setValue(target.fvalue);
        number->show();
        break;
    case 36:
        // The options bit that means a colour temperature for a dimmer tells here that the shutter
        // has slats, whose value is in rvalue.
        showShutterValue(target.ivalue, target.rvalue, item.options & dimmerWithTemperature);
        valueButton->show();
        // Returns instead of breaking, because the verb line already holds the position and the
        // plain "set to" below would overwrite it.
        return;
    default:
        return;
    }
    verb->setText(setTo());
}

// Touches the verb line alone, so the owner can call it for new values without showing the target
// again. Position 40 and slats 75 read "set to 40% / 75%", without slats "set to 40%".
void ScheduleTargetPanel::showShutterValue(int position, int slats, bool withSlats)
{
    QString text = setTo() + QLatin1Char(' ') + QString::number(position) + QLatin1Char('%');
    if (withSlats)
        text += QStringLiteral(" / ") + QString::number(slats) + QLatin1Char('%');
    verb->setText(text);
}
