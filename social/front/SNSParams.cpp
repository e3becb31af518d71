/*
 * Encodes and decodes request parameters one after another at the buffer's current position. The
 * value readers do not look at the tag: a caller takes the count, then for each parameter the tag
 * and the matching value, in the order they were written.
 */
#include "social/front/SNSParams.h"

#include "social/front/SNSRequest.h"

namespace {
void WriteInt(SNSRequest* request, int32_t v) {
    // The four bytes go in as they lie in memory, in the machine's own byte order.
    request->params.Write(&v, sizeof v);
}

int32_t ReadInt(SNSRequest* request) {
    // Starting from 0 gives a defined result when the read delivers nothing.
    int32_t v = 0;
    request->params.Read(&v, sizeof v);
    return v;
}
} // namespace

void writeParamCount(SNSRequest* request, int32_t n) {
    WriteInt(request, n);
}

void writeParamString(SNSRequest* request, const std::string& s) {
    WriteInt(request, SNS_PARAM_STRING);
    request->params.WriteString(s);
}

void writeParamStringList(SNSRequest* request, const std::list<std::string>& list) {
    WriteInt(request, SNS_PARAM_STRING_LIST);
    // The list {"ab", "c"} is written as tag 2, count 2 and two strings; an empty list is tag 2
    // and count 0.
    WriteInt(request, static_cast<int32_t>(list.size()));
    for (const std::string& entry : list) request->params.WriteString(entry);
}

void writeParamInt(SNSRequest* request, int32_t v) {
    WriteInt(request, SNS_PARAM_INT);
    WriteInt(request, v);
}

void writeParamBool(SNSRequest* request, bool b) {
    WriteInt(request, SNS_PARAM_BOOL);
    const uint8_t byte = b ? 1 : 0;
    request->params.Write(&byte, sizeof byte);
}

int32_t readParamCount(SNSRequest* request) {
    request->params.Seek(SNSBuffer::FromStart, 0);
    return ReadInt(request);
}

int32_t readParamTag(SNSRequest* request) {
    return ReadInt(request);
}

int32_t readParamInt(SNSRequest* request) {
    return ReadInt(request);
}

bool readParamBool(SNSRequest* request) {
    uint8_t byte = 0;
    request->params.Read(&byte, sizeof byte);
    return byte != 0;
}

std::string readParamString(SNSRequest* request) {
    std::string s;
    request->params.ReadString(s);
    return s;
}

std::list<std::string> readParamStringList(SNSRequest* request) {
    std::list<std::string> list;
    const int32_t count = ReadInt(request);
    // Each entry takes at least its 2-byte count: a count beyond what the block can hold is
    // cut to that, so hostile bytes cannot make the reader loop for long.
    const uint32_t room = request->params.GetCapacity() - request->params.GetPosition();
    // The unsigned subtraction wraps when the position is past the capacity, so that case gives 0.
    // With capacity 64 and position 44, room is 20 and at most 10 entries are read, even for a
    // count of 1000.
    const int64_t most =
        request->params.GetPosition() < request->params.GetCapacity() ? room / 2 : 0;
    // A negative count reads nothing.
    for (int64_t i = 0; i < count && i < most; ++i) list.push_back(readParamString(request));
    return list;
}
