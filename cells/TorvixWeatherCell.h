#pragma once

#include "widgets/TorvixBaseCell.h"

class TWeatherView;

// A list row holding a weather forecast (component type "weatherinfo"): the forecast is the
// value of the component's status group, cached between runs. The row is one unit high for
// the compact view, two for the full one, and one more with a forecast row.
class TorvixWeatherCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixWeatherCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setFGColor(ArgbColor c) override;
    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void processStatusString(const QString &group, const QString &value,
                             const QString &ttype) override;
    CellStatusKeys statusKeys() const override;
    void RefreshValues() override;
    void setValue(const QString &id, const QString &EIS, const QString &value, int tag) override;

    TWeatherView *weatherView() const { return weatherview; }

private:
    void takeValue(const QString &key, const QString &value);

    TWeatherView *weatherview = nullptr;
};
