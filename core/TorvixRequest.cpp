#include "core/TorvixRequest.h"

TorvixRequest::~TorvixRequest()
{
    if (relatedRequest) {
        if (relatedRequest->relatedRequest == this)
            relatedRequest->relatedRequest = nullptr;
        relatedRequest = nullptr;
    }
    if (removeAllRequestsHook)
        removeAllRequestsHook(this);
    // Last member first; each member's own destructor clears the links to it.
    while (!subrequests.empty()) {
        std::unique_ptr<TorvixRequest> member = std::move(subrequests.back());
        subrequests.pop_back();
    }
}
