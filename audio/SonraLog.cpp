#include "audio/SonraLog.h"

void SonraAssertFailed(const char* function, int line, const char* message) {
    __android_log_print(ANDROID_LOG_ERROR, SonraLogTag, "Assertion failed (%s:%d): %s", function,
                        line, message);
}
