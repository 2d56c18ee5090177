/*
 * Holds the process-wide controller pointer without owning it; setKanzo replaces it.
 */
#include "model/IKanzo.h"

namespace {

IKanzo *current = nullptr;

} // namespace

IKanzo *Kanzo()
{
    return current;
}

void setKanzo(IKanzo *kanzo)
{
    current = kanzo;
}
