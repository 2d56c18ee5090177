#pragma once

#include "widgets/TorvixBaseCell.h"

class QComboBox;
class QLineEdit;

// The row of the scene editor that edits a text, a number or a choice of a scene part (its
// scene value): a text field at the right, or in choice mode a list to pick from. What the
// user types or picks goes straight into the value. Nothing is sent to a group.
class TorvixEditTextCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixEditTextCell(QObject *AOwner, bool choiceMode, QWidget *parent = nullptr);

    // Fills the choice list from comma-separated choices (empty pieces left out) and selects
    // the entry equal to selected, else the first.
    void setCSV(const QString &choices, const QString &selected);

    QLineEdit *valueEdit;
    QComboBox *csvSelect;
    const bool csv;

private:
    void onEditChange(const QString &text);
    void onSelectChange(int index);
};

// The entries of a comma-separated choice text, empty pieces left out.
QStringList splitChoices(const QString &choices);
