#include "core/Localisation.h"

QString Translate(const QString &english)
{
    return english;
}
