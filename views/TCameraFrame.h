#pragma once

#include "core/CameraOptions.h"

#include <QList>
#include <QWidget>

class QTimer;
class TCameraView;

// The cameras of one camera component: one or more camera views in the single layout
// (view 1 fills the frame), the quad layout (views 1 to 4 two by two, or the selected one
// alone) or the sequence layout (one view after the other). A double click on a view takes
// the views full screen onto the full-screen host window and back. In design one (colour
// schemes other than 5 and 6) the frame's corners are rounded. The hosts (the camera row of
// list pages, the camera icon of floor plans) pass the component's option text to setExtra.
class TCameraFrame : public QWidget, private CameraOptionTarget
{
    Q_OBJECT
public:
    enum ViewType { Single = 1, Sequence = 2, Quad = 4 };
    static constexpr int sequenceStartMs = 3000;

    explicit TCameraFrame(QWidget *parent = nullptr);
    ~TCameraFrame() override;

    // Applies the camera option text; a text that cannot be read to its end is logged and
    // its items up to there stay applied.
    void setExtra(const QString &options);
    void setCameraCount(int n) override;
    int cameraCount() const override { return int(cams.size()); }
    // View n (from 1), or nullptr.
    TCameraView *getCamera(int n) const;

    void doLayout();
    void makeLayout();
    void Connect();
    void Disconnect();
    void didShow();
    void willHide();
    void pauseDemoVideo();
    void showDemoVideo();

    void setAllowSelect(bool allow);
    void BeginSelect(TCameraView *view);
    void EndSelect();
    // Toggles full screen.
    void MouseDblClick();
    // Leaves full screen (the host's close button, Escape, an alert).
    void endFullScreen();
    void seqTimer();

    int viewType() const { return m_viewType; }
    double seqTime() const { return m_seqTime; }
    int shownSequenceCamera() const { return seqcamnr; }
    int selectedCamera() const { return selectedcam; }
    bool isFullScreen() const { return fulls; }
    int cornerRadius() const { return roundedcorners; }
    QTimer *sequenceTimer() const { return sti; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    CameraSettings *cameraSettings(int n) override;
    void setQuadLayout() override;
    void setSequenceLayout(double seconds) override;
    void allowSelect() override;

    void makeLayoutWH(QWidget *parent, int x, int y, int w, int h);
    void place(TCameraView *view, QWidget *parent, const QRect &area);
    void roundCorners(const QRect &area);

    QList<TCameraView *> cams;
    bool fallowSelect = false;
    int seqcamnr = 1;
    int selectedcam = -1;
    QTimer *sti = nullptr;
    int roundedcorners = 0;
    bool designOne = false; // views fill the frame rather than sitting inside it
    bool fulls = false;
    int m_viewType = Single;
    double m_seqTime = 3;
};
