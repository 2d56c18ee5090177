#pragma once

#include <QWidget>
#include <functional>

// A layer over the whole of its parent that dims what lies below and holds one
// centred panel. It follows the parent's size and lays its panel out again.
class TCoverLayer : public QWidget
{
    Q_OBJECT
public:
    explicit TCoverLayer(QWidget *parent);

    // Dimmed ("panelpopupbgstyle") or clear, for when another layer already dims.
    void setDimmed(bool dimmed);
    bool isDimmed() const { return m_dimmed; }
    // A click on the layer outside its panel; empty: such clicks do nothing.
    std::function<void()> onBackgroundClick;
    // Shows the layer above its siblings.
    void raiseAndShow();

protected:
    // Places the panel for the layer's present size.
    virtual void layoutPanel() = 0;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool m_dimmed = true;
};
