#include "online/GameIdSettings.h"

#include <cstdlib>
#include <mutex>

namespace {

std::mutex lock;
std::string configured = kDefaultGameId;
std::string second = kDefaultSecondGameId;

} // namespace

std::string GetConfiguredGameId() {
    std::lock_guard<std::mutex> hold(lock);
    return configured;
}

std::string GetSecondGameId() {
    std::lock_guard<std::mutex> hold(lock);
    return second;
}

int32_t GetConfiguredGameIdNumber() {
    return static_cast<int32_t>(atoi(GetConfiguredGameId().c_str()));
}

void SetConfiguredGameId(const char* id) {
    std::lock_guard<std::mutex> hold(lock);
    configured = id ? id : kDefaultGameId;
}

void SetSecondGameId(const char* id) {
    std::lock_guard<std::mutex> hold(lock);
    second = id ? id : kDefaultSecondGameId;
}
