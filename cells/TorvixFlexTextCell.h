#pragma once

#include "widgets/TorvixBaseCell.h"

class ToFlexLabel;

// The text of a flexible text row for the value v: the description (option "desc", with
// "*comma*" and "*eqsign*" standing for "," and "=") followed by v, or with kind "knx" the
// description with "[x]" replaced by v; "No information available" (translated) where there
// is nothing to say.
QString flexRowText(const QString &description, bool knxTemplate, const QString &value);

// The row of a line of free text ("flextext") made from its description and the value of its
// status group, in a text box whose too-wide text swings to and fro.
class TorvixFlexTextCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixFlexTextCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    void setText(const QString &text);

    QString basetext;
    QString curtext;
    bool knxtext = false;
    ToFlexLabel *FLabel;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeLabel();
};
