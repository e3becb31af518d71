#pragma once
// The Android log on Linux: the three entry points with Android's priority numbers. Lines go to
// stderr as "P/TAG: message" when their priority reaches the level in TARNWICK_LOG_LEVEL
// (a number 2..7 or one of V D I W E F; default D), and always into a capture that tests read.
#include <cstdarg>
#include <string>
#include <vector>

enum android_LogPriority {
    ANDROID_LOG_UNKNOWN = 0,
    ANDROID_LOG_DEFAULT = 1,
    ANDROID_LOG_VERBOSE = 2,
    ANDROID_LOG_DEBUG = 3,
    ANDROID_LOG_INFO = 4,
    ANDROID_LOG_WARN = 5,
    ANDROID_LOG_ERROR = 6,
    ANDROID_LOG_FATAL = 7,
    ANDROID_LOG_SILENT = 8,
};

extern "C" {
int __android_log_write(int prio, const char* tag, const char* text);
int __android_log_print(int prio, const char* tag, const char* fmt, ...)
    __attribute__((format(printf, 3, 4)));
int __android_log_vprint(int prio, const char* tag, const char* fmt, va_list ap);
}

// One captured line.
struct AndroidLogLine {
    int priority;
    std::string tag;
    std::string text;
};

// A copy of every line logged since the last clear (the oldest are dropped past 100,000).
std::vector<AndroidLogLine> AndroidLogCapture();
void AndroidLogClearCapture();
// The texts of the tag's captured lines in order, one after another: what a stream of that tag
// (the "stdout" lines) would have held.
std::string AndroidLogTexts(const char* tag);
// True when some captured line of the tag contains the text.
bool AndroidLogContains(const char* tag, const char* text);
