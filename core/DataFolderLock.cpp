#include "core/DataFolderLock.h"

#include "core/OrvixLog.h"
#include "core/ProgramClock.h"

#include <QFile>
#include <QSocketNotifier>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString lockFileName = QStringLiteral("orvix.lock");
// What the running program answers a knock with, once its window came to the front.
constexpr char frontAnswer = '!';

struct SocketAddress
{
    sockaddr_un address{};
    socklen_t length = 0;
};

// The folder's socket: named after its device and inode, so that every path to the folder
// names the same socket, in the abstract namespace (no file, gone with the process).
std::optional<SocketAddress> socketAddress(const QString &folder)
{
    struct stat info = {};
    if (stat(QFile::encodeName(folder).constData(), &info) != 0)
        return std::nullopt;
    const QByteArray name = "orvix." + QByteArray::number(quint64(info.st_dev), 16) + '.' +
                            QByteArray::number(quint64(info.st_ino), 16);
    SocketAddress socket;
    socket.address.sun_family = AF_UNIX;
    std::memcpy(socket.address.sun_path + 1, name.constData(), std::size_t(name.size()));
    socket.length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + std::size_t(name.size()));
    return socket;
}

// Anyone on the machine can use an abstract socket's name: only a program of our own user is
// answered or believed.
bool peerIsOurUser(int socket)
{
    ucred peer = {};
    socklen_t length = sizeof peer;
    return getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && peer.uid == getuid();
}

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace

DataFolderLock::DataFolderLock(const QString &folder)
    : m_folder(folder)
{
    // Read-only is enough for the lock, and opening an existing file changes nothing in it.
    m_lockFile = open(QFile::encodeName(folder + lockFileName).constData(),
                      O_RDONLY | O_CREAT | O_CLOEXEC, 0600);
    if (m_lockFile < 0)
        return;
    if (flock(m_lockFile, LOCK_EX | LOCK_NB) == 0) {
        m_state = State::Taken;
        return;
    }
    if (errno == EWOULDBLOCK)
        m_state = State::HeldElsewhere;
    close(m_lockFile);
    m_lockFile = -1;
}

DataFolderLock::~DataFolderLock()
{
    if (m_socket >= 0)
        close(m_socket);
    if (m_lockFile >= 0)
        close(m_lockFile);
}

bool DataFolderLock::listen(std::function<void()> onKnock)
{
    const std::optional<SocketAddress> address = socketAddress(m_folder);
    if (m_state != State::Taken || !address)
        return false;
    m_socket = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (m_socket < 0 ||
        bind(m_socket, reinterpret_cast<const sockaddr *>(&address->address), address->length) !=
            0 ||
        ::listen(m_socket, 8) != 0) {
        Log(QStringLiteral("Another start of orvix cannot reach this one: ") + systemError());
        if (m_socket >= 0)
            close(m_socket);
        m_socket = -1;
        return false;
    }
    m_onKnock = std::move(onKnock);
    m_knocks = new QSocketNotifier(qintptr(m_socket), QSocketNotifier::Read, this);
    connect(m_knocks, &QSocketNotifier::activated, this, &DataFolderLock::answerKnocks);
    return true;
}

void DataFolderLock::answerKnocks()
{
    for (;;) {
        const int peer = accept4(m_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (peer < 0)
            return;
        if (peerIsOurUser(peer)) {
            if (m_onKnock)
                m_onKnock();
            (void)send(peer, &frontAnswer, 1, MSG_NOSIGNAL);
        }
        close(peer);
    }
}

bool DataFolderLock::knock(const QString &folder, int timeoutMs)
{
    const std::optional<SocketAddress> address = socketAddress(folder);
    if (!address)
        return false;
    const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0)
        return false;
    bool answered = false;
    if (::connect(socket, reinterpret_cast<const sockaddr *>(&address->address), address->length) ==
            0 &&
        peerIsOurUser(socket)) {
        // A wait on a socket, in real time.
        const qint64 endMs = realSteadyMs() + timeoutMs;
        pollfd waiting = {socket, POLLIN, 0};
        int ready = 0;
        do {
            ready = poll(&waiting, 1, int(qMax<qint64>(0, endMs - realSteadyMs())));
        } while (ready < 0 && errno == EINTR);
        char reply = 0;
        answered = ready > 0 && recv(socket, &reply, 1, 0) == 1 && reply == frontAnswer;
    }
    close(socket);
    return answered;
}
