#include "app/android/AndroidBillingBackend.h"

#include "app/android/BillingHost.h"
#include "platform/AndroidLog.h"
#include "store/StoreHandOver.h"
#include "store/StoreServices.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <utility>

namespace {

constexpr const char* LogTag = "InAppBilling";
constexpr const char* FirstCategory = "star";
constexpr std::array<const char*, 9> Categories = {
    "coin",
    "health",
    "xp",
    "Starter Pack",
    "Bandit Pack",
    "Browncoat Pack",
    "West Legend Pack",
    "Law Enforcement Pack",
    "Overkill Pack",
};
constexpr size_t TextFieldBytes = 256;
constexpr size_t ShortFieldBytes = 32;
constexpr const char* PriceSlot = "%s";

// The walk's state and the restored ids: written by the host's threads, read by the game's.
std::mutex lock;
bool requested = false;
size_t pageIndex = 0;
ConsumableList collected;
std::vector<std::string> restored;

// The value of item i, with a log line when it was cut to its buffer.
std::string ValueAt(const std::vector<HostText>& values, size_t i, const char* field) {
    if (i >= values.size()) return {};
    if (values[i].cut)
        __android_log_print(ANDROID_LOG_WARN, LogTag, "item %zu: the %s was cut to fit", i, field);
    return values[i].text;
}

ConsumableList ReadPage(BillingHost& host, int32_t count) {
    std::vector<HostText> descriptions = host.GetItemField("description", TextFieldBytes);
    std::vector<HostText> names = host.GetItemField("name", TextFieldBytes);
    std::vector<HostText> amounts = host.GetItemField("amount", ShortFieldBytes);
    std::vector<HostText> ids = host.GetItemIds(ShortFieldBytes);
    std::vector<HostText> prices = host.QueryItemField("price", ShortFieldBytes);
    std::vector<HostText> currencies = host.QueryItemField("currency", ShortFieldBytes);
    ConsumableList page;
    for (size_t i = 0; i < static_cast<size_t>(count) && i < ids.size(); ++i) {
        if (ids[i].cut) {
            __android_log_print(ANDROID_LOG_WARN, LogTag,
                                "item %zu: the product id does not fit; item skipped", i);
            continue;
        }
        ConsumableItem item;
        item.title = ValueAt(names, i, "name");
        item.URL = ValueAt(descriptions, i, "description");
        item.currencyFormat = PriceSlot + ValueAt(currencies, i, "currency");
        item.basePrice = std::strtof(ValueAt(prices, i, "price").c_str(), nullptr);
        item.incCashAmount =
            static_cast<int32_t>(std::strtol(ValueAt(amounts, i, "amount").c_str(), nullptr, 10));
        page.emplace(ids[i].text, std::move(item));
    }
    return page;
}

} // namespace

void AndroidBillingBackend::SetPurchaseCompletedHandler(PurchaseHandler handler) {
    completed = std::move(handler);
}

void AndroidBillingBackend::SetPurchaseFailedHandler(PurchaseHandler handler) {
    failed = std::move(handler);
}

void AndroidBillingBackend::RequestItemList(ListHandler, ErrorHandler) {
    StoreServices& services = StoreServices::Get();
    if (!services.IsInternetAvailable()) return;
    {
        std::lock_guard<std::mutex> hold(lock);
        if (pageIndex != 0 || requested) return;
        restored.clear();
    }
    services.RestoreManagedItems();
    {
        std::lock_guard<std::mutex> hold(lock);
        requested = true;
    }
    GetBillingHost().RequestCategory(FirstCategory);
}

void AndroidBillingBackend::Buy(const char* productId) {
    state = StateBuying;
    if (!productId) return;
    std::optional<PurchaseResult> owned;
    {
        std::lock_guard<std::mutex> hold(lock);
        auto found = std::find(restored.begin(), restored.end(), productId);
        if (found != restored.end()) {
            restored.erase(found); // one restored transaction completes one purchase
            owned = PurchaseResult{productId, PurchaseResult::Succeeded, {}, true};
        }
    }
    if (owned)
        StoreHandOver::Get().PushResult(std::move(*owned));
    else
        GetBillingHost().RequestPurchase(productId, 0, nullptr);
}

void AndroidBillingBackend::ConfirmPurchase(const std::string& notification) {
    ConfirmBillingPurchase(notification);
}

void OnHostItemPage(int32_t count) {
    BillingHost& host = GetBillingHost();
    // An empty page adds nothing but the walk goes on, so that it completes.
    ConsumableList page = count > 0 ? ReadPage(host, count) : ConsumableList();
    const char* next = nullptr;
    std::optional<ConsumableList> finished;
    {
        std::lock_guard<std::mutex> hold(lock);
        collected.merge(page); // ids collected already keep their record
        if (pageIndex < Categories.size()) {
            next = Categories[pageIndex++];
        } else {
            pageIndex = 0;
            finished = std::exchange(collected, {});
        }
    }
    if (next)
        host.RequestCategory(next);
    else
        StoreHandOver::Get().PushItemList(std::move(*finished));
}

void OnHostPurchaseResult(const std::string& productId, int32_t code,
                          const std::string& notification) {
    StoreHandOver::Get().PushResult(PurchaseResult{productId, code, notification, false});
}

void ConfirmBillingPurchase(const std::string& notification) {
    GetBillingHost().ConfirmPurchase(notification.c_str());
}

void AddRestoredTransaction(const char* productId) {
    if (!productId) return;
    std::lock_guard<std::mutex> hold(lock);
    restored.emplace_back(productId);
}

void ClearRestoredTransactions() {
    std::lock_guard<std::mutex> hold(lock);
    restored.clear();
}

std::vector<std::string> GetRestoredTransactions() {
    std::lock_guard<std::mutex> hold(lock);
    return restored;
}

void ResetBillingWalk() {
    std::lock_guard<std::mutex> hold(lock);
    requested = false;
    pageIndex = 0;
    collected.clear();
}
