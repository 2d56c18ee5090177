/*
 * Builds the rows of the scene editor, one maker per kind of control. Each maker creates its cell
 * under context.parent, fills the control from the ISceneValue while it still holds that value,
 * and then passes ownership of it to the cell. Most makers end in finish(), which adds the caption
 * and does the handover; the plain row hands over its value directly. The text and number rows
 * share textField() for the steps they have in common.
 */
#include "cells/SceneCellMakers.h"

#include "cells/RowCellMakers.h"
#include "cells/TorvixDimmerCell.h"
#include "cells/TorvixEditTextCell.h"
#include "cells/TorvixRGBCell.h"
#include "cells/TorvixSendValueCell.h"
#include "cells/TorvixSwitchCell.h"
#include "widgets/ISceneValue.h"
#include "widgets/ToLabel.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSlider>

namespace {

constexpr int numberFieldWidth = 70;

// The caption in the list's text colour, then the value: the row edits from now on.
TorvixBaseCell *finish(TorvixBaseCell *cell, const SceneCellContext &context,
                       std::unique_ptr<ISceneValue> value)
{
    // The label is tested after the caption is set, and a cell without one simply goes without the
    // colour.
    SetRowCaption(cell, context.caption);
    if (cell->leftLabel)
        cell->leftLabel->setTextColor(context.textColor);
    // The handover comes last: until here the cell has no scene value, so filling its control
    // cannot reach one. Afterwards the caller's pointer is empty and must not be read.
    cell->setSceneValue(std::move(value));
    return cell;
}

// Only borrows the value to read its text, so the calling maker still owns it and can pass it to
// finish() afterwards.
TorvixEditTextCell *textField(const SceneCellContext &context, const ISceneValue &value)
{
    auto *cell = new TorvixEditTextCell(nullptr, false, context.parent);
    cell->valueEdit->setText(value.text());
    return cell;
}

} // namespace

TorvixBaseCell *MakeSceneSwitchCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixSwitchCell(nullptr, nullptr, context.parent);
    cell->setOnOff(value->isOn());
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneLevelCell(const SceneCellContext &context,
                                   std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixDimmerCell(nullptr, nullptr, context.parent);
    cell->setExtra(QStringLiteral("Extended"));
    const SceneLevel level = value->level();
    // The range goes in before the position because QSlider clamps a value to its current range: a
    // position of 200 set before a range of 0 to 255 could be cut short. Limits that are equal or
    // reversed leave the cell's own range in place.
    if (level.maximum > level.minimum)
        cell->slider->setRange(level.minimum, level.maximum);
    cell->slider->setValue(level.position);
    cell->showNumberBeside(level, context.textColor);
    // The test is for presence, not for a number above zero, so a temperature of 0 would still
    // enable the control.
    if (const std::optional<int> kelvin = value->colourTemperature())
        cell->setCTEnabled(*kelvin);
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneColourCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixRGBCell(nullptr, nullptr, context.parent);
    cell->setToColor(value->colour());
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneChoiceCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixEditTextCell(nullptr, true, context.parent);
    cell->setCSV(value->choices(), value->text());
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneTextCell(const SceneCellContext &context,
                                  std::unique_ptr<ISceneValue> value)
{
    TorvixEditTextCell *cell = textField(context, *value);
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneNumberCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value)
{
    TorvixEditTextCell *cell = textField(context, *value);
    QLineEdit *field = cell->valueEdit;
    // The pattern limits the characters, not their order: "-3,5" passes, but so do an empty text
    // and "1-2,,", so whoever reads the field still has to parse it. The field is the validator's
    // parent and deletes it.
    field->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9,.]*")), field));
    field->resize(numberFieldWidth, field->height());
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeSceneButtonCell(const SceneCellContext &context,
                                    std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixSendValueCell(nullptr, nullptr, context.parent);
    // An empty value text leaves the right label untouched, and a cell without that label is still
    // a valid row.
    if (const QString text = value->valueText(); !text.isEmpty() && cell->rightLabel) {
        cell->rightLabel->setText(text);
        cell->rightLabel->setTextColor(context.textColor);
        cell->rightLabel->setAutoWidth();
    }
    return finish(cell, context, std::move(value));
}

TorvixBaseCell *MakeScenePlainCell(const SceneCellContext &context,
                                   std::unique_ptr<ISceneValue> value)
{
    auto *cell = new TorvixBaseCell(nullptr, nullptr, context.parent);
    // Bypasses finish(), so the row gets neither caption nor text colour, yet the cell still owns
    // its value.
    cell->setSceneValue(std::move(value));
    return cell;
}
