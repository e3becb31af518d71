#include "online/tracking/TrackingHosts.h"

#include <mutex>

namespace tralo {

namespace {
std::mutex lock;
std::string betaHost;
std::string productionHost;

std::string& HostOf(trackingServerConfig config) {
    return config == TRACKING_SERVER_BETA ? betaHost : productionHost;
}
} // namespace

std::string TrackingHost(trackingServerConfig config) {
    std::lock_guard<std::mutex> hold(lock);
    return HostOf(config);
}

void SetTrackingHost(trackingServerConfig config, const std::string& host) {
    std::lock_guard<std::mutex> hold(lock);
    HostOf(config) = host;
}

} // namespace tralo
