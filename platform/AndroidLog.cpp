#include "platform/AndroidLog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <mutex>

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

} // namespace

extern "C" int __android_log_write(int prio, const char* tag, const char* text) {
    if (!tag) tag = "";
    if (!text) text = "";
    if (prio >= StderrLevel()) fprintf(stderr, "%c/%s: %s\n", PriorityLetter(prio), tag, text);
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

bool AndroidLogContains(const char* tag, const char* text) {
    std::lock_guard<std::mutex> guard(CaptureLock());
    for (const AndroidLogLine& line : Capture()) {
        if (line.tag == tag && line.text.find(text) != std::string::npos) return true;
    }
    return false;
}
