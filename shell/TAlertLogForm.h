#pragma once

#include "core/AlertLogItem.h"
#include "shell/IShellDialog.h"

#include <QWidget>
#include <functional>
#include <vector>

class ImageControl;
class LoadFailurePanel;
class QImage;
class QProgressBar;
class QPushButton;
class QStackedLayout;
class QTreeWidget;
class QTreeWidgetItem;
class TKanzo;
class TScrollBoxFix;

// The alert log dialog: the alerts the gateway logged for the current profile, the
// last delivered at the top, each alert's snapshot picture on a tap, and "Clear log",
// which moves the account's since-moment to now. Shown as an overlay; the form
// itself stays hidden and keeps its list between showings.
class TAlertLogForm : public QWidget, public IShellDialog
{
    Q_OBJECT
public:
    TAlertLogForm(TKanzo *kanzo, QWidget *parent = nullptr);

    QWidget *ScrollBox() override;
    // Shows "Loading..." and asks for the log from the account's since-moment on.
    void FormShow() override;
    void InitDelayed() override;

    // The controller's events.
    void LogLoaded(std::vector<AlertLogItem> l);
    // The log could not be loaded: the dialog says so and offers to close.
    void logFailed();
    void SnapShotLoad(int nid, const QImage &bmp);
    // A snapshot from the gateway, or its failure.
    void snapshotsucces(int snapid, const QByteArray &data);
    void snapshotfailed(int snapid);

    // A tap on row index (0 is "Clear log").
    void AlertsLVItemClick(int row);
    void Image1Click();
    void OKButtonClick();

    std::function<void()> onDone;

    const std::vector<AlertLogItem> &alerts() const { return m_alerts; }
    QTreeWidget *list() const { return m_list; }
    QWidget *snapshotPanel() const { return m_snapshotPanel; }
    ImageControl *snapshot() const { return m_picture; }
    QProgressBar *busy() const { return m_busy; }
    QPushButton *okButton() const { return m_ok; }
    LoadFailurePanel *loadFailure() const { return m_loadFailure; }

private:
    void rebuildList();
    void showSnapshotPanel(bool show);

    TKanzo *m_kanzo;
    TScrollBoxFix *m_scrollBox;
    QTreeWidget *m_list;
    QWidget *m_snapshotPanel;
    QStackedLayout *m_listOrSnapshot;
    ImageControl *m_picture;
    QProgressBar *m_busy;
    QPushButton *m_ok;
    LoadFailurePanel *m_loadFailure; // over the list when the log could not be loaded
    std::vector<AlertLogItem> m_alerts;
    int m_saveid = 0;
};
