/*
 * Keeps the rows shown in the store and carries a purchase from the tap to the delivery.
 * RefreshPrices fills the rows with placeholders and asks for the item list; its arrival only
 * raises a flag, which the per-step poll OnItemListReceived turns into amounts, prices and rebuilt
 * screens. The same poll then works through the queued purchase results, and those that can't be
 * delivered yet go back into the queue for a later step.
 */
#include "store/IAPCatalogue.h"

#include "engine/core/TextTable.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"
#include "platform/AndroidLog.h"
#include "platform/Clock.h"
#include "store/InAppPurchaseMgr.h"
#include "store/StoreServices.h"

namespace {
constexpr const char* LogTag = "IAPCatalogue";
constexpr const char* PriceSlot = "%s";
} // namespace

IAPCatalogue::IAPCatalogue(const std::string& saveFolder)
    : manager(std::make_unique<InAppPurchaseMgr>(saveFolder)) {
    manager->Init();
}

IAPCatalogue::~IAPCatalogue() = default;

// The bonus percent is left out on purpose of the copy: the row keeps its old one until
// ResetBonusPercents clears it.
void IAPCatalogue::CopyEntry(int32_t row, const IAPCatalogueEntry& from) {
    IAPCatalogueEntry& to = entries[row];
    to.title = from.title;
    to.label = from.label;
    to.price = from.price;
    to.contentId = from.contentId;
    to.priceFormat = from.priceFormat;
}

void IAPCatalogue::ResetBonusPercents() {
    for (IAPCatalogueEntry& entry : entries) entry.bonusPercent = 0.0f;
}

bool IAPCatalogue::RefreshPrices() {
    if (!filled) {
        filled = true;
        const TextTable* texts = TextTable::GetInstance();
        for (int32_t row = 0; row < EntryCount; ++row) {
            IAPCatalogueEntry entry;
            const char* title = texts ? texts->GetText(IAPProductTitleText(row)) : nullptr;
            entry.title = title ? title : "";
            entry.label = PlaceholderLabel;
            // Purchases are matched to rows by this id, so it is filled in before any list has
            // arrived.
            entry.contentId = IAPProducts()[row].contentId;
            CopyEntry(row, entry);
        }
        ResetBonusPercents();
    }
    int64_t now = ReadWallClock().seconds;
    // With a list held and the last request at second 10000, a call at 13599 returns without
    // asking and one at 13600 asks again.
    if (manager->HasConsumables() && now - lastRequest < RefreshIntervalSeconds) return true;
    lastRequest = now;
    manager->RequestItemList([this] { OnItemListArrived(); });
    return true;
}

void IAPCatalogue::OnItemListReceived() {
    // Lists go to the manager before results are handled, so a result that needs a list from the
    // same step needn't wait for the next one.
    for (ConsumableList& list : StoreHandOver::Get().TakeItemLists())
        manager->OnItemListReceived(list);
    ApplyArrivedList();
    DeliverResults();
}

void IAPCatalogue::ApplyArrivedList() {
    if (!listArrived) return;
    listArrived = false;
    for (int32_t row = 0; row < EntryCount; ++row) {
        IAPProduct& product = IAPProducts()[row];
        ConsumableItem item;
        // A product missing from the list gets amount 0, while its row keeps the texts and price
        // it had.
        if (!manager->GetConsumable(product.contentId, item)) {
            product.amount = 0;
            continue;
        }
        product.amount = item.incCashAmount;
        // The fresh entry has an empty label, so copying it also clears the placeholder label.
        IAPCatalogueEntry entry;
        entry.title = item.title;
        entry.price = item.basePrice;
        entry.contentId = product.contentId;
        entry.priceFormat = item.currencyFormat;
        CopyEntry(row, entry);
    }
    listApplied = true;
    ResetBonusPercents();
    // Comes after all rows, amounts and bonuses are set, so the rebuilt screens don't show a mix
    // of old and new.
    StoreServices::Get().RebuildScreens();
}

