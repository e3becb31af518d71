#pragma once
// Which host of the event-tracking service the tracking manager uses.
#include <cstdint>

namespace tralo {

enum trackingServerConfig : int32_t {
    TRACKING_SERVER_BETA = 0,
    TRACKING_SERVER_PRODUCTION = 1,
};

} // namespace tralo
