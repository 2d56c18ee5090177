#pragma once

#include <QByteArray>
#include <QString>
#include <atomic>
#include <optional>

class SecureTransport;

// The handshake that asks the relay service to join a plain TCP connection to
// a gateway, before TLS starts end to end with the gateway. Shared by the
// gateway socket and the HTTP and MJPEG clients.

inline constexpr int RelayBlockSize = 244;
inline constexpr int RelayTargetMaxLength = 100;
inline constexpr int RelayMaxWaits = 30;
// The gateway socket's target: port 2199 on the gateway itself.
inline const char *const RelayGatewayTarget = "127.0.0.1 2199";

// The 244-byte block: hash bytes 1-16, device number (32-bit LE), hash bytes
// 17-32, client id (64-bit LE), the target as hex digits of its character
// codes, then "0" to the end. Nothing when the hash is not 64 hexadecimal
// digits or the target is longer than 100 characters or not Latin-1.
std::optional<QByteArray> relayHandshakeBlock(const QString &hashHex, qint32 deviceNumber,
                                              qint64 clientId, const QString &target);

// The plain connection the handshake runs on.
class RelayChannel
{
public:
    virtual ~RelayChannel() = default;
    virtual bool write(const QByteArray &bytes) = 0;
    // Exactly count bytes, or nothing when the connection failed.
    virtual std::optional<QByteArray> readExactly(int count) = 0;
    // The caller is being stopped: give up without a code.
    virtual bool stopped() const = 0;
    virtual void pause(int ms) = 0;
};

// The channel on a transport's plain connection; stopped when stop is set or
// the transport was closed.
class TransportRelayChannel : public RelayChannel
{
public:
    TransportRelayChannel(SecureTransport &transport, const std::atomic<bool> &stop, int timeoutMs);
    bool write(const QByteArray &bytes) override;
    std::optional<QByteArray> readExactly(int count) override;
    bool stopped() const override;
    void pause(int ms) override;

private:
    SecureTransport &m_transport;
    const std::atomic<bool> &m_stop;
    int m_timeoutMs;
};

// How the relay's answers are read: the gateway socket always reads two
// characters; the HTTP and camera clients read one and, unless it is "#" (a
// refusal), a second.
enum class RelayTokens { TwoCharacters, HashOrTwo };
inline constexpr int RelayHashRefusal = -5;

// Runs the handshake. Returns 0 when the relay said "OK", when it said "WA"
// thirty times (TwoCharacters only: HashOrTwo clients may speak plain HTTP,
// which must not reach the relay itself), or when the caller was stopped (the
// connect goes on or is abandoned by the caller); the three-digit code after
// "EC" (-2 for "000"); RelayHashRefusal for "#" (HashOrTwo only); or -2 for any
// other answer or a failed exchange, with the reason in errorMessage.
int runRelayHandshake(RelayChannel &channel, const QByteArray &block, QString *errorMessage,
                      RelayTokens tokens = RelayTokens::TwoCharacters);
