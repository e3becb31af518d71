/*
 * Answers the inventory menu's questions about the player, the horse and the store through one
 * object without state of its own. Each answer is looked up again from the running game when
 * asked, so a player who is replaced or gone is noticed at the next call. Where something is
 * missing, the answer is a neutral value such as null, 0, -1 or an empty string. The menu reaches
 * the object through InventoryMenu::facts, which is set on install and nulled on removal.
 */
#include "app/game/InventoryShelfHooks.h"

#include "app/game/GS_GamePlay.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/combat/WeaponInstance.h"
#include "game/objects/Trigger.h"
#include "gui/menus/InventoryMenu.h"
#include "online/tracking/TrackingEvent.h"
#include "online/tracking/TrackingManager.h"
#include "store/IAPCatalogue.h"
#include "store/IAPProductTable.h"

namespace {

// The menu's entry that counts as looked at.
constexpr int32_t OfferViewedSource = 4258;

// Guards each lookup in the product table below; a negative row stands for no product as much as
// one past the end.
bool IsProductRow(int32_t row) {
    return row >= 0 && row < IAPProductCount;
}

class GameShelfFacts : public InventoryShelfFacts {
public:
    // Without a player the health counts as full.
    bool IsHealthFull() const override {
        const Player* player = Trigger::WorldPlayer();
        return !player || player->health >= player->maxHealth;
    }
    const VehicleDef* GetHorse() const override {
        const PlayerController* controller = PlayerController::GetInstance();
        const Vehicle* horse = controller ? controller->playerHorse : nullptr;
        return horse ? horse->vehicleDef : nullptr;
    }
    // Gives -1 for a missing player and for a slot outside the outfit array alike.
    int32_t GetOutfitPart(int32_t slot) const override {
        const Player* player = Trigger::WorldPlayer();
        if (!player || slot < 0 || slot >= Player::OutfitSlotCount) return -1;
        return player->outfitParts[slot];
    }
    int32_t GetWeaponSlotCount() const override {
        Player* player = Trigger::WorldPlayer();
        return player ? player->GetSlotCount() : 0;
    }
    const WeaponDef* GetSlotWeapon(int32_t slot) const override {
        Player* player = Trigger::WorldPlayer();
        const WeaponInstance* held = player ? player->GetSlot(slot) : nullptr;
        return held ? held->definition : nullptr;
    }
    WeaponInstance* GetSlotInstance(int32_t slot) const override {
        Player* player = Trigger::WorldPlayer();
        return player ? player->GetSlot(slot) : nullptr;
    }
    // Returns a copy of the name, so the caller's string does not depend on the player's
    // definition staying alive.
    std::string GetPlayerModelName() const override {
        const Player* player = Trigger::WorldPlayer();
        const PlayerDef* definition = player ? player->GetPlayerDef() : nullptr;
        return definition ? std::string(definition->modelName.c_str()) : std::string();
    }
    int32_t GetCurrentSlot() const override {
        const Player* player = Trigger::WorldPlayer();
        return player ? player->GetCurrentIndex() : -1;
    }
    int32_t GetPreviousSlot() const override {
        const Player* player = Trigger::WorldPlayer();
        return player ? player->GetPreviousIndex() : -1;
    }
    const WeaponDef* GetDefaultWeapon() const override {
        const Player* player = Trigger::WorldPlayer();
        const PlayerDef* definition = player ? player->GetPlayerDef() : nullptr;
        return definition ? definition->defaultWeapon : nullptr;
    }
    int32_t GetProductAmount(int32_t row) const override {
        return IsProductRow(row) ? IAPProducts()[size_t(row)].amount : 0;
    }
    // Points at the catalogue's own entry, not a copy: the caller must not free it.
    const IAPCatalogueEntry* GetProduct(int32_t row) const override {
        const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
        return catalogue && IsProductRow(row) ? &catalogue->GetEntry(row) : nullptr;
    }
    // The menu knows packs by product row, the catalogue by kind, so the row is translated through
    // the product table first.
    bool IsPackAvailable(int32_t row) const override {
        const IAPCatalogue* catalogue = IAPCatalogue::GetInstance();
        return catalogue && IsProductRow(row) &&
               catalogue->IsPackAvailable(IAPProducts()[size_t(row)].kind);
    }
    void TrackOfferViewed(int32_t row) override {
        tralo::TrackingManager* tracking = tralo::TrackingManager::GetInstance();
        if (!tracking) return;
        TrackingEventBuilder event(*tracking, IAPCatalogue::StartEventType);
        const char* id = IsProductRow(row) ? IAPProducts()[size_t(row)].contentId : nullptr;
        // A row without a product or with an empty id adds no text; the event is still sent, with
        // the source number alone.
        if (id && *id) event.AddText(id);
        event.AddInt(OfferViewedSource);
        event.Send();
    }
};

// Lives as long as the program, so the pointer handed to the menu cannot dangle.
GameShelfFacts shelfFacts;

} // namespace

void InstallInventoryShelfFacts() {
    InventoryMenu::facts = &shelfFacts;
}

void RemoveInventoryShelfFacts() {
    InventoryMenu::facts = nullptr;
}
