// The parameters of a social-network request as the wrappers read them: any bytes in the
// params buffer, read in the orders of the request types that carry parameters.
#include "social/front/SNSParams.h"
#include "social/front/SNSRequest.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SNSRequest request;
    request.params.Write(data, static_cast<uint32_t>(size));
    // A friends request, then a message: string, list, string and flag.
    readParamCount(&request);
    readParamTag(&request);
    readParamInt(&request);
    readParamTag(&request);
    readParamStringList(&request);
    readParamCount(&request);
    readParamTag(&request);
    readParamString(&request);
    readParamTag(&request);
    readParamStringList(&request);
    readParamTag(&request);
    readParamString(&request);
    readParamTag(&request);
    readParamBool(&request);
    // Copies and seeks anywhere stay inside the block.
    SNSRequest copy = request;
    copy.params.Seek(SNSBuffer::FromLength, static_cast<int32_t>(size % 97));
    copy.params.Write(data, static_cast<uint32_t>(size));
    copy.params.Seek(SNSBuffer::FromStart, 0);
    readParamStringList(&copy);
    EndFuzzInput();
    return 0;
}
