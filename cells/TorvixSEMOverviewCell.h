#pragma once

#include "widgets/TorvixBaseCell.h"

class TorvixSEMOverview;

// The list row that shows the energy flow overview (a "semelement" component without an
// element id and without a chart): 240 units high, the overview inside its card. It hands the
// overview every value for the key of all energy values ("cid844424930131972" or
// "844424930131972") and asks for that key while the gateway (or a demo) can answer.
class TorvixSEMOverviewCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixSEMOverviewCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    TorvixSEMOverview *overview() const { return m_overview; }

private:
    void takeValue(const QString &key, const QString &value);

    TorvixSEMOverview *m_overview = nullptr;
};
