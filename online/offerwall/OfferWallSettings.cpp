/*
 * Holds the two host names in function-local statics, built empty on first use, so a setter works
 * however early it runs; the getters return references, through which a later set shows.
 */
#include "online/offerwall/OfferWallSettings.h"

namespace {

std::string& OfferWallHost() {
    static std::string host;
    return host;
}

std::string& EventsUploadHost() {
    static std::string host;
    return host;
}

} // namespace

const std::string& GetOfferWallHost() {
    return OfferWallHost();
}

void SetOfferWallHost(std::string host) {
    OfferWallHost() = std::move(host);
}

const std::string& GetEventsUploadHost() {
    return EventsUploadHost();
}

void SetEventsUploadHost(std::string host) {
    EventsUploadHost() = std::move(host);
}