void IAPCatalogue::BuyProduct(int32_t row, int32_t source) {
    if (row < 0 || row >= EntryCount) {
        __android_log_print(ANDROID_LOG_WARN, LogTag, "BuyProduct: no product row %d", row);
        return;
    }
    // Tracked before the connection is checked, so attempts made offline are counted too.
    if (tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance()) {
        TrackingEventBuilder event(*tracking, StartEventType);
        event.AddText(IAPProductNames()[row].name);
        event.AddIntKeepingName(source);
        event.Send();
    }
    lastPurchaseSource = source;
    StoreServices& services = StoreServices::Get();
    if (!services.IsInternetAvailable()) {
        services.ShowToast(OfflineText);
        return;
    }
    manager->Buy(
        IAPProducts()[row].contentId,
        [this](const std::string& id, int32_t flag) { OnPurchaseSucceeded(id, flag); },
        [this](const std::string& id) { OnPurchaseFailed(id); });
}

std::string IAPCatalogue::FormatPrice(float price, const std::string& format) {
    const TextTable* texts = TextTable::GetInstance();
    std::string number = texts ? texts->FormatNumberLocal(price, true)
                               : TextTable::FormatNumber(price, 0, "_", true);
    number += ' ';
    // A format without the slot is returned as it stands, without the price. Otherwise the first
    // slot is filled: if the number comes out as 5, "%sEUR" becomes "5 EUR".
    size_t slot = format.find(PriceSlot);
    if (slot == std::string::npos) return format;
    return format.substr(0, slot) + number + format.substr(slot + 2);
}

DeliveryOutcome IAPCatalogue::OnPurchaseSucceeded(const std::string& productId, int32_t flag) {
    for (const IAPCatalogueEntry& entry : entries)
        if (entry.contentId == productId) return StoreServices::Get().Deliver(entry, *this, flag);
    return DeliveryOutcome::UnknownProduct;
}

void IAPCatalogue::OnPurchaseFailed(const std::string& /*productId*/) {
    StoreServices::Get().ShowPopup(FailedText);
}

void IAPCatalogue::DeliverResults() {
    // Waiting results are gathered aside and put back after the loop, in their old order, so each
    // one is tried once per step.
    std::vector<PurchaseResult> waiting;
    for (PurchaseResult& result : StoreHandOver::Get().TakeResults())
        if (!HandleResult(result)) waiting.push_back(std::move(result));
    StoreHandOver::Get().PutBackResults(std::move(waiting));
}

// True means the result is finished with and leaves the queue; false keeps it for a later poll.
bool IAPCatalogue::HandleResult(const PurchaseResult& result) {
    switch (result.code) {
    case PurchaseResult::Succeeded:
        break;
    case PurchaseResult::Cancelled:
    case PurchaseResult::Failed:
        OnPurchaseFailed(result.productId);
        return true;
    default:
        return true;
    }
    // The amount comes with a store list that holds the product, and the goods go into the
    // world; until both are there the result waits.
    ConsumableItem listed;
    // An id outside the product table counts as known, because no list would ever bring it; it
    // goes on and ends as UnknownProduct instead of waiting forever.
    bool known = FindIAPProductRow(result.productId) < 0 ||
                 (listApplied && manager->GetConsumable(result.productId, listed));
    if (!known || !StoreServices::Get().HasWorld()) return false;
    // Restored purchases are delivered without being remembered or confirmed.
    bool confirms = !result.restored;
    if (confirms && deliveredNotifications.count(result.notification)) {
        ConfirmPurchase(result.notification); // a repeat: confirmed, not given again
        return true;
    }
    switch (OnPurchaseSucceeded(result.productId, 0)) {
    // Still possible after the world check above, since the player or the inventory may be
    // missing.
    case DeliveryOutcome::NoWorld:
        return false;
    case DeliveryOutcome::Delivered:
        if (confirms) {
            // Remembered as soon as the goods are given, so if the same notification is reported
            // again it is only confirmed.
            deliveredNotifications.insert(result.notification);
            ConfirmPurchase(result.notification);
        }
        return true;
    case DeliveryOutcome::UnknownProduct:
        __android_log_print(ANDROID_LOG_WARN, LogTag, "a purchase result for no product");
        return true;
    case DeliveryOutcome::PackMissing:
        return true;
    }
    return true;
}

void IAPCatalogue::ConfirmPurchase(const std::string& notification) {
    // Without a backend nothing is sent, and the delivery stands.
    if (BillingBackend* backend = manager->GetBackend()) backend->ConfirmPurchase(notification);
}
