#pragma once
// What the store asks of the rest of the game and of the host: the connection, toasts, the
// restore of owned products, the purchase sound, the common save, the screens that show prices,
// the popup, and the delivery of a bought product into the game world. The game installs its
// implementation (a subclass); without one the store reaches this base, whose operations do
// nothing (offline, no world to deliver into), so that it runs in tools and tests.
#include <cstdint>
#include <memory>

class IAPCatalogue;
class IAPCatalogueEntry;
enum class DeliveryOutcome;

class StoreServices {
public:
    static constexpr const char* BuySound = "sfx_ui_item_buy";

    StoreServices() = default;
    StoreServices(const StoreServices&) = delete;
    StoreServices& operator=(const StoreServices&) = delete;
    virtual ~StoreServices() = default;

    // The installed services, or a shared base that does nothing.
    static StoreServices& Get();
    // Owns the services from now on, deleting the ones before; null removes them.
    static void Install(std::unique_ptr<StoreServices> services);

    virtual bool IsInternetAvailable() { return false; }
    // The text of the game's text table with this id.
    virtual void ShowToast(int32_t /*textId*/) {}
    virtual void RestoreManagedItems() {}
    virtual void PlayBuySound() {}
    virtual void SaveGame() {}
    // The product store's list and the inventory's item list.
    virtual void RebuildScreens() {}
    virtual void ClearInventorySelection() {}
    virtual void ShowPopup(int32_t /*textId*/) {}
    // Whether the world that bought goods go into is there; purchase results wait until it is.
    virtual bool HasWorld() const { return false; }
    // Turns a bought product into game goods (NoWorld here).
    virtual DeliveryOutcome Deliver(const IAPCatalogueEntry& entry, IAPCatalogue& catalogue,
                                    int32_t flag);
};
