#pragma once
// The engine's logger. Every subsystem logs through these functions: each formats its message
// into a bounded 8192-byte buffer (texts longer than 8191 characters are cut) and hands the text
// to a sink of the System, which writes it unchanged. They work before the System exists and
// from any thread.

// A debug line to the Android log, tag "KESTRIN".
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error channel; in this system it writes like LogPrintf.
void LogErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A switched-off channel: formats the same way and drops the text.
void LogDiscard(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a failed assertion through System::ReportAssert; execution continues.
int AssertFailed(const char* expression, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The part of a path behind its last backslash; the whole path when it has none, null for null.
// Forward slashes do not split.
const char* GetFileNamePart(const char* path);
