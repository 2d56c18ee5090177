#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

// SIGTERM (a logout or a system shutdown) and SIGINT (Ctrl+C) reach the program as a call on
// the main thread, so it can end the way Quit does and save what Quit saves. The handler
// itself only writes the signal's number into a pipe, which is all a signal handler may
// safely do; the main loop reads it. One instance at a time; its end restores the default
// handling of both signals.
class TerminationSignals : public QObject
{
public:
    explicit TerminationSignals(std::function<void(int signal)> onSignal,
                                QObject *parent = nullptr);
    ~TerminationSignals() override;
    TerminationSignals(const TerminationSignals &) = delete;
    TerminationSignals &operator=(const TerminationSignals &) = delete;

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier *m_notifier = nullptr;
};
