#pragma once
// The game's side of the store's services: the host's connection test, toasts and restore, the
// common save, the product store and inventory screens, the popup, and the delivery of bought
// products into the world's player and inventory. Game::Init installs it.
#include "store/StoreServices.h"

class GameStoreServices : public StoreServices {
public:
    bool IsInternetAvailable() override;
    void ShowToast(int32_t textId) override;
    void RestoreManagedItems() override;
    void PlayBuySound() override;
    void SaveGame() override;
    void RebuildScreens() override;
    void ClearInventorySelection() override;
    void ShowPopup(int32_t textId) override;
    bool HasWorld() const override;
    DeliveryOutcome Deliver(const IAPCatalogueEntry& entry, IAPCatalogue& catalogue,
                            int32_t flag) override;
};
