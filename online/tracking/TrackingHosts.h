#pragma once
// The hosts of the event-tracking service, deployment settings that are empty by default: with
// no host set nothing is uploaded. The environment (TARNWICK_TRACKING_HOST for production,
// TARNWICK_TRACKING_BETA_HOST for beta) sets them; tests set them directly. A host may end in
// ":port".
#include "online/tracking/TrackingServerConfig.h"

#include <string>

namespace tralo {

std::string TrackingHost(trackingServerConfig config);
void SetTrackingHost(trackingServerConfig config, const std::string& host);
// Back to the environment or the empty default.
void ResetTrackingHost(trackingServerConfig config);

} // namespace tralo
