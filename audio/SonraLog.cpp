/*
 * Sends the engine's messages to the Android log under one tag.
 */
#include "audio/SonraLog.h"

void SonraAssertFailed(const char* function, int line, const char* message) {
    __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "Assertion failed (%s:%d): %s", function,
                        line, message);
}

void SonraLogLine(int priority, const char* text) {
    // Passed as an argument, so percent signs in the text print literally.
    __android_log_print(priority, SonraLogTag, "%s\n", text);
}
