#include "render/driver/DeviceProfile.h"

#include "engine/core/PooledString.h"

#include <cstring>

namespace {

struct DeviceModel {
    const char* substring;
    int32_t value;
};

const DeviceModel DeviceModels[] = {
    {"iPad2", 6},   {"iPad1", 5},   {"iPhone3", 1},         {"iPhone4,1", 2},
    {"iPod3,1", 3}, {"iPod4,1", 4}, {"Android_LGSU660", 7},
};

} // namespace

int32_t DeviceProfileIdFromName(const char* deviceName) {
    if (deviceName == nullptr) return 0;
    int32_t id = 0;
    for (const DeviceModel& model : DeviceModels) {
        if (std::strstr(deviceName, model.substring) != nullptr) id += model.value;
    }
    return id;
}

int32_t GetDeviceProfileId() {
    // The name is fixed on this platform; made once and kept for the life of the program.
    static const PooledString deviceName("k_IPhone3GS");
    static const int32_t profileId =
        DeviceProfileIdFromName(deviceName.IsEmpty() ? nullptr : deviceName.c_str());
    return profileId;
}
