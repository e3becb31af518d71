/*
 * Keeps two process-wide id texts behind one mutex; the getters return copies made under it, so a
 * caller's text is unaffected by a later setter.
 */
#include "online/GameIdSettings.h"

#include "engine/core/IntegerText.h"

#include <mutex>

namespace {

std::mutex lock;
std::string configured = DefaultGameId;
std::string second = DefaultSecondGameId;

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
    // Holds no lock itself, because GetConfiguredGameId takes the non-recursive mutex. "1851"
    // gives 1851.
    return ParseInt32(GetConfiguredGameId().c_str()).value_or(0);
}

void SetConfiguredGameId(const char* id) {
    std::lock_guard<std::mutex> hold(lock);
    configured = id ? id : DefaultGameId;
}

void SetSecondGameId(const char* id) {
    std::lock_guard<std::mutex> hold(lock);
    second = id ? id : DefaultSecondGameId;
}
