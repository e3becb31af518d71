/*
 * Refuses a message after reading its string, list, string and flag in that order, because the
 * flag at the end picks which refusal is reported.
 */
#include "social/networks/Network8SNSWrapper.h"

#include "social/front/SNSParams.h"

void Network8SNSWrapper::sendMessage(SNSRequest* request) {
    readParamCount(request);
    readParamTag(request);
    readParamString(request);
    readParamTag(request);
    readParamStringList(request);
    readParamTag(request);
    readParamString(request);
    readParamTag(request);
    if (readParamBool(request))
        reportIsHtmlNotSupported(request);
    else
        reportRequestNotSupported(request);
}
