/*
 * Builds both a text field and a choice list, shows the one the mode calls for, and passes the
 * user's edits straight to the scene value; setCSV fills the list without writing to that value.
 */
#include "cells/TorvixEditTextCell.h"

#include "widgets/DockLayout.h"
#include "widgets/ISceneValue.h"
#include "widgets/ToLabel.h"

#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr int controlWidth = 150;

} // namespace

QStringList splitChoices(const QString &choices)
{
    return choices.split(QLatin1Char(','), Qt::SkipEmptyParts);
}

TorvixEditTextCell::TorvixEditTextCell(QObject *AOwner, bool choiceMode, QWidget *parent)
    : TorvixBaseCell(AOwner, nullptr, parent)
    , valueEdit(new QLineEdit(this))
    , csvSelect(new QComboBox(this))
    , csv(choiceMode)
{
    valueEdit->resize(controlWidth, 20);
    csvSelect->resize(controlWidth, 30);
    childDock()->addWidget(valueEdit, Dock::MostRight, {7, 15, 7, 15});
    childDock()->addWidget(csvSelect, Dock::MostRight, {7, 10, 7, 10});
    // Both signals fire only for the user's own input, so filling the controls from code never
    // writes back into the scene value.
    connect(valueEdit, &QLineEdit::textEdited, this, &TorvixEditTextCell::onEditChange);
    connect(csvSelect, &QComboBox::activated, this, &TorvixEditTextCell::onSelectChange);
    valueEdit->setVisible(!csv);
    csvSelect->setVisible(csv);
    if (rightLabel)
        rightLabel->hide();
}

void TorvixEditTextCell::setCSV(const QString &choices, const QString &selected)
{
    csvSelect->clear();
    csvSelect->addItems(splitChoices(choices));
    const int index = csvSelect->findText(selected, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The index counts kept entries: for "a,,b" with "b" selected it is 1. "B" matches nothing and
    // gives 0; an empty list gives -1.
    csvSelect->setCurrentIndex(index >= 0 ? index : (csvSelect->count() > 0 ? 0 : -1));
}

void TorvixEditTextCell::onSelectChange(int index)
{
    if (sceneValue() && index >= 0)
        sceneValue()->setChoice(index, csvSelect->itemText(index));
}

void TorvixEditTextCell::onEditChange(const QString &text)
{
    if (sceneValue())
        sceneValue()->setText(text);
}
