#pragma once

#include "core/ColorRoutines.h"
#include "views/SEMOverviewData.h"
#include "views/SEMOverviewTexts.h"

#include <QImage>
#include <QPointer>
#include <QSizeF>
#include <QTimer>
#include <QWidget>

class QPainter;
class TorvixPageComponent;

// The energy flows of the house at a glance, painted: the public grid on the left, the house
// in the middle (with the house battery under it when the options ask for one), the production
// (solar panels or a wind turbine) on the right, arrows running between them with their power
// in kW, and the house's consumption on a strip across the top. The arrows and a charging or
// discharging battery move on a timer that runs only while something flows and the view shows.
//
// It draws what its host gives it (setExtra, setValue) and never asks the gateway. The last
// value is kept as its node's cached text, so a new overview shows it at once. A value that is
// not Base64 of a JSON object changes nothing; a key that is missing or not a number keeps its
// value. Hosts: the energy overview row and a floor-plan icon. Main thread only.
class TorvixSEMOverview : public QWidget
{
    Q_OBJECT
public:
    explicit TorvixSEMOverview(TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setExtra(const QString &optionText);
    // One energy value (Base64 of the JSON object).
    void setValue(const QString &value);
    // Arrows, battery and texts from the values and options; repaints.
    void updateViewData();
    // The picture and text colours from the theme (design one) or fgColor (classic style).
    void updateViewColors();
    // Lays the picture out for that size and paints it scaled into the view, so that a host
    // can shrink it as a whole (a floor plan); an empty size lays it out for the view's own.
    void setDrawnSize(const QSizeF &size);
    // The host's text and picture colour in the classic style.
    ArgbColor fgColor = 0xFF000000;

    const SEMEnergyValues &values() const { return m_values; }
    const SEMOverviewOptions &options() const { return m_options; }
    SEMArrowStyle arrowStyle() const { return m_style; }
    // The arrows' directions (+1 right, -1 left, 0 none) and texts.
    int gridDirection() const { return semGridDirection(m_values.A); }
    int productionDirection() const { return semProductionDirection(m_values.B); }
    bool animates() const { return m_timer.isActive(); }
    // The texts as painted.
    QStringList texts() const;
    // Where and how large the texts are painted, in laid-out units, for the overview's size.
    SEMPaintedTexts paintedTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void followAnimation();
    void paintArrow(QPainter &p, const QRectF &band, int direction) const;
    void paintBattery(QPainter &p, const QRectF &box, ArgbColor under, ArgbColor picture) const;
    void paintTexts(QPainter &p, const SEMOverviewGeometry &geo, const QSizeF &laidOut, qreal scale,
                    ArgbColor under) const;
    SEMPaintedTexts paintedTexts(const SEMOverviewGeometry &geo, const QSizeF &laidOut,
                                 qreal scale) const;
    // The size the overview is laid out at and the scale it is painted in.
    QSizeF laidOutSize() const;
    qreal drawnScale() const;

    QPointer<TorvixPageComponent> m_pc;
    SEMOverviewOptions m_options;
    QSizeF m_drawnSize;
    SEMEnergyValues m_values;
    SEMArrowStyle m_style = SEMArrowStyle::Light;
    ArgbColor m_picture = 0xFF000000;
    ArgbColor m_text = 0xFF000000;
    QTimer m_timer;
    int m_phase = 0; // the animation's step, 0 to stepsPerCycle − 1
};
