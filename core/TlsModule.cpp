/*
 * Finds the TLS module by name; the cast also gives nullptr for a plugin that does not implement
 * ITlsModule.
 */
#include "core/TlsModule.h"

#include "core/ProgramModules.h"

namespace {

const QString moduleName = QStringLiteral("orvix_tls");

} // namespace

ITlsModule *tlsModule()
{
    return qobject_cast<ITlsModule *>(programModule(moduleName));
}

QString tlsModuleMissingText()
{
    return QStringLiteral("TLS is not available: the module ") + moduleName +
           QStringLiteral(" cannot be loaded");
}
