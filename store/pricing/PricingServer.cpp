#include "store/pricing/PricingServer.h"

namespace {

bool& BetaFlag() {
    static bool beta = false;
    return beta;
}

} // namespace

bool UseBetaPricingServer() {
    return BetaFlag();
}

void SetUseBetaPricingServer(bool beta) {
    BetaFlag() = beta;
}
