#pragma once
// The tagged encoding of a request's parameters in its params buffer: a 32-bit count, then per
// parameter a 32-bit tag and the value. Readers rewind with readParamCount and then read in the
// fixed order of the request type; bytes past the parameters read as zeros.
#include <cstdint>
#include <list>
#include <string>

struct SNSRequest;

enum SNSParamTag : int32_t {
    SNS_PARAM_STRING = 1,
    SNS_PARAM_STRING_LIST = 2,
    SNS_PARAM_INT = 3,
    SNS_PARAM_BOOL = 4,
};

void writeParamCount(SNSRequest* request, int32_t n);
void writeParamString(SNSRequest* request, const std::string& s);
void writeParamStringList(SNSRequest* request, const std::list<std::string>& list);
void writeParamInt(SNSRequest* request, int32_t v);
void writeParamBool(SNSRequest* request, bool b);

int32_t readParamCount(SNSRequest* request);
int32_t readParamTag(SNSRequest* request);
int32_t readParamInt(SNSRequest* request);
bool readParamBool(SNSRequest* request);
std::string readParamString(SNSRequest* request);
std::list<std::string> readParamStringList(SNSRequest* request);
