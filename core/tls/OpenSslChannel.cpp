/*
 * Runs the client side of a TLS 1.2 connection over a given socket. open builds the channel and
 * sets how the peer is checked; handshake is then repeated until it is Done, and reads and writes
 * follow. Their Step tells how to go on: WantRead and WantWrite mean wait for the socket and call
 * again. In Pinned mode openSslChannelVerify has the caller's acceptPeer judge the peer
 * certificate during the handshake; otherwise OpenSSL checks the chain and the host name or
 * address.
 */
#include "core/tls/OpenSslChannel.h"

#include <QStringList>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

namespace {

// Empties the thread's error queue into one text, so no entry stays behind for a later call to
// find.
QString opensslErrors()
{
    QStringList texts;
    while (const unsigned long code = ERR_get_error()) {
        char text[256];
        ERR_error_string_n(code, text, sizeof text);
        texts << QString::fromLatin1(text);
    }
    return texts.isEmpty() ? QStringLiteral("TLS error") : texts.join(QStringLiteral("; "));
}

PeerCertificate describeCertificate(X509 *certificate)
{
    PeerCertificate peer;
    if (!certificate)
        return peer;
    // The first call only measures; the second writes and moves its pointer past the end, hence
    // the separate out.
    const int length = i2d_X509(certificate, nullptr);
    if (length > 0) {
        peer.der.resize(length);
        auto *out = reinterpret_cast<unsigned char *>(peer.der.data());
        i2d_X509(certificate, &out);
    }
    peer.fingerprint = certificateFingerprint(peer.der);
    char subject[512];
    X509_NAME_oneline(X509_get_subject_name(certificate), subject, sizeof subject);
    peer.subject = QString::fromUtf8(subject);
    return peer;
}

} // namespace

// Pinned mode: the chain is not judged, only the peer certificate, by the caller.
int openSslChannelVerify(int, X509_STORE_CTX *store)
{
    // Depth 0 is the peer's own certificate; the issuers above it pass.
    if (X509_STORE_CTX_get_error_depth(store) > 0)
        return 1;
    auto *ssl =
        static_cast<SSL *>(X509_STORE_CTX_get_ex_data(store, SSL_get_ex_data_X509_STORE_CTX_idx()));
    auto *channel = static_cast<OpenSslChannel *>(SSL_get_app_data(ssl));
    if (!channel)
        return 0;
    // OpenSSL may ask several times about the same certificate; ask the caller once.
    if (channel->m_peer.der.isEmpty()) {
        channel->m_peer = describeCertificate(X509_STORE_CTX_get_current_cert(store));
        const auto &accept = channel->m_options.acceptPeer;
        channel->m_peerAccepted = accept && accept(channel->m_peer);
    }
    // handshake finds this error through SSL_get_verify_result and reports CertificateRejected.
    if (!channel->m_peerAccepted)
        X509_STORE_CTX_set_error(store, X509_V_ERR_APPLICATION_VERIFICATION);
    return channel->m_peerAccepted ? 1 : 0;
}

OpenSslChannel::OpenSslChannel(const TlsOptions &options)
    : m_options(options)
{}

OpenSslChannel::~OpenSslChannel()
{
    // SSL_set_fd leaves the socket with the caller: freeing m_ssl does not close it. Either
    // pointer may be null after a failed configure.
    if (m_ssl)
        SSL_free(m_ssl);
    if (m_context)
        SSL_CTX_free(m_context);
}

std::unique_ptr<ITlsChannel> OpenSslChannel::open(int socket, const TlsOptions &options,
                                                  QString &error)
{
    std::unique_ptr<OpenSslChannel> channel(new OpenSslChannel(options));
    if (!channel->configure(socket, error))
        return nullptr;
    return channel;
}

