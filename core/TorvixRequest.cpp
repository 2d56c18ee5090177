#include "core/TorvixRequest.h"

TorvixRequest::~TorvixRequest()
{
    if (relatedRequest && relatedRequest->relatedRequest == this)
        relatedRequest->relatedRequest = nullptr;
}
