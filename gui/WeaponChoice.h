#pragma once
// What the HUD's weapon box knows of the player's weapon slots and asks of them. The player
// controller answers it; the box never sees the characters' own types.
#include <cstdint>

class WeaponDef;

class WeaponChoice {
public:
    virtual ~WeaponChoice() = default;
    virtual int32_t GetSlotCount() const = 0;
    // The slot's definition, or null for an empty slot or an index outside the slots.
    virtual const WeaponDef* GetDefinition(int32_t slot) const = 0;
    virtual bool IsOwned(int32_t slot) const = 0;
    virtual const WeaponDef* GetCurrentDefinition() const = 0;
    // The bare-hands weapon of the player's definition, or null.
    virtual const WeaponDef* GetDefaultWeapon() const = 0;
    // The slot a pending switch asks for, -1 when none.
    virtual int32_t GetPendingSlot() const = 0;
    // The slot to return to from the default weapon, -1 when none.
    virtual int32_t GetReturnSlot() const = 0;

    // Of the slot's definition (the slot must hold one).
    virtual int32_t GetIconFrame(int32_t slot) const = 0;
    virtual int32_t GetWeaponType(int32_t slot) const = 0;
    virtual int32_t GetClipRounds(int32_t slot) const = 0;
    // The rounds of the slot's ammunition in the inventory.
    virtual int32_t GetReserveRounds(int32_t slot) const = 0;
    virtual int32_t GetUpgradedClipSize(int32_t slot) const = 0;

    // The handler holsters and draws the slot.
    virtual void RequestSwitch(int32_t slot) = 0;
    // Finishes a pending switch to the slot at once.
    virtual void SelectNow(int32_t slot) = 0;
    virtual void ReloadOrOutOfAmmo() = 0;
    // The sound of a released swipe or tap.
    virtual void PlayReleaseSound() = 0;
};
