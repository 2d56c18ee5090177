/*
 * Casts the loaded module to its interface, nullptr if it does not fit.
 */
#include "core/MediaModule.h"

#include "core/ProgramModules.h"

IMediaModule *mediaModule()
{
    return qobject_cast<IMediaModule *>(programModule(QStringLiteral("orvix_media")));
}
