#include "platform/ApplicationPath.h"

#include <mutex>

namespace {

std::mutex lock;
std::string path;

} // namespace

std::string GetApplicationPath() {
    std::lock_guard<std::mutex> hold(lock);
    return path;
}

void SetApplicationPath(const std::string& folder) {
    std::lock_guard<std::mutex> hold(lock);
    path = folder;
    if (!path.empty() && path.back() != '/') path += '/';
}

std::string MakeApplicationFilePath(const char* name) {
    return GetApplicationPath() + (name ? name : "");
}
