// The game version the QVLive library asks the configuration for: "GameVer" of "oconf.bar".
#include "social/networks/CQVLive.h"

#include "online/platform/ZnFileTable.h"
#include "platform/AndroidLog.h"

#include <string>

namespace {
const char* LogTag = "KESTRIN";
constexpr const char* FileName = "oconf.bar";
constexpr const char* VersionKey = "GameVer";
constexpr const char* DefaultVersion = "1.0.1";
// Both limits cut the raw text before its leading spaces are dropped, so those spaces use up the
// allowance: a key behind 25 spaces keeps 6 of its own characters, "GameVe", and no longer
// matches.
constexpr size_t MaxKeyLength = 31;
constexpr size_t MaxValueLength = 255;

// Strips spaces only, so a tab stays; a text made of nothing but spaces becomes empty.
std::string DropLeadingSpaces(const std::string& text) {
    size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start);
}
} // namespace

std::string CQVLive::LoadGameVersion() {
    std::string version = DefaultVersion;
    int file = ZN_API_FILE_OPEN(FileName, "rb");
    if (file == ZnNoFile) {
        __android_log_print(ANDROID_LOG_DEBUG, LogTag,
                            "[QVLiveQVSocialLib] load config - %s not found \n", FileName);
        return version;
    }
    int length = ZN_API_FILE_GET_LENGTH(file);
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    int read = length > 0 ? ZN_API_FILE_READ(text.data(), 1, length, file) : 0;
    // A short read trims the buffer to the bytes that arrived, and a failed one empties it, which
    // leaves the default version standing.
    text.resize(read > 0 ? static_cast<size_t>(read) : 0);
    ZN_API_FILE_CLOSE(file);

    // Lines up to the first one without any character; a lone carriage return still counts.
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        if (line.empty()) break;
        if (line.back() == '\r') line.pop_back();
        size_t colon = line.find(':');
        if (colon != std::string::npos) {
            std::string key = DropLeadingSpaces(line.substr(0, colon).substr(0, MaxKeyLength));
            std::string value = DropLeadingSpaces(line.substr(colon + 1).substr(0, MaxValueLength));
            // The scan goes on after a match, so the last matching line wins. "GameVer: 1.2:b"
            // gives "1.2:b", as the split is at the first colon, while "GameVer:" gives an empty
            // version, not the default.
            if (key == VersionKey) version = value;
        }
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return version;
}
