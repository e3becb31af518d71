#include "audio/AudioTrackDriver.h"

#include "platform/AndroidLog.h"

#include <atomic>
#include <cinttypes>
#include <cstdint>

namespace {
// Written by the load hook, read later by the driver's writer thread.
std::atomic<JavaVM*> javaVm{nullptr};
} // namespace

void SetAudioJavaVM(JavaVM* vm) {
    // The pointer printed in hexadecimal, as a %x of a 32-bit pointer shows it.
    __android_log_print(ANDROID_LOG_WARN, "SONRA", "Got javaVM : %" PRIxPTR "\n",
                        reinterpret_cast<uintptr_t>(vm));
    javaVm.store(vm);
}

JavaVM* GetAudioJavaVM() {
    return javaVm.load();
}
