/*
 * Answers the two folder paths from overrides under one mutex, falling back to the environment and
 * then to the built-in path on each call.
 */
#include "platform/HostFolders.h"

#include <cstdlib>
#include <mutex>

namespace {
std::mutex lock;
std::string dataOverride;
std::string sdOverride;

// Takes no lock itself: callers hold it, as set refers to the shared override. A variable set to
// empty text counts as unset.
std::string Resolve(const std::string& set, const char* variable, const char* fallback) {
    if (!set.empty()) return set;
    const char* env = getenv(variable);
    return env && *env ? env : fallback;
}
} // namespace

std::string HostDataFolder() {
    std::lock_guard<std::mutex> hold(lock);
    return Resolve(dataOverride, "TARNWICK_DATA_FOLDER", DefaultDataFolder);
}

std::string HostSdGameFolder() {
    std::lock_guard<std::mutex> hold(lock);
    return Resolve(sdOverride, "TARNWICK_SD_GAME_FOLDER", DefaultSdGameFolder);
}

void SetHostDataFolder(const char* path) {
    std::lock_guard<std::mutex> hold(lock);
    dataOverride = path ? path : "";
}

void SetHostSdGameFolder(const char* path) {
    std::lock_guard<std::mutex> hold(lock);
    sdOverride = path ? path : "";
}
