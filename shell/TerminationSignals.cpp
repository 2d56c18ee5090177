/*
 * Carries SIGTERM and SIGINT from the signal handler through a pipe to a socket notifier, whose
 * slot calls the given function from the event loop.
 */
#include "shell/TerminationSignals.h"

#include "core/OrvixLog.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr int handledSignals[] = {SIGTERM, SIGINT};

// The pipe's read and write ends; -1 while no instance exists.
int signalPipe[2] = {-1, -1};

void writeSignal(int signal)
{
    // The interrupted code may be about to read errno, so the write must not leave its own value
    // there.
    const int savedErrno = errno;
    const unsigned char number = static_cast<unsigned char>(signal);
    // A full pipe already holds a signal the main loop has still to read.
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &number, 1);
    errno = savedErrno;
}

void setHandler(int signal, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

} // namespace

TerminationSignals::TerminationSignals(std::function<void(int)> onSignal, QObject *parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    // Both ends are non-blocking: the handler must not hang on a full pipe, and the read loop must
    // end on an empty one.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        Log(QStringLiteral("Termination signals keep their default handling: no pipe"));
        return;
    }
    m_notifier = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readSignals);
    for (const int signal : handledSignals)
        setHandler(signal, writeSignal);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The handlers go before the pipe closes; otherwise a late signal could write to a closed or
    // reused descriptor.
    for (const int signal : handledSignals)
        setHandler(signal, SIG_DFL);
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::readSignals()
{
    unsigned char number = 0;
    // Several signals may be waiting at one notification.
    while (::read(signalPipe[0], &number, 1) == 1) {
        if (m_onSignal)
            m_onSignal(number);
    }
}
