#include "core/TorvixRequest.h"

TorvixRequest::~TorvixRequest()
{
    if (relatedRequest && relatedRequest->relatedRequest == this)
        relatedRequest->relatedRequest = nullptr;
}

void TorvixRequest::forgetAsker()
{
    sender = nullptr;
    doReturn = false;
    valueReply = {};
}
