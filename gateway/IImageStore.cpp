/*
 * Keeps one plain pointer to the image store, replaced by setImageStore and never deleted here.
 */
#include "gateway/IImageStore.h"

namespace {

IImageStore *current = nullptr;

} // namespace

IImageStore *ImageStore()
{
    return current;
}

void setImageStore(IImageStore *store)
{
    current = store;
}
