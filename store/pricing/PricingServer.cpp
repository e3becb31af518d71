/*
 * Two process-wide settings live in function-local statics, so they can be set before anything
 * else has used them; no lock guards them.
 */
#include "store/pricing/PricingServer.h"

namespace {

bool& BetaFlag() {
    static bool beta = false;
    return beta;
}

std::string& HostOverride() {
    static std::string host;
    return host;
}

} // namespace

bool UseBetaPricingServer() {
    return BetaFlag();
}

void SetUseBetaPricingServer(bool beta) {
    BetaFlag() = beta;
}

const std::string& GetPricingHostOverride() {
    return HostOverride();
}

void SetPricingHostOverride(std::string host) {
    HostOverride() = std::move(host);
}
