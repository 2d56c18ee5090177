#pragma once

class QObject;
class QWidget;
class TorvixFrame;
struct ProfileFrame;

// The frame tree of a profile configuration as frames: each child is a child
// widget of its parent frame; the root has no parent widget. owner becomes the
// root's xOwner (the child frames name their parent frame).
TorvixFrame *buildFrameTree(const ProfileFrame &frame, QObject *owner, QWidget *parent = nullptr);
