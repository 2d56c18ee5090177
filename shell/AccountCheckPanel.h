#pragma once

#include "shell/DimmedOverlay.h"

class QFrame;
class QLabel;
class QPushButton;
class QTimer;

// The box laid over the settings dialog while an account is checked: a heading,
// one result line each for the credentials, the local and the remote host, a
// turning activity mark and one button (Cancel while checking, OK afterwards).
class AccountCheckPanel : public DimmedOverlay
{
    Q_OBJECT
public:
    explicit AccountCheckPanel(QWidget *dialog);

    // Shows the box with empty results, checking.
    void start();
    void showResults(const QString &credentials, const QString &localHost,
                     const QString &remoteHost, bool buttonReadsOk, bool busy);
    void initLanguage();

    QFrame *Panel4;
    QLabel *Label12; // "Checking settings ..."
    QLabel *Label11, *Label13, *Label14; // the line names
    QLabel *Label15, *Label16, *Label17; // their results
    QWidget *Accountchecking;
    QPushButton *Button2;
};
