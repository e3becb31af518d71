#pragma once
// The audio engine's log tag and its non-fatal assertion line.
#include "platform/AndroidLog.h"

inline constexpr const char* SonraLogTag = "SONRA";

// Logs "Assertion failed (function:line): message" at error priority; execution goes on.
void SonraAssertFailed(const char* function, int line, const char* message);
// Logs the text through "%s\n" at the priority.
void SonraLogLine(int priority, const char* text);
