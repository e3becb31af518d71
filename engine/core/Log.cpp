/*
 * Formats printf-style messages into buffers on the caller's stack and writes them to the Android
 * log. The debug, error and assertion functions format first and pass finished text to a sink,
 * while the verbose and stdout ones write directly under their own priority and tag.
 */
#include "engine/core/Log.h"

#include "platform/AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The size of every log buffer: 8191 characters and the terminating zero.
constexpr size_t LogBufferSize = 8192;
constexpr const char* LogTag = "KESTRIN";
constexpr const char* StdoutTag = "stdout";

// Formats into buffer, cutting at its size; an encoding error gives an empty text.
void FormatBounded(char (&buffer)[LogBufferSize], const char* format, va_list args) {
    // vsnprintf returns the length the full text would have had, so only a negative result is an
    // error. A 9000-character message returns 9000 and leaves its first 8191 characters,
    // terminated, in the buffer.
    if (vsnprintf(buffer, LogBufferSize, format ? format : "", args) < 0) buffer[0] = '\0';
}

// Formats bounded and writes the text under tag at priority.
void WriteFormatted(int priority, const char* tag, const char* format, va_list args) {
    char buffer[LogBufferSize];
    FormatBounded(buffer, format, args);
    __android_log_write(priority, tag, buffer);
}

} // namespace

void LogPrintf(const char* format, ...) {
    char buffer[LogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    LogWriteText(buffer);
}

void LogErrorPrintf(const char* format, ...) {
    char buffer[LogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    LogErrorWriteText(buffer);
}

void LogVerbosePrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(ANDROID_LOG_VERBOSE, LogTag, format, args);
    va_end(args);
}

void LogStdoutPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    WriteFormatted(ANDROID_LOG_INFO, StdoutTag, format, args);
    va_end(args);
}

// The arguments are still evaluated and formatted, so a call here costs about as much as a real
// one without the write.
void LogDiscard(const char* format, ...) {
    char buffer[LogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
}

int AssertFailed(const char* expression, const char* file, int line, const char* format, ...) {
    char buffer[LogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    return LogReportAssert(expression, file, line, buffer);
}

void LogWriteText(const char* text) {
    __android_log_write(ANDROID_LOG_DEBUG, LogTag, text ? text : "");
}

// A second channel only by name: it writes where the first does.
void LogErrorWriteText(const char* text) {
    LogWriteText(text);
}

int LogReportAssert(const char* expression, const char* file, int line, const char* message) {
    char buffer[LogBufferSize];
    // The message comes last because it may already fill a buffer of this size: what overflows is
    // then cut from its end, and the expression, file and line stay readable. Null texts become
    // empty, as %s must not get null.
    snprintf(buffer, sizeof buffer, "Exp: %s, File: %s, Line: %d, Msg: %s",
             expression ? expression : "", file ? file : "", line, message ? message : "");
    __android_log_write(ANDROID_LOG_ERROR, LogTag, buffer);
    return 1;
}

const char* GetFileNamePart(const char* path) {
    if (!path) return nullptr;
    // "src\core\a.cpp" gives "a.cpp", and a path ending in a backslash gives an empty string. The
    // result points into the argument and lives only as long as it does.
    const char* last = strrchr(path, '\\');
    return last ? last + 1 : path;
}
