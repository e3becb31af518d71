#pragma once
// The definition of an inventory item (type "ItemDef"): its texts, icon, prices, kind and the
// keys of its kind, and the model shown while it lies in the world as a pick-up.
#include "engine/core/PooledString.h"
#include "world/Entity.h"

#include <cstdint>
#include <vector>

class MaterialSource;
class ModelLodSource;
class VehicleDef;
class WeaponDef;

class ItemDef : public Entity {
public:
    // Stackable kinds are 0, 2, 3 (consumables) and 4 (ammunition); the others are counted.
    static constexpr int32_t TypePlain = 0;
    // A coin pick-up adds to the coins and is never held.
    static constexpr int32_t TypeCoins = 1;
    static constexpr int32_t TypeUncategorised = 2;
    static constexpr int32_t TypeConsumable = 3;
    static constexpr int32_t TypeAmmunition = 4;
    static constexpr int32_t TypeWeapon = 5;
    static constexpr int32_t TypeHorse = 6;
    static constexpr int32_t TypeOutfit = 7;
    static constexpr int32_t TypeProduct = 8;
    static constexpr int32_t TypeFreeCash = 9;
    static constexpr int32_t TypePack = 10;
    static constexpr int32_t TypeCapacityDisplay = 14;
    static constexpr int32_t TypeEmptySlotDisplay = 15;
    // What a consumable restores.
    static constexpr int32_t StatHealth = 0;
    static constexpr int32_t StatGauge = 1;
    static constexpr int32_t StatExperience = 2;
    static constexpr int32_t TextKeyCount = 10;
    // The name text's place in texts.
    static constexpr int32_t NameText = 1;
    static constexpr float MsPerHour = 3600000.0f;

    explicit ItemDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // Reads the template's keys and registers the item with the inventory, so that the
    // inventory holds one entry per item of the level, in the level's order, and its save
    // record reads back the same way.
    void LoadProperties() override;
    const PooledString* GetTypeName() const override;

    bool IsStackable() const {
        return itemType == TypePlain || itemType == TypeUncategorised ||
               itemType == TypeConsumable || itemType == TypeAmmunition;
    }
    bool IsHealthConsumable() const { return itemType == TypeConsumable && stat == StatHealth; }

    int32_t dynamicPricingId = 0;
    // The dynamic-pricing service keeps the current discount here, in percent, and the prices
    // below at their current values.
    float discount = 0.0f;
    // "scrTextID", "nameTextID", "descTextID", "miniDescTextID", the four share titles and
    // texts, "shareSMSTextID" and "sharePopupTextID", as text indices (-1 when none).
    int32_t texts[TextKeyCount] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    int32_t coinPrice = 0;
    int32_t cashPrice = 0;
    bool sellable = false;
    // Lies in the world as a pick-up and is collected by walking over it.
    bool autopick = false;
    // 11, 12 and 13 are kept as 0 with their own category text.
    int32_t itemType = 0;
    // Coins of a coin pick-up, effect per unit of a consumable, units per add of ammunition.
    int32_t amount = 0;
    int32_t stackSize = 0;
    int32_t level = 0;
    int32_t categoryText = 0;
    int32_t stat = StatHealth;
    // Ammunition: the kind of rounds, 0..8, that weapons of that ammo type load.
    int32_t ammoType = 0;
    const WeaponDef* weapon = nullptr;
    VehicleDef* vehicle = nullptr;
    // An outfit item: the slot it is worn in (0..4, "ClothesPart"), its model part there
    // ("ClothesVarIndex") and the armour percent it gives while worn ("ClothesArmor").
    int32_t outfitSlot = 0;
    int32_t outfitPart = 0;
    float bonus = 0.0f;
    PooledString modelName;
    PooledString animationName;
    float animationSpeed = 0.0f;
    bool animationLoops = false;
    // Null slots name no material.
    std::vector<MaterialSource*> materials;
    const ModelLodSource* lodCutoff = nullptr;
    // The frame of the item's icon in the item-icon sprite.
    int32_t icon = 0;
    // Milliseconds until a bought-for-free item is free again; 0 when it never is.
    float freePeriodMs = 0.0f;
    // The item's entry in the inventory; -1 until registered (coin pick-ups stay -1).
    int32_t inventoryIndex = -1;
    // "IAPProductId" of an in-app product item or a pack: its row of the store's product
    // table; -1 for every other kind.
    int32_t packProductRow = -1;
    int32_t trackingId = 0;
    int32_t packCoins = 0;
    int32_t packCash = 0;
    // A pack: its items (null slots are empty).
    std::vector<ItemDef*> packItems;
    int32_t shopOrder = 0;

private:
    void ReadKindKeys();
    void ReadMaterials();
};
