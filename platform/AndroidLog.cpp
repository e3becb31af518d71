#include "platform/AndroidLog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>

namespace {

constexpr size_t CaptureLimit = 100000;

std::mutex& CaptureLock() {
    static std::mutex* lock = new std::mutex;
    return *lock;
}

std::deque<AndroidLogLine>& Capture() {
    static auto* lines = new std::deque<AndroidLogLine>;
    return *lines;
}

int ParseLevel(const char* value) {
    if (!value || !*value) return ANDROID_LOG_DEBUG;
    static const char kLetters[] = "??VDIWEF";
    for (int i = ANDROID_LOG_VERBOSE; i <= ANDROID_LOG_FATAL; ++i) {
        if (value[0] == kLetters[i] || value[0] == kLetters[i] + 32) return i;
    }
    // Checked by hand: the platform sits below the engine's number reader.
    char* end = nullptr;
    errno = 0;
    const long number = strtol(value, &end, 10);
    const bool valid = end != value && errno == 0 && number > 0 && number <= INT_MAX;
    return valid ? static_cast<int>(number) : ANDROID_LOG_DEBUG;
}

int StderrLevel() {
    static const int level = ParseLevel(getenv("TARNWICK_LOG_LEVEL"));
    return level;
}

char PriorityLetter(int prio) {
    static const char kLetters[] = "??VDIWEFS";
    return (prio >= 0 && prio <= ANDROID_LOG_SILENT) ? kLetters[prio] : '?';
}

// As a device's log viewer shows a text: each of its lines on its own with the prefix, so no
// line reaches stderr untagged; empty lines carry nothing and are left out. One write keeps the
// lines of a text together between threads.
void WriteToStderr(int prio, const char* tag, const char* text) {
    std::string lines;
    const std::string prefix = std::string(1, PriorityLetter(prio)) + "/" + tag + ": ";
    for (const char* line = text; *line;) {
        const char* end = strchr(line, '\n');
        const size_t length = end ? size_t(end - line) : strlen(line);
        if (length > 0) lines.append(prefix).append(line, length).push_back('\n');
        if (!end) break;
        line = end + 1;
    }
    if (!lines.empty()) fwrite(lines.data(), 1, lines.size(), stderr);
}

} // namespace

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    if (!tag) tag = "";
    if (!text) text = "";
    if (prio >= StderrLevel()) WriteToStderr(prio, tag, text);
    std::lock_guard<std::mutex> guard(CaptureLock());
    auto& lines = Capture();
    if (lines.size() >= CaptureLimit) lines.pop_front();
    lines.push_back({prio, tag, text});
    return 1;
}

extern "C" int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap) {
    char buffer[1024];
    va_list copy;
    va_copy(copy, ap);
    const int needed = vsnprintf(buffer, sizeof buffer, fmt ? fmt : "", copy);
    va_end(copy);
    if (needed < 0) return __android_log_write(prio, tag, "");
    if (size_t(needed) < sizeof buffer) return __android_log_write(prio, tag, buffer);
    std::string text(size_t(needed) + 1, '\0');
    vsnprintf(text.data(), text.size(), fmt, ap);
    text.resize(size_t(needed));
    return __android_log_write(prio, tag, text.c_str());
}

extern "C" int __android_log_print(int prio, const char* tag, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    const int result = __android_log_vprint(prio, tag, fmt, ap);
    va_end(ap);
    return result;
}

std::vector<AndroidLogLine> AndroidLogCapture() {
    std::lock_guard<std::mutex> guard(CaptureLock());
    return {Capture().begin(), Capture().end()};
}

void AndroidLogClearCapture() {
    std::lock_guard<std::mutex> guard(CaptureLock());
    Capture().clear();
}

std::string AndroidLogTexts(const char* tag) {
    std::lock_guard<std::mutex> guard(CaptureLock());
    std::string texts;
    for (const AndroidLogLine& line : Capture()) {
        if (line.tag == tag) texts += line.text;
    }
    return texts;
}

bool AndroidLogContains(const char* tag, const char* text) {
    std::lock_guard<std::mutex> guard(CaptureLock());
    for (const AndroidLogLine& line : Capture()) {
        if (line.tag == tag && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}
