/*
 * Keeps the two settings in plain file-level variables without a lock, starting from the header's
 * defaults.
 */
#include "social/front/SNSSettings.h"

namespace {
std::string facebookAppId = DefaultFacebookAppId;
uint64_t requestTimeoutMs = DefaultSNSRequestTimeoutMs;
} // namespace

std::string GetBuiltInFacebookAppId() {
    return facebookAppId;
}

void SetBuiltInFacebookAppId(const char* id) {
    // Only null selects the default; other text is stored unchecked.
    facebookAppId = id ? id : DefaultFacebookAppId;
}

uint64_t GetSNSRequestTimeoutMs() {
    return requestTimeoutMs;
}

void SetSNSRequestTimeoutMs(uint64_t ms) {
    requestTimeoutMs = ms ? ms : DefaultSNSRequestTimeoutMs;
}
