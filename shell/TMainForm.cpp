#include "shell/TMainForm.h"

#include "core/OrvixBase.h"
#include "core/OrvixLog.h"
#include "core/StatusStore.h"

#include <QCloseEvent>

TMainForm::TMainForm(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("orvix"));
    resize(1024, 768);
    FormCreate();
}

void TMainForm::FormCreate()
{
    InitBase();
    const QString logPath = baseState().appDataFolder + QStringLiteral("log.txt");
    if (!OpenLogFile(logPath))
        qWarning("Cannot open the log file %s", qPrintable(logPath));
    baseState().mainWindow = this;
}

void TMainForm::FormClose()
{
    SaveStatusStore();
    CloseLogFile();
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void TMainForm::showEvent(QShowEvent *event)
{
    baseState().mainWindowShown = true;
    QMainWindow::showEvent(event);
}

void TMainForm::hideEvent(QHideEvent *event)
{
    SetLogSink(nullptr, {});
    QMainWindow::hideEvent(event);
}
