/*
 * Keeps one blocking TLS connection to a gateway on the loopback address and polls it from a
 * detached thread. Control runs in a fixed order: connect, handshake, persistent start, then a
 * loop that sends a poll only once the gateway has signalled it is ready. Received bytes gather in
 * one buffer, which is searched for end markers and then cut. A failure on the connection ends the
 * whole process.
 */
#include "BarePoll.h"

#include <algorithm>
#include <arpa/inet.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// The literal is split because E is a hex digit: unsplit, the escape would run on into ENDRESULT.
const std::string endOfBlock = "\xc2\xa7"
                               "ENDRESULT\xc2\xa7";
const std::string ready = "NEXTCOMMAND";

[[noreturn]] void fail(const char *what)
{
    fprintf(stderr, "bare poll: %s\n", what);
    _exit(2);
}

long long nowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int connectTo(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(uint16_t(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (fd < 0 || connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        fail("no connection");
    return fd;
}

// TLS 1.2 to the gateway whose certificate is the one in certificateFile.
SSL *startTls(int fd, const std::string &certificateFile)
{
    SSL_CTX *context = SSL_CTX_new(TLS_client_method());
    SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION);
    SSL_CTX_set_max_proto_version(context, TLS1_2_VERSION);
    if (SSL_CTX_load_verify_locations(context, certificateFile.c_str(), nullptr) != 1)
        fail("no certificate");
    SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
    SSL *ssl = SSL_new(context);
    // The certificate must also name this IP address, and the check has to be set before the
    // handshake.
    X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(ssl), "127.0.0.1");
    SSL_set_fd(ssl, fd);
    if (SSL_connect(ssl) != 1)
        fail("TLS refused");
    return ssl;
}

void writeAll(SSL *ssl, const std::string &bytes)
{
    if (SSL_write(ssl, bytes.data(), int(bytes.size())) != int(bytes.size()))
        fail("write failed");
}

// The persistent start, as the gateway's transport frames a request.
std::string persistentStart()
{
    // The body is 43 bytes (12 + 12 + 6 + 11 + 2), the closing empty line included.
    const std::string body = "username=u\r\npassword=p\r\nsk=k\r\nversion=2\r\n\r\n";
    return "POST setPC\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nUser-Agent: ORvix/1.0\r\n\r\n" + body;
}

// Reads what has arrived; false when the connection ended.
bool readArrived(SSL *ssl, std::string &buffer)
{
    char chunk[16384];
    do {
        const int got = SSL_read(ssl, chunk, sizeof chunk);
        if (got <= 0)
            return false;
        // Bytes OpenSSL has already decrypted no longer make the socket readable, so the loop
        // drains them before the next wait.
        buffer.append(chunk, size_t(got));
    } while (SSL_pending(ssl) > 0);
    return true;
}

// Drops the blocks and ready signals the buffer holds; true when the gateway is ready.
bool takeBlocks(std::string &buffer)
{
    bool isReady = false;
    for (;;) {
        const size_t end = buffer.find(endOfBlock);
        const size_t signal = buffer.find(ready);
        if (end == std::string::npos && signal == std::string::npos)
            return isReady;
        // The earlier marker goes first, with everything before it. A marker that arrived only in
        // part, such as "NEXTCO", stays in the buffer until its rest comes.
        if (signal != std::string::npos && (end == std::string::npos || signal < end))
            buffer.erase(0, signal + ready.size());
        else
            buffer.erase(0, end + endOfBlock.size());
        isReady = true;
    }
}

void pollForever(int port, const std::string &certificateFile, int intervalMs)
{
    const int fd = connectTo(port);
    SSL *ssl = startTls(fd, certificateFile);
    writeAll(ssl, persistentStart());
    std::string buffer;
    bool isReady = false;
    long long nextPoll = nowMs();
    for (;;) {
        if (isReady && nowMs() >= nextPoll) {
            writeAll(ssl, "*\r\n");
            isReady = false;
            // Counted from this send, so a gateway that answers late gets one poll, not a burst to
            // catch up.
            nextPoll = nowMs() + intervalMs;
        }
        // Bytes, or the time of the next poll, end the wait.
        const long long wait = isReady ? std::max(0LL, nextPoll - nowMs()) : intervalMs;
        pollfd readable{fd, POLLIN, 0};
        if (SSL_pending(ssl) == 0 && poll(&readable, 1, int(wait)) <= 0)
            continue;
        if (!readArrived(ssl, buffer))
            fail("the gateway closed the connection");
        // A read that completes no marker must not cancel a readiness already seen.
        isReady = takeBlocks(buffer) || isReady;
    }
}

} // namespace

void startBarePoll(int port, const std::string &certificateFile, int intervalMs)
{
    // The thread holds its own copy of the path, so the caller's string may go.
    std::thread(pollForever, port, certificateFile, intervalMs).detach();
}
