/*
 * Keeps one installed services object for the whole process and falls back to a shared base
 * object, so callers need no null check.
 */
#include "store/StoreServices.h"

#include "store/IAPCatalogue.h"

namespace {
std::unique_ptr<StoreServices>& Installed() {
    static std::unique_ptr<StoreServices> services;
    return services;
}
} // namespace

StoreServices& StoreServices::Get() {
    static StoreServices none;
    StoreServices* services = Installed().get();
    return services ? *services : none;
}

void StoreServices::Install(std::unique_ptr<StoreServices> services) {
    // The assignment destroys the previous object, so a reference from an earlier Get must not be
    // used afterwards.
    Installed() = std::move(services);
}

DeliveryOutcome StoreServices::Deliver(const IAPCatalogueEntry&, IAPCatalogue&, int32_t) {
    return DeliveryOutcome::NoWorld;
}
