#pragma once

#include "core/Contrast.h"

#include <QImage>
#include <QList>
#include <QPaintDevice>
#include <QRect>
#include <QString>
#include <memory>

class QWidget;

// A text or one-colour picture (an icon) drawn while a widget was rendered, with the colour
// of what lay under it just before it was drawn. Faint ones (shadows, disabled controls) are
// left out.
struct Ink
{
    QString what; // the text, or "icon"
    QRect rect;   // where, in the rendered picture
    ArgbColor ink;
    ArgbColor under;
    double needed; // the least ratio it must reach
    double ratio() const { return ContrastRatio(ink, under); }
};

// A paint device that draws like an image and records every text and every small one-colour
// picture painted on it. Rendering a window into it finds whatever its widgets draw: labels,
// buttons, list rows, chart axes and painted views alike.
class InkRecorder : public QPaintDevice
{
public:
    // dpi: the logical resolution the widgets draw at.
    InkRecorder(QSize size, int dpi);
    ~InkRecorder() override;

    QPaintEngine *paintEngine() const override;
    const QImage &image() const { return m_image; }
    const QList<Ink> &inks() const { return m_inks; }

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    friend class InkEngine;
    QImage m_image;
    int m_dpi;
    QList<Ink> m_inks;
    std::unique_ptr<QPaintEngine> m_engine;
};

// Renders the window (top-level widget) into a recorder and returns the inks found on it,
// but for those of disabled controls.
QList<Ink> inksOf(QWidget &window, QImage *picture = nullptr);
