#pragma once

#include "pages/IAlertBox.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class QTimer;

// The in-app alert box of the layout: a dark veil over the whole page area and, centred on
// it, a white box with the alert's message, an optional picture area (the alert's snapshot,
// with a turning ring while it is fetched) and an "OK" button that hides the box again.
// A new alert while the box shows replaces its message and picture area. Main thread only.
class TorvixAlertFrame : public QWidget, public IAlertBox
{
    Q_OBJECT
public:
    explicit TorvixAlertFrame(QWidget *parent = nullptr);

    void ShowMessage(const QString &message) override;
    void ShowMessageWI(const QString &message) override;
    // Ends the waiting ring and shows the picture fitted into the picture area.
    void setImage(const QImage &bitmap) override;
    // Ends the waiting ring; the box shrinks to its size without a picture and shows, between
    // the message and the button, the failure icon and "No picture available".
    void setImageMissing() override;
    bool isPictureMissing() const;
    void OKClick();
    // Places the box and its parts for the panel's size.
    void doResize();

    bool hasImage() const { return hasimage; }
    QString message() const { return Mess; }
    bool isWaiting() const;
    QRect boxRect() const { return m_box; }
    QWidget *pictureArea() const;
    QLabel *messageLabel() const { return MessLabel; }
    QPushButton *okButton() const { return OKbutton; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Picture;

    void showWith(const QString &message);

    QRect m_box;
    QWidget *Afill;
    QPushButton *OKbutton;
    QLabel *MessLabel;
    Picture *image;
    bool hasimage = false;
    QString Mess;
};
