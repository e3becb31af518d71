#pragma once
// The definition of an inventory item (type "ItemDef").
#include "world/Entity.h"

#include <cstdint>
#include <vector>

class ItemDef : public Entity {
public:
    // A coin pick-up adds to the coins and is never held.
    static constexpr int32_t TypeCoins = 1;
    static constexpr int32_t TypeAmmunition = 4;
    static constexpr int32_t TypeOutfit = 7;
    static constexpr int32_t TypePack = 10;

    explicit ItemDef(const LevelTypeDesc* typeRecord = nullptr) : Entity(typeRecord) {}

    // Registers the item with the inventory, so that the inventory holds one entry per item of
    // the level, in the level's order, and its save record reads back the same way.
    void LoadProperties() override;

    int32_t itemType = 0;
    // The item's name text, the text of its category and the id its tracking events carry.
    int32_t nameTextID = -1;
    int32_t categoryText = 0;
    int32_t trackingId = 0;
    // Ammunition (itemType 4): the kind of rounds, 0..8, that weapons of that ammo type load.
    int32_t ammoType = 0;
    // An outfit item (itemType 7): the slot it is worn in (0..4), its model part there and the
    // armour percent it gives while worn.
    int32_t outfitSlot = 0;
    int32_t outfitPart = 0;
    float bonus = 0.0f;
    // A pack (itemType 10): its row of the store's product table, the money it gives and its
    // items (null slots are empty).
    int32_t packProductRow = -1;
    int32_t packCoins = 0;
    int32_t packCash = 0;
    std::vector<ItemDef*> packItems;
};
