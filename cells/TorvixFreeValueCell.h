#pragma once

#include "cells/ValueText.h"
#include "widgets/TorvixBaseCell.h"

#include <optional>

// The row of a value: the value of the status group as text at the right, scaled and framed
// by its options (a temperature with its degree sign, a brightness in lux). It sends nothing.
// The list cell factory makes it for "freevalue" with the row's options and for "tempc",
// "inten", "wind", "press" and "humid" with fixed unit texts under them.
class TorvixFreeValueCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixFreeValueCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setExtra(const QString &s) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    // A value of the status group is shown and kept in the component's cache; a text that is
    // not a number, an empty one and values of other groups change nothing.
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    const ValueFormat &format() const { return m_format; }

private:
    void showValue();
    void showText(const QString &text);

    ValueFormat m_format;
    // The bus value shown; new options show it again in their format.
    std::optional<double> m_raw;
};
