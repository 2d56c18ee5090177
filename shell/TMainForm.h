#pragma once

#include <QMainWindow>

// The main window. Its creation prepares the shared base and opens the log; its
// close saves the status store and closes the log.
class TMainForm : public QMainWindow
{
    Q_OBJECT

public:
    explicit TMainForm(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void FormCreate();
    void FormClose();
};
