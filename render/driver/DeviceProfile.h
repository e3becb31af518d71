#pragma once
// The device profile number by which callers pick quality settings and file variants. It reads
// no renderer state, so it is reachable without a renderer. Callers treat 2 and 6 as the
// high-quality profiles.
#include <cstdint>

// The two high-quality profiles.
constexpr int32_t HighQualityProfile = 2;
constexpr int32_t HighQualityTabletProfile = 6;
inline bool IsHighQualityProfile(int32_t profile) {
    return profile == HighQualityProfile || profile == HighQualityTabletProfile;
}

// The cached profile of this device, computed on the first call.
int32_t GetDeviceProfileId();
// The profile a device name gives: the sum of the values of every known model substring found
// in it (case-sensitive); 0 for a null name.
int32_t DeviceProfileIdFromName(const char* deviceName);
