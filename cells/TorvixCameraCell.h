#pragma once

#include "widgets/TorvixBaseCell.h"

class TCameraFrame;

// A list row holding the cameras of a camera component (type "camera"): a camera frame in
// the camera's aspect under the row's caption. A component without a picture aspect (a door
// station without camera) gives an invisible row without frame. The row connects its
// streams when it is made and on every refresh; a stream that runs is left alone.
class TorvixCameraCell : public TorvixBaseCell
{
    Q_OBJECT
public:
    TorvixCameraCell(QObject *AOwner, TorvixPageComponent *pc, QWidget *parent = nullptr);

    void setExtra(const QString &s) override;
    void doLayout(QObject *Sender) override;
    void RefreshValues() override;
    void willHide() override;
    void didShow() override;
    void pauseDemoVideo() override;
    void showDemoVideo() override;

    void Connect();
    void Disconnect();

    TCameraFrame *frame() const { return cameraFrame; }
    bool onlyIntercom() const { return onlyintercom; }

private:
    // Height / width of its picture (the option "size"), and the room below it.
    double m_aspect = 0;
    int m_extraHeight = 0;
    bool onlyintercom = false;
    TCameraFrame *cameraFrame = nullptr;
};
