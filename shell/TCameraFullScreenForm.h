#pragma once

#include <QWidget>

// The one full-screen host window: camera and chart views lay their content out on it
// when they go full screen (pages/FullScreenViews.h). It is black, carries a close button
// in its top right corner that always stays in front of the view's content, and ends the
// shown view's full screen on Escape, on the close button and when the user leaves the
// system's full-screen mode with the system's own controls. It does not know which view
// it shows: it calls the end operation the view left. Made once by the main window and
// published as the base state's host; hidden except while a view is full screen.
class TCameraFullScreenForm : public QWidget
{
    Q_OBJECT
public:
    explicit TCameraFullScreenForm(QWidget *parent = nullptr);
    ~TCameraFullScreenForm() override;

    QWidget *closeButton() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void childEvent(QChildEvent *event) override;

private:
    class CloseButton;

    void placeCloseButton();
    void followSystemFullScreen();

    CloseButton *Rectangle1 = nullptr; // made after the window: see childEvent
    bool lastFullScreen = false;
};
