#pragma once

#include "core/TlsModule.h"

struct ssl_ctx_st;
struct ssl_st;
struct x509_store_ctx_st;

// A TLS 1.2 client session of OpenSSL over a connected socket.
class OpenSslChannel : public ITlsChannel
{
public:
    static std::unique_ptr<ITlsChannel> open(int socket, const TlsOptions &options, QString &error);
    ~OpenSslChannel() override;

    Step handshake() override;
    Step read(char *dest, size_t size, size_t &got) override;
    Step write(const char *from, size_t size, size_t &sent) override;
    qsizetype pending() const override;
    PeerCertificate peerCertificate() const override { return m_peer; }
    QString errorText() const override { return m_errorText; }

private:
    explicit OpenSslChannel(const TlsOptions &options);
    bool configure(int socket, QString &error);
    bool configureVerification(QString &error);
    // WantRead or WantWrite where an OpenSSL call waits for the socket, else Failed.
    static Step waitingFor(int reason);
    // What the result of an OpenSSL read or write means.
    Step stepAfter(int result);
    Step failed(Step step, const QString &text);

    const TlsOptions &m_options;
    ssl_ctx_st *m_context = nullptr;
    ssl_st *m_ssl = nullptr;
    PeerCertificate m_peer;
    bool m_peerAccepted = false;
    QString m_errorText;

    friend int openSslChannelVerify(int, x509_store_ctx_st *);
};
