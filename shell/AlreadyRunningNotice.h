#pragma once

#include <QString>
#include <QWidget>

class MainPopups;

// What a start shows when another program runs on its data folder and did not answer its
// knock (DataFolderLock): "orvix is already running." as the main window's message, in the
// user's language and design (read from the settings file, which stays as it is), in a small
// window of its own. OK, Return or closing the window ends the start. Nothing is written.
class AlreadyRunningNotice : public QWidget
{
    Q_OBJECT
public:
    explicit AlreadyRunningNotice(const QString &dataFolder);
    ~AlreadyRunningNotice() override;

    // The English text, for those who started the program from a terminal.
    static const QString message;

private:
    MainPopups *m_popups;
};
