/*
 * Unlinks a request from its twin and its asker, and batch members from theirs.
 */
#include "core/TorvixRequest.h"

TorvixRequest::~TorvixRequest()
{
    // A twin since paired with another request keeps that link.
    if (relatedRequest && relatedRequest->relatedRequest == this)
        relatedRequest->relatedRequest = nullptr;
}

void forgetMembersOf(std::vector<BatchedRead> &members, const QObject *target)
{
    for (BatchedRead &member : members) {
        if (!target || member.reply.asker() == target)
            member.reply = {};
    }
}

void TorvixRequest::forgetAsker()
{
    sender = nullptr;
    doReturn = false;
    valueReply = {};
}
