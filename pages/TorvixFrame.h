#pragma once

#include "model/FrameRecord.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

class DockLayout;
class TorvixLayout;
class TorvixPageComponent;
class TorvixPages;

// One screen frame: a vertical stack ("v") or a horizontal row ("h") of child frames, or a
// page frame ("p") that shows a page stack. Child frames and the page stack are the frame's
// child widgets and are freed with it. A page frame gets its page stack when the tree is
// attached to a layout.
class TorvixFrame : public QWidget, public FrameFields
{
    Q_OBJECT
public:
    explicit TorvixFrame(QObject *AOwner, QWidget *parent = nullptr);
    ~TorvixFrame() override;

    QPointer<TorvixLayout> layout; // the layout view the tree is attached to
    QList<TorvixFrame *> childeren;
    QPointer<QObject> xOwner;
    TorvixPages *page = nullptr; // the page stack of a page frame

    // Appends a child frame; the frame becomes its parent widget and owner.
    void addChildFrame(TorvixFrame *child);

    // The frames of a configuration's frame records: each child is a child widget of its
    // parent frame; the root gets parent. owner becomes the root's xOwner (the child
    // frames name their parent frame).
    static TorvixFrame *build(const FrameRecord &record, QObject *owner = nullptr,
                              QWidget *parent = nullptr);

    // Attaches the tree to the layout view, this frame inside bparent; page frames get
    // their page stacks, showing the layout's page of framePage.
    void setLayout(TorvixLayout *blayout, QWidget *bparent);
    // Sizes, docks, shows and hides the child frames, recursively.
    void doLayout(QObject *Sender);
    // Shows the start page of every page frame that names one.
    void InitPages();
    // Opens pc in this frame's stack: on top when sender is that stack, else as a new stack.
    void gotoPage(TorvixPageComponent *pc, TorvixPages *sender);
    // Takes the page stack (back) into this page frame, filling it.
    void dockPageStack(TorvixPages *stack);

    // -2 stands for baseframeid.
    TorvixFrame *getFrameById(int idtf);
    TorvixFrame *getFirstVisibleFrame();
    TorvixPages *findFirstPages();
    bool hasMultipleFrames() const;
    bool isVis() const;

    // Every page stack below, child frames first.
    void processStatusData(const QString &S);
    void RefreshValues();
    void RefreshImages();
    void iconsVisibilityUpdate();
    void doLayoutE();
    // The page stack of a page frame, else the child frames (willShow only the visible).
    void willShow();
    void willHide();
    void HideWebsites();
    void ShowWebsites();
    void pauseDemoVideo();
    void showDemoVideo();

private:
    void sizeChildren(bool vertical);
    bool isPageFrame() const;
    void eachStackBelow(const std::function<void(TorvixPages *)> &f);
    void eachStackDown(const std::function<void(TorvixPages *)> &f, bool visibleOnly = false);

    DockLayout *m_dock;
};
