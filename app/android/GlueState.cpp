/*
 * Stores the glue's shared flags as atomics and the host's five device texts in a locked array. A
 * stored text also refreshes the identity held by the platform layer, and the two named getters
 * are plain reads of positions 1 and 4.
 */
#include "app/android/GlueState.h"

#include "platform/HostDevice.h"

#include <mutex>

std::atomic<int> glueOrientation{0};
std::atomic<float> glueOrientationAngle{0.0f};
std::atomic<int> glueKeyboardEnabled{0};
std::atomic<int> glueCanInterrupt{1};
std::atomic<int> glueZeusDevice{0};
std::atomic<int> glueDocomoZeusDevice{0};
std::atomic<int> glueTouchPadMode{0};
std::atomic<int> glueMultiTouch{0};

namespace {
constexpr int DeviceInfoCount = 5;
std::mutex lock;
std::string deviceInfo[DeviceInfoCount];
} // namespace

std::string GlueDeviceInfo(int index) {
    if (index < 0 || index >= DeviceInfoCount) return {};
    std::lock_guard<std::mutex> hold(lock);
    return deviceInfo[index];
}

void SetGlueDeviceInfo(int index, const std::string& text) {
    if (index < 0 || index >= DeviceInfoCount) return;
    // Stays held through SetHostDeviceIdentity, so that its two texts belong together and
    // competing writers cannot hand them over out of order.
    std::lock_guard<std::mutex> hold(lock);
    deviceInfo[index] = text;
    // The online features read the identity through the platform layer.
    SetHostDeviceIdentity(deviceInfo[1], deviceInfo[4]);
}

std::string GetDeviceIdentifier() {
    return GlueDeviceInfo(1);
}

std::string GetMacAddress() {
    return GlueDeviceInfo(4);
}
