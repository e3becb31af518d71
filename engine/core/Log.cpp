#include "engine/core/Log.h"

#include "engine/core/System.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace {

// The size of every log buffer: 8191 characters and the terminating zero.
constexpr size_t kLogBufferSize = 8192;

// Formats into buffer, cutting at its size; an encoding error gives an empty text.
void FormatBounded(char (&buffer)[kLogBufferSize], const char* format, va_list args) {
    if (vsnprintf(buffer, kLogBufferSize, format ? format : "", args) < 0) buffer[0] = '\0';
}

} // namespace

void LogPrintf(const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    System::LogWrite(buffer);
}

void LogErrorPrintf(const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    System::LogErrorWrite(buffer);
}

void LogDiscard(const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
}

int AssertFailed(const char* expression, const char* file, int line, const char* format, ...) {
    char buffer[kLogBufferSize];
    va_list args;
    va_start(args, format);
    FormatBounded(buffer, format, args);
    va_end(args);
    return System::ReportAssert(expression, file, line, buffer);
}

const char* GetFileNamePart(const char* path) {
    if (!path) return nullptr;
    const char* last = strrchr(path, '\\');
    return last ? last + 1 : path;
}
