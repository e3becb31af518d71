#pragma once
// The device profile number by which callers pick quality settings and file variants. It reads
// no renderer state, so it is reachable without a renderer. Callers treat 2 and 6 as the
// high-quality profiles.
#include <cstdint>

// The cached profile of this device, computed on the first call.
int32_t GetDeviceProfileId();
// The profile a device name gives: the sum of the values of every known model substring found
// in it (case-sensitive); 0 for a null name.
int32_t DeviceProfileIdFromName(const char* deviceName);