bool OpenSslChannel::configure(int socket, QString &error)
{
    ERR_clear_error();
    m_context = SSL_CTX_new(TLS_client_method());
    m_ssl = m_context ? SSL_new(m_context) : nullptr;
    if (!m_ssl) {
        error = opensslErrors();
        return false;
    }
    SSL_set_min_proto_version(m_ssl, TLS1_2_VERSION);
    SSL_set_max_proto_version(m_ssl, TLS1_2_VERSION);
    // A write may end after part of the data: of 40000 bytes the first call may send one record of
    // 16384, and sent says so. A retry after WantWrite may pass the same bytes from another
    // address.
    SSL_set_mode(m_ssl, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    SSL_set_fd(m_ssl, socket);
    // openSslChannelVerify gets back to this channel through this pointer.
    SSL_set_app_data(m_ssl, this);
    return configureVerification(error);
}

bool OpenSslChannel::configureVerification(QString &error)
{
    const auto failed = [&error](const QString &text) {
        error = text;
        return false;
    };
    const HostCheck host = hostCheckFor(m_options.hostName);
    if (m_options.mode == TlsOptions::Mode::Pinned) {
        SSL_set_verify(m_ssl, SSL_VERIFY_PEER, openSslChannelVerify);
        // The name lets a server with several certificates choose the right one; SNI does not
        // carry IP addresses.
        if (host.kind == HostCheck::Kind::Dns && !host.value.isEmpty())
            SSL_set_tlsext_host_name(m_ssl, host.value.toLatin1().constData());
        return true;
    }
    if (host.value.isEmpty())
        return failed(QStringLiteral("No host name to check"));
    if (SSL_CTX_set_default_verify_paths(m_context) != 1)
        return failed(opensslErrors());
    // The CA file adds to the default authorities loaded above, it does not replace them.
    if (!m_options.caFile.isEmpty() &&
        SSL_CTX_load_verify_locations(m_context, m_options.caFile.toLocal8Bit().constData(),
                                      nullptr) != 1)
        return failed(QStringLiteral("Cannot read CA file ") + m_options.caFile);
    SSL_set_verify(m_ssl, SSL_VERIFY_PEER, nullptr);
    const QByteArray name = host.value.toLatin1();
    if (host.kind == HostCheck::Kind::IpAddress)
        return X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(m_ssl), name.constData()) == 1 ||
               failed(opensslErrors());
    SSL_set_tlsext_host_name(m_ssl, name.constData());
    // Makes the name part of the verification; a valid chain alone does not tell which host it
    // belongs to.
    return SSL_set1_host(m_ssl, name.constData()) == 1 || failed(opensslErrors());
}

ITlsChannel::Step OpenSslChannel::failed(Step step, const QString &text)
{
    m_errorText = text;
    return step;
}

ITlsChannel::Step OpenSslChannel::waitingFor(int reason)
{
    return reason == SSL_ERROR_WANT_READ    ? Step::WantRead
           : reason == SSL_ERROR_WANT_WRITE ? Step::WantWrite
                                            : Step::Failed;
}

// SSL_get_error also looks at the thread's error queue, so read and write clear it before their
// SSL call; an old entry could turn WantRead into Failed.
ITlsChannel::Step OpenSslChannel::stepAfter(int result)
{
    if (result == 1)
        return Step::Done;
    const int reason = SSL_get_error(m_ssl, result);
    if (const Step waiting = waitingFor(reason); waiting != Step::Failed)
        return waiting;
    // Many servers close without a TLS close alert; for us that is the end of data too.
    if (reason == SSL_ERROR_ZERO_RETURN ||
        (reason == SSL_ERROR_SSL &&
         ERR_GET_REASON(ERR_peek_error()) == SSL_R_UNEXPECTED_EOF_WHILE_READING))
        return failed(Step::PeerClosed, QStringLiteral("Connection closed by the peer"));
    return failed(Step::Failed, opensslErrors());
}

ITlsChannel::Step OpenSslChannel::handshake()
{
    ERR_clear_error();
    const int result = SSL_connect(m_ssl);
    if (result != 1) {
        if (const Step waiting = waitingFor(SSL_get_error(m_ssl, result)); waiting != Step::Failed)
            return waiting;
        const long verdict = SSL_get_verify_result(m_ssl);
        if (verdict != X509_V_OK)
            return failed(Step::CertificateRejected,
                          QString::fromLatin1(X509_verify_cert_error_string(verdict)));
        return failed(Step::Failed, opensslErrors());
    }
    // In Pinned mode the verify callback has already filled m_peer. The get1 call takes a
    // reference, which X509_free gives back.
    if (m_options.mode == TlsOptions::Mode::SystemCas) {
        X509 *certificate = SSL_get1_peer_certificate(m_ssl);
        m_peer = describeCertificate(certificate);
        X509_free(certificate);
    }
    return Step::Done;
}

ITlsChannel::Step OpenSslChannel::read(char *dest, size_t size, size_t &got)
{
    ERR_clear_error();
    return stepAfter(SSL_read_ex(m_ssl, dest, size, &got));
}

ITlsChannel::Step OpenSslChannel::write(const char *from, size_t size, size_t &sent)
{
    ERR_clear_error();
    return stepAfter(SSL_write_ex(m_ssl, from, size, &sent));
}

// Counts bytes already decrypted inside OpenSSL. The socket does not become readable for them, so
// ask here before waiting on it.
qsizetype OpenSslChannel::pending() const
{
    return SSL_pending(m_ssl);
}
