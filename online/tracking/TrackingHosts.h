#pragma once
// The hosts of the event-tracking service, deployment settings that are empty by default: with
// no host set nothing is uploaded. A host may end in ":port".
#include "online/tracking/TrackingServerConfig.h"

#include <string>

namespace tralo {

std::string TrackingHost(trackingServerConfig config);
void SetTrackingHost(trackingServerConfig config, const std::string& host);

} // namespace tralo
