#pragma once

#include "shell/TCoverLayer.h"

#include <QList>
#include <QPointer>
#include <optional>

class QFrame;

// Overlay content that answers a request to close it itself, for example by
// closing a sub-panel of its own first.
class IOverlayContent
{
public:
    virtual ~IOverlayContent() = default;
    // True when the request was handled and the content stays open.
    virtual bool overlayCloseRequested() = 0;
};

// The dialog-window layer of the main window: a dialog's content moved into a
// panel that floats over a dimmed cover. Overlays stack: one opened over another
// hides it, and closing the top one brings it back. A content's preferred size
// is the designed size of a dialog's scroll box (TScrollBoxFix), else its size
// hint. Before it is placed a content may fit itself into the room the layer
// has (IOverlayFit), and again whenever it asks for another size (its
// updateGeometry); what still does not fit scrolls vertically, never
// sideways. Escape closes a popup and cancels a dialog; a click beside a popup
// closes it. A content always goes back to the parent it came from when it
// leaves. Overlays are closed by identity. Main thread only.
class TOverlayLayer : public TCoverLayer
{
    Q_OBJECT
public:
    // frontLayer (the popup) stays in front of every overlay while it is shown.
    TOverlayLayer(QWidget *parent, QWidget *frontLayer);

    // A feature dialog: framed, the background does not close it, and it takes
    // the place of the overlay shown now.
    void popupWindow(QWidget *item);
    void popupWindow2(QWidget *item, bool usePanelBackground, bool backgroundCanclose,
                      bool closeOthers);
    // Closes the overlay of that content: the shown one (the one below comes
    // back), or one waiting below it (it is taken out of the stack). False when
    // item is no overlay, or when it kept itself open.
    bool closeOverlay(QWidget *item);

    // Escape: closes the shown popup, or cancels the shown dialog (its scroll box's cancel
    // action, else its Done handler is not known and it is closed). False when nothing shows.
    bool escape();

    QWidget *shownContent() const;
    // Overlays remembered below the shown one.
    int popupwindowcount() const { return int(m_below.size()); }
    bool isFramed() const;
    QFrame *panel() const { return m_panel; }

protected:
    void layoutPanel() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Entry
    {
        QPointer<QWidget> content;
        QPointer<QWidget> home; // the parent it came from
        bool bgcanclose = false;
        bool bggrey = true;
    };
    void showEntry(const Entry &entry);
    void sendHome(const Entry &entry);
    void dropVanished();

    QPointer<QWidget> m_frontLayer;
    QFrame *m_panel;
    std::optional<Entry> m_shown;
    QList<Entry> m_below; // most recent last
};
