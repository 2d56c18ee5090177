#pragma once

#include "shell/IShellDialog.h"
#include "shell/SEMFormPolicy.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QPushButton;
class QScrollArea;
class QWidget;
class TBrowserFrame;
class TScrollBoxFix;
class TorvixBaseCell;

// The energy-manager dialog: the gateway's energy-manager elements as a table of element rows
// beside the chart page the gateway makes for its energy manager, in a browser frame. A button
// switches the charts between combined and split electrical phases (when the page offers it);
// OK leaves. Every opening drops what was shown and asks the gateway afresh: the table shows a
// waiting row and the chart a blank page until the replies come. A failed request leaves both
// as they are. The rows change only with the gateway's answers to their commands.
//
// Made once with the main window, which shows its content (ScrollBox) as an overlay; the
// browser starts with the first opening, so a run that never opens the dialog loads no web
// engine. Main thread only.
class TSEMForm : public QObject, public IShellDialog
{
    Q_OBJECT
public:
    explicit TSEMForm(QObject *owner = nullptr);
    ~TSEMForm() override;

    // IShellDialog
    QWidget *ScrollBox() override;
    void FormShow() override;
    void InitDelayed() override;

    // The controller's replies (an empty text: the request failed).
    void SEMJSONLoaded(const QString &json);
    void SEMHTMLLoaded(const QString &html);
    void SEMHTMLFailed();

    void SplitButtonClick();
    void OKButtonClick();
    // Runs when OK was pressed (the main window's SEMDone).
    std::function<void()> onDone;

    // What shows now.
    const QList<TorvixBaseCell *> &cells() const { return m_cells; }
    QPushButton *splitButton() const { return m_splitButton; }
    QPushButton *okButton() const { return m_okButton; }
    TBrowserFrame *browser() const { return m_webv; }
    QString shownPage() const { return m_shownPage; }

private:
    void Init();
    void UpdateList();
    void UpdateHTML();
    void CleanRows();
    void doLayout();
    void doLayoutTable();
    void askChart(bool combined);

    QPointer<TScrollBoxFix> m_scrollBox;
    QWidget *m_content = nullptr;
    QWidget *m_panel1 = nullptr;
    QWidget *m_panel2 = nullptr;
    QScrollArea *m_table = nullptr;
    QWidget *m_rows = nullptr;
    TBrowserFrame *m_webv = nullptr;
    QPushButton *m_splitButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QList<TorvixBaseCell *> m_cells;
    std::optional<QList<SEMListRow>> m_jsonlist;
    QString m_htmlraw;
    QString m_shownPage;
    bool m_splitphases = false;
};
