#pragma once
// The engine's logger. Every subsystem logs through these functions: each formats its message
// into a bounded 8192-byte buffer (texts longer than 8191 characters are cut) and hands the text
// to one of the sinks below, which write it unchanged to the platform log. They keep no state,
// need no System and may be called from any thread.

// A debug line to the Android log, tag "KESTRIN".
void LogPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The error channel; in this system it writes like LogPrintf.
void LogErrorPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A verbose line, tag "KESTRIN": lines too many to read at the debug level (one per missing
// key of a definition).
void LogVerbosePrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// What the game writes to standard output on a device (the build banner, the save deletions,
// the sounds that do not load, the link logs): here it goes to the log, tag "stdout" at info
// priority as a device's stdio redirect logs it, so it stays in order with the other lines.
void LogStdoutPrintf(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A switched-off channel: formats the same way and drops the text.
void LogDiscard(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Reports a failed assertion through LogReportAssert; execution continues.
int AssertFailed(const char* expression, const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 4, 5)));

// The sinks (System::LogWrite, LogErrorWrite and ReportAssert forward to them). Both text sinks
// write at debug priority with the tag "KESTRIN"; the error one is a channel of its own only by
// name in this system.
void LogWriteText(const char* text);
void LogErrorWriteText(const char* text);
// Logs "Exp: %s, File: %s, Line: %d, Msg: %s" at error priority and returns 1.
int LogReportAssert(const char* expression, const char* file, int line, const char* message);

// The part of a path behind its last backslash; the whole path when it has none, null for null.
// Forward slashes do not split.
const char* GetFileNamePart(const char* path);
