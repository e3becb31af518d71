#pragma once
// One request to a social network: what was asked (network, type, encoded parameters), where it
// stands (status) and the answer, in the field of its result kind. The front's queue owns it.
#include "social/front/SNSBuffer.h"
#include "social/front/SNSTypes.h"

#include <list>
#include <map>
#include <string>

class SNSWrapperBase;
struct SNSRequest;

// The wrapper operation that serves a request; null for requests created failed, which are
// never dispatched.
using SNSHandler = void (SNSWrapperBase::*)(SNSRequest*);

struct SNSUserData {
    std::map<std::string, std::string> fields;
    SNSGrowableBuffer picture;
};

struct SNSLeaderboardRow {
    int32_t position = 0;
    std::string name;
    std::string displayName;
    int32_t score = 0;
    std::string country;
};

struct SNSRequest {
    int32_t status = SNS_STATUS_PENDING;
    int32_t type = SNS_REQUEST_TYPE_NONE;
    int32_t resultKind = SNS_RESULT_NONE;
    int32_t network = CLIENT_SNS_NONE;
    SNSHandler handler = nullptr;
    SNSGrowableBuffer params;
    bool boolResult = false;
    std::string stringResult;
    std::list<std::string> stringListResult;
    std::map<std::string, std::string> namesResult;
    std::map<std::string, SNSUserData> userDataResult;
    std::list<SNSLeaderboardRow> leaderboardResult;
    SNSGrowableBuffer bytesResult;
    int32_t intResult = 0;

    bool IsFinished() const { return status == SNS_STATUS_DONE || status == SNS_STATUS_FAILED; }
    bool Is(int32_t requestNetwork, int32_t requestType) const {
        return network == requestNetwork && type == requestType;
    }
    // Failed with the message: status failed, result kind string, the message as the result.
    void Fail(const std::string& message);
    // Done, the status written last.
    void Complete() { status = SNS_STATUS_DONE; }
};

// The result kind a request of the type answers with (string for types without an entry point).
int32_t SNSResultKindOf(int32_t type);
