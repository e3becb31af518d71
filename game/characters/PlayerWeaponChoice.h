#pragma once
// The controlled player's weapon slots as the HUD's weapon box sees them: definitions, owned
// flags, the pending and the return slot, rounds in the clip and in the inventory, and the
// switch, reload and release-sound requests of the box.
#include "gui/WeaponChoice.h"

class Player;
class PlayerController;
class WeaponInstance;

class PlayerWeaponChoice : public WeaponChoice {
public:
    static constexpr const char* ReleaseSound = "sfx_ui_next";

    explicit PlayerWeaponChoice(const PlayerController& controller) : controller(controller) {}

    int32_t GetSlotCount() const override;
    const WeaponDef* GetDefinition(int32_t slot) const override;
    bool IsOwned(int32_t slot) const override;
    const WeaponDef* GetCurrentDefinition() const override;
    const WeaponDef* GetDefaultWeapon() const override;
    int32_t GetPendingSlot() const override;
    int32_t GetReturnSlot() const override;
    int32_t GetIconFrame(int32_t slot) const override;
    int32_t GetWeaponType(int32_t slot) const override;
    int32_t GetClipRounds(int32_t slot) const override;
    int32_t GetReserveRounds(int32_t slot) const override;
    int32_t GetUpgradedClipSize(int32_t slot) const override;
    void RequestSwitch(int32_t slot) override;
    void SelectNow(int32_t slot) override;
    void ReloadOrOutOfAmmo() override;
    void PlayReleaseSound() override;

private:
    Player* GetPlayer() const;
    WeaponInstance* Slot(int32_t slot) const;

    const PlayerController& controller;
};
