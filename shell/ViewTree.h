#pragma once

#include "pages/TorvixLayout.h"

#include <QObject>
#include <QPointer>
#include <functional>

class TKanzo;
class TorvixPageComponent;
struct FrameRecord;

// The view tree that shows the controller's configuration: made anew whenever the
// configuration is shown, gone before its trees are replaced, and handed what the controller
// has for it (status text, refreshes, pictures, a new connection). The main window owns it.
class ViewTree : public QObject
{
    Q_OBJECT
public:
    // Makes the view tree from the frame records and the page tree, either of which may be
    // missing.
    using Maker =
        std::function<TorvixLayout *(const FrameRecord *frames, TorvixPageComponent *pages)>;

    ViewTree(TKanzo &kanzo, Maker make, QObject *parent = nullptr);
    ~ViewTree() override;

    // The tree shown now, nullptr while none is made.
    TorvixLayout *current() const { return m_tree.data(); }
    // Drops the tree (as the program closes).
    void drop();
    // What makes the trees; tests wrap it to see each one made.
    Maker make;

Q_SIGNALS:
    // A new tree was made (current names it).
    void rebuilt();

private:
    void rebuild();

    QPointer<TKanzo> m_kanzo;
    QPointer<TorvixLayout> m_tree;
};
