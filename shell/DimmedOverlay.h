#pragma once

#include <QWidget>

class QFrame;

// A layer over the whole dialog that dims it and holds one window panel in its middle
// (the PIN set-up and the account check box).
class DimmedOverlay : public QWidget
{
public:
    DimmedOverlay(QWidget *dialog, QFrame *windowPanel);

protected:
    QFrame *windowPanel() const { return m_window; }
    // Covers the dialog and comes to the front.
    void showOverDialog();
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFrame *m_window;
};
