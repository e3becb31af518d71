#pragma once
// What the store asks of the rest of the game and of the host: the connection, toasts, the
// restore of owned products, the purchase sound, the common save, the screens that show prices
// and the popup. Tests install their own to watch the host calls.
#include <cstdint>

class StoreServices {
public:
    static constexpr const char* BuySound = "sfx_ui_item_buy";

    virtual ~StoreServices() = default;
    virtual bool IsInternetAvailable();
    // The text of the game's text table with this id.
    virtual void ShowToast(int32_t textId);
    virtual void RestoreManagedItems();
    virtual void PlayBuySound();
    virtual void SaveGame();
    // The product store's list and the inventory's item list.
    virtual void RebuildScreens();
    virtual void ClearInventorySelection();
    virtual void ShowPopup(int32_t textId);
};

// The installed services, or the game's own when none is installed.
StoreServices& GetStoreServices();
// Null goes back to the game's own; the caller keeps the object alive while installed.
void SetStoreServices(StoreServices* services);
