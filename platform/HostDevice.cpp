/*
 * Keeps what the host reports about the device: two texts under one mutex and a probe pointer in
 * an atomic, so asking for connectivity takes no lock.
 */
#include "platform/HostDevice.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex lock;
std::string deviceIdentifier;
std::string macAddress;
std::atomic<ConnectivityProbe> connectivity{nullptr};
} // namespace

void SetHostDeviceIdentity(const std::string& deviceId, const std::string& mac) {
    std::lock_guard<std::mutex> hold(lock);
    deviceIdentifier = deviceId;
    macAddress = mac;
}

std::string HostDeviceIdentifier() {
    std::lock_guard<std::mutex> hold(lock);
    return deviceIdentifier;
}

std::string HostMacAddress() {
    std::lock_guard<std::mutex> hold(lock);
    return macAddress;
}

void SetConnectivityProbe(ConnectivityProbe probe) {
    connectivity.store(probe, std::memory_order_release);
}

bool HostHasConnectivity() {
    // Loaded once, so the pointer tested for null is the one called even if another thread swaps
    // the probe.
    ConnectivityProbe probe = connectivity.load(std::memory_order_acquire);
    return probe && probe() != 0;
}
