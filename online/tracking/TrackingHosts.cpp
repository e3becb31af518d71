/*
 * Resolves the upload host for a server configuration: a host set in code wins, otherwise the
 * environment is read afresh on each call, and with neither the result is empty. One mutex guards
 * both stored hosts, so HostOf may only be called while it is held.
 */
#include "online/tracking/TrackingHosts.h"

#include <cstdlib>
#include <mutex>
#include <optional>

namespace tralo {

namespace {
std::mutex lock;
std::optional<std::string> betaHost;
std::optional<std::string> productionHost;

std::optional<std::string>& HostOf(trackingServerConfig config) {
    return config == TRACKING_SERVER_BETA ? betaHost : productionHost;
}

const char* VariableOf(trackingServerConfig config) {
    return config == TRACKING_SERVER_BETA ? "TARNWICK_TRACKING_BETA_HOST"
                                          : "TARNWICK_TRACKING_HOST";
}
} // namespace

std::string TrackingHost(trackingServerConfig config) {
    std::lock_guard<std::mutex> hold(lock);
    // A host set to the empty string still counts as set and hides the environment until
    // ResetTrackingHost.
    if (const std::optional<std::string>& host = HostOf(config)) return *host;
    const char* fromEnvironment = getenv(VariableOf(config));
    return fromEnvironment ? fromEnvironment : "";
}

void SetTrackingHost(trackingServerConfig config, const std::string& host) {
    std::lock_guard<std::mutex> hold(lock);
    HostOf(config) = host;
}

void ResetTrackingHost(trackingServerConfig config) {
    std::lock_guard<std::mutex> hold(lock);
    HostOf(config).reset();
}

} // namespace tralo
