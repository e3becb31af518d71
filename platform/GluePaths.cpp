/*
 * Builds the host's file paths and sets the process's working directory. InitPaths records the
 * application path, then enters it; the path makers join a name to a folder, which must be set
 * first when they use the application path.
 */
#include "platform/GluePaths.h"

#include "platform/AndroidLog.h"
#include "platform/ApplicationPath.h"
#include "platform/HostFolders.h"

#include <unistd.h>

namespace {
const char* kTag = "GAME";
constexpr size_t MaxPath = 511;

std::string Join(const std::string& folder, const char* name) {
    std::string path = folder + "/" + (name ? name : "");
    // Exactly 511 characters pass and 512 are refused; the empty result is the caller's only sign
    // of it.
    if (path.size() > MaxPath) {
        __android_log_print(ANDROID_LOG_ERROR, kTag,
                            "GLUE: path of %zu characters refused: %.64s...", path.size(),
                            path.c_str());
        return {};
    }
    return path;
}
} // namespace

bool InitPaths(const std::string& sdFolder) {
    const std::string path = sdFolder + "/";
    if (path.size() > MaxPath) {
        __android_log_print(ANDROID_LOG_ERROR, kTag,
                            "GLUE: initPath - SD folder of %zu characters refused",
                            sdFolder.size());
        return false;
    }
    // Stored before chdir, so the application path stays set even when entering the folder fails
    // and false comes back.
    SetApplicationPath(path);
    const bool entered = chdir(path.c_str()) == 0;
    if (!entered)
        __android_log_print(ANDROID_LOG_ERROR, kTag, "GLUE: initPath - cannot enter %s",
                            path.c_str());
    __android_log_print(ANDROID_LOG_INFO, kTag, "GLUE: initPath - appPath: %s, sdPath: %s",
                        path.c_str(), HostSdGameFolder().c_str());
    return entered;
}

std::string GlueDataFolder() {
    return HostDataFolder();
}

std::string MakeSdCardPath(const char* name) {
    return Join(HostSdGameFolder(), name);
}

std::string MakeDataPath(const char* name, bool useSd) {
    return Join(useSd ? HostSdGameFolder() : GetApplicationPath(), name);
}
