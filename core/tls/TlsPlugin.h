/*
 * Joins ITlsModule to Qt's plugin system, so that the program can open channels and derive keys
 * through the interface alone.
 */
#pragma once

#include "core/TlsModule.h"

#include <QObject>

// The TLS module's entry, loaded by tlsModule().
class TlsPlugin : public QObject, public ITlsModule
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID ITlsModule_iid)
    Q_INTERFACES(ITlsModule)
public:
    std::unique_ptr<ITlsChannel> openChannel(int socket, const TlsOptions &options,
                                             QString &error) override;
    // An empty array means that the derivation failed.
    QByteArray pbkdf2Sha256(const QByteArray &secret, const QByteArray &salt, int rounds,
                            int length) override;
};
