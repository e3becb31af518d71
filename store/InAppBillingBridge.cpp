#include "store/InAppBillingBridge.h"

#include "platform/AndroidLog.h"

#include <atomic>

namespace {
// Written by the load hook, read by whichever thread sends a request later.
std::atomic<JavaVM*> javaVm{nullptr};
} // namespace

void InAppBillingSetJavaVM(JavaVM* vm) {
    javaVm.store(vm);
    __android_log_print(ANDROID_LOG_DEBUG, "InAppBilling", "InAppBillingSetJavaVM: %p",
                        static_cast<void*>(vm));
}

JavaVM* InAppBillingGetJavaVM() {
    return javaVm.load();
}
