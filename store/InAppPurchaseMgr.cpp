/*
 * Stands between the game and a billing backend and keeps the last product list and a queue of
 * started purchases on disk through PurchaseSaves. A factory has to be set before Init, which
 * takes the backend from it once. The list read at construction serves until OnItemListReceived
 * replaces it, saves the new one and passes the news on. Without a backend, Buy and
 * RequestItemList still update the manager's own state but go no further.
 */
#include "store/InAppPurchaseMgr.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/System.h"
#include "store/IAPCatalogue.h"
#include "store/PurchaseSaves.h"

#include <cstdio>

namespace {
InAppPurchaseMgr::BackendFactory backendFactory;
} // namespace

InAppPurchaseMgr::InAppPurchaseMgr(std::string saveFolder) : saveFolder(std::move(saveFolder)) {
    LoadConsumables();
}

InAppPurchaseMgr::~InAppPurchaseMgr() = default;

void InAppPurchaseMgr::SetBackendFactory(BackendFactory factory) {
    backendFactory = std::move(factory);
}

std::string InAppPurchaseMgr::SaveFolder() const {
    if (!saveFolder.empty()) return saveFolder;
    const Application* application = System::GetApplication();
    return application ? application->GetSaveFolder() : std::string();
}

void InAppPurchaseMgr::Init() {
    if (initialised) return;
    backend = backendFactory ? backendFactory() : nullptr;
    if (!backend) {
        LogPrintf("InAppPurchaseMgr: no store backend installed; the store stays closed");
        // Set even without a backend, so a factory installed later has no effect on this manager:
        // a second Init returns at once.
        initialised = true;
        return;
    }
    auto ignore = [](const std::string&, const std::string&) {};
    backend->SetPurchaseCompletedHandler(ignore);
    backend->SetPurchaseFailedHandler(ignore);
    initialised = true;
}

void InAppPurchaseMgr::RequestItemList(Callback callback) {
    // Must come before the move below, which gives the callback away. With a list already held,
    // the callback can run twice for one request: now with the old prices and again when a new
    // list arrives.
    if (callback && !consumablesList.empty()) callback();
    itemListCallback = std::move(callback);
    if (!backend) return;
    backend->RequestItemList(
        [this](ConsumableList& list) {
            // Runs when the backend answers and reaches it through a plain this, so the manager
            // must still be alive then.
            if (backend->IsAvailable() && backend->GetRequestError() == 0)
                backend->RequestProductDetails(
                    list, [](ConsumableList&) {}, [](const std::string&) {});
        },
        [](const std::string&) {});
}

void InAppPurchaseMgr::OnItemListReceived(ConsumableList& list) {
    consumablesList = std::move(list);
    list.clear();
    SaveConsumables();
    // The callback stays set and runs again for each later list until RequestItemList replaces it.
    // The catalogue has not yet applied the list at this point, but the manager already holds it.
    if (itemListCallback) itemListCallback();
    if (IAPCatalogue* catalogue = IAPCatalogue::GetInstance()) catalogue->ApplyArrivedList();
}

void InAppPurchaseMgr::Buy(const std::string& productId, SucceededHandler succeeded,
                           FailedHandler failed) {
    purchaseSucceeded = std::move(succeeded);
    purchaseFailed = std::move(failed);
    // Queued and saved before the backend is asked, so the purchase is recorded before the store
    // can act on it.
    pendingInAppPurchasesQueue.push_back(1);
    SavePendingPurchases();
    if (backend) backend->Buy(productId.c_str());
}

bool InAppPurchaseMgr::GetConsumable(const std::string& productId, ConsumableItem& out) const {
    auto found = consumablesList.find(productId);
    if (found == consumablesList.end()) return false;
    out = found->second;
    return true;
}

// An unknown id gives a default item; use the other overload where the caller must tell a miss
// from a hit.
ConsumableItem InAppPurchaseMgr::GetConsumable(const std::string& productId) const {
    ConsumableItem item;
    GetConsumable(productId, item);
    return item;
}

std::vector<std::string> InAppPurchaseMgr::GetProductIds() const {
    std::vector<std::string> ids;
    ids.reserve(consumablesList.size());
    for (const auto& entry : consumablesList) ids.push_back(entry.first);
    return ids;
}

void InAppPurchaseMgr::DumpConsumables() const {
    int number = 0;
    for (const auto& [id, item] : consumablesList) {
        LogStdoutPrintf("------------------\n");
        LogStdoutPrintf("Item %d\n", ++number);
        LogStdoutPrintf("        pid: %s\n", id.c_str());
        LogStdoutPrintf("        title: %s\n", item.title.c_str());
        LogStdoutPrintf("        URL: %s\n", item.URL.c_str());
        LogStdoutPrintf("        basePrice: %g\n", static_cast<double>(item.basePrice));
        LogStdoutPrintf("        appStorePrice: %g\n", static_cast<double>(item.appStorePrice));
        LogStdoutPrintf("        incCashAmount: %d\n", item.incCashAmount);
    }
}

// Only the length of the queue is saved. Two entries of 1 become the count 2 and two zero bytes,
// so they load back as 0.
void InAppPurchaseMgr::SavePendingPurchases() const {
    PurchaseSaves::SaveBlob(SaveFolder(), PurchaseSaves::PendingTableName,
                            PurchaseSaves::PendingKey,
                            PurchaseSaves::EncodePending(pendingInAppPurchasesQueue.size()));
}

void InAppPurchaseMgr::LoadPendingPurchases() {
    auto blob = PurchaseSaves::LoadBlob(SaveFolder(), PurchaseSaves::PendingTableName,
                                        PurchaseSaves::PendingKey);
    // With nothing saved the queue stays as it is, while a blob that cannot be decoded empties it.
    if (!blob) return;
    auto queue = PurchaseSaves::DecodePending(blob->data(), static_cast<uint32_t>(blob->size()));
    pendingInAppPurchasesQueue = queue ? std::move(*queue) : std::vector<uint8_t>();
    for (uint8_t entry : pendingInAppPurchasesQueue) LogStdoutPrintf("     curSess: %c\n", entry);
}

void InAppPurchaseMgr::SaveConsumables() const {
    PurchaseSaves::SaveBlob(SaveFolder(), PurchaseSaves::ConsumablesTableName,
                            PurchaseSaves::ConsumablesKey,
                            PurchaseSaves::EncodeConsumables(consumablesList));
}

void InAppPurchaseMgr::LoadConsumables() {
    auto blob = PurchaseSaves::LoadBlob(SaveFolder(), PurchaseSaves::ConsumablesTableName,
                                        PurchaseSaves::ConsumablesKey);
    if (!blob) return;
    auto list = PurchaseSaves::DecodeConsumables(blob->data(), static_cast<uint32_t>(blob->size()));
    consumablesList = list ? std::move(*list) : ConsumableList();
}
