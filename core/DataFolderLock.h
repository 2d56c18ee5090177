#pragma once

#include <QObject>
#include <QString>
#include <functional>

class QSocketNotifier;

// One running program per data folder: two programs on one folder would each write the whole
// settings file from their own state and lose the other's changes.
//
// The first program to start takes a lock on "orvix.lock" in the folder. The system drops it
// when the process ends, however it ends, so a crash leaves no stale lock. The program then
// listens on a local socket named after the folder (in the abstract namespace, so no file is
// left behind either); a later start on the same folder finds the lock taken and knocks
// there, and the running program brings its window to the front and answers. Main thread only.
class DataFolderLock : public QObject
{
    Q_OBJECT
public:
    enum class State {
        Taken,         // this program holds the lock
        HeldElsewhere, // another running program holds it
        Unavailable,   // the lock file cannot be made (a folder that cannot be written)
    };

    explicit DataFolderLock(const QString &folder);
    ~DataFolderLock() override;
    DataFolderLock(const DataFolderLock &) = delete;
    DataFolderLock &operator=(const DataFolderLock &) = delete;

    State state() const { return m_state; }
    // With the lock taken: every knock of a later start runs onKnock on the main thread and is
    // answered. False (with a line in the log) when the socket cannot be opened; a later start
    // then cannot reach this program and says that it is already running.
    bool listen(std::function<void()> onKnock);

    // Knocks at the program that holds folder's lock; true once it answered within timeoutMs
    // (it then brought its window to the front).
    static bool knock(const QString &folder, int timeoutMs);

private:
    void answerKnocks();

    QString m_folder;
    State m_state = State::Unavailable;
    int m_lockFile = -1;
    int m_socket = -1;
    QSocketNotifier *m_knocks = nullptr;
    std::function<void()> m_onKnock;
};
