#pragma once
// A fake of the player's weapon slots for the HUD's weapon box and the weapon menus: slots set
// by the test, switch and selection requests recorded.
#include "gui/WeaponChoice.h"

#include <cstdint>
#include <vector>

namespace test_support {

struct FakeSlot {
    const WeaponDef* definition = nullptr;
    bool owned = true;
    int32_t icon = 0;
    int32_t type = 1;
    int32_t clip = 0;
    int32_t reserve = 0;
    int32_t clipSize = 0;
};

class FakeWeapons : public WeaponChoice {
public:
    int32_t GetSlotCount() const override { return int32_t(slots.size()); }
    const WeaponDef* GetDefinition(int32_t s) const override {
        return s >= 0 && s < GetSlotCount() ? slots[size_t(s)].definition : nullptr;
    }
    bool IsOwned(int32_t s) const override { return slots[size_t(s)].owned; }
    const WeaponDef* GetCurrentDefinition() const override { return current; }
    const WeaponDef* GetDefaultWeapon() const override { return defaultWeapon; }
    int32_t GetPendingSlot() const override { return pending; }
    int32_t GetReturnSlot() const override { return returnSlot; }
    int32_t GetIconFrame(int32_t s) const override { return slots[size_t(s)].icon; }
    int32_t GetWeaponType(int32_t s) const override { return slots[size_t(s)].type; }
    int32_t GetClipRounds(int32_t s) const override { return slots[size_t(s)].clip; }
    int32_t GetReserveRounds(int32_t s) const override { return slots[size_t(s)].reserve; }
    int32_t GetUpgradedClipSize(int32_t s) const override { return slots[size_t(s)].clipSize; }
    void RequestSwitch(int32_t s) override { requests.push_back(s); }
    void SelectNow(int32_t s) override { selected.push_back(s); }
    void ReloadOrOutOfAmmo() override { ++reloads; }
    void PlayReleaseSound() override { ++sounds; }

    std::vector<FakeSlot> slots;
    const WeaponDef* current = nullptr;
    const WeaponDef* defaultWeapon = nullptr;
    int32_t pending = -1;
    int32_t returnSlot = -1;
    std::vector<int32_t> requests;
    std::vector<int32_t> selected;
    int32_t reloads = 0;
    int32_t sounds = 0;
};

} // namespace test_support
