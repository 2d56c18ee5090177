#pragma once

#include <QWidget>

class QFrame;

// A layer over the whole dialog that dims it and holds one window panel in the middle of the
// part of the dialog in view (the PIN set-up and the account check box): a dialog taller than
// a small window scrolls, and the panel's buttons must not lie beyond what shows.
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
    void placeWindow();

    QFrame *m_window;
};
