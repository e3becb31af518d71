/*
 * Answers the weapon box by looking up the controlled player anew on each call and reading its
 * slots, definition or the inventory. Nothing is cached here, so a change of the controlled
 * character shows at the next call. Without a player, slot or definition the queries give null,
 * false, 0 or, for a slot index, -1, and the weapon requests do nothing.
 */
#include "game/characters/PlayerWeaponChoice.h"

#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/combat/WeaponDef.h"
#include "game/quests/Inventory.h"
#include "sound/SoundManager.h"

// The cast gives null when the controlled character is no Player, which the callers treat like
// having none.
Player* PlayerWeaponChoice::GetPlayer() const {
    return dynamic_cast<Player*>(controller.GetControlledPlayer());
}

// Range check for the per-slot queries: with 4 slots, 0 to 3 reach the player, while -1 and 4 give
// null.
WeaponInstance* PlayerWeaponChoice::Slot(int32_t slot) const {
    Player* player = GetPlayer();
    if (!player || slot < 0 || slot >= player->GetSlotCount()) return nullptr;
    return player->GetSlot(slot);
}

int32_t PlayerWeaponChoice::GetSlotCount() const {
    const Player* player = GetPlayer();
    return player ? player->GetSlotCount() : 0;
}

const WeaponDef* PlayerWeaponChoice::GetDefinition(int32_t slot) const {
    const WeaponInstance* instance = Slot(slot);
    return instance ? instance->definition : nullptr;
}

bool PlayerWeaponChoice::IsOwned(int32_t slot) const {
    const WeaponInstance* instance = Slot(slot);
    return instance && instance->owned;
}

const WeaponDef* PlayerWeaponChoice::GetCurrentDefinition() const {
    const Player* player = GetPlayer();
    const WeaponInstance* current = player ? player->GetCurrent() : nullptr;
    return current ? current->definition : nullptr;
}

const WeaponDef* PlayerWeaponChoice::GetDefaultWeapon() const {
    const Player* player = GetPlayer();
    const PlayerDef* definition = player ? player->GetPlayerDef() : nullptr;
    return definition ? definition->defaultWeapon : nullptr;
}

int32_t PlayerWeaponChoice::GetPendingSlot() const {
    const Player* player = GetPlayer();
    return player ? player->GetRequestedIndex() : -1;
}

int32_t PlayerWeaponChoice::GetReturnSlot() const {
    const Player* player = GetPlayer();
    return player ? player->returnWeaponSlot : -1;
}

// 0 also stands for a missing definition, so the value alone does not tell an empty slot from a
// weapon whose frame is 0.
int32_t PlayerWeaponChoice::GetIconFrame(int32_t slot) const {
    const WeaponDef* definition = GetDefinition(slot);
    return definition ? definition->iconFrame : 0;
}

int32_t PlayerWeaponChoice::GetWeaponType(int32_t slot) const {
    const WeaponDef* definition = GetDefinition(slot);
    return definition ? definition->weaponType : 0;
}

int32_t PlayerWeaponChoice::GetClipRounds(int32_t slot) const {
    const WeaponInstance* instance = Slot(slot);
    return instance ? instance->rounds : 0;
}

// The reserve belongs to the ammo type, not to the slot: two weapons with the same ammoType report
// the same count.
int32_t PlayerWeaponChoice::GetReserveRounds(int32_t slot) const {
    const WeaponDef* definition = GetDefinition(slot);
    Inventory* inventory = Inventory::GetInstance();
    const Inventory::Entry* ammo =
        definition && inventory ? inventory->FindAmmoEntry(definition->ammoType) : nullptr;
    return ammo ? ammo->owned : 0;
}

int32_t PlayerWeaponChoice::GetUpgradedClipSize(int32_t slot) const {
    const WeaponInstance* instance = Slot(slot);
    if (!instance || !instance->definition) return 0;
    // The base size comes from the definition, the upgrade from the slot's own instance.
    return instance->GetUpgradedClipSize(instance->definition->clipSize);
}

void PlayerWeaponChoice::RequestSwitch(int32_t slot) {
    if (Player* player = GetPlayer()) player->RequestWeaponSwitch(slot, false);
}

void PlayerWeaponChoice::SelectNow(int32_t slot) {
    if (Player* player = GetPlayer()) player->SelectWeapon(slot, false, false);
}

void PlayerWeaponChoice::ReloadOrOutOfAmmo() {
    if (Player* player = GetPlayer()) player->ReloadOrOutOfAmmo();
}

void PlayerWeaponChoice::PlayReleaseSound() {
    if (SoundManager* sounds = SoundManager::GetInstance())
        sounds->PlaySound(ReleaseSound, 0, 0, 0);
}

void PlayerController::UpdateWeaponSelector() {
    weaponSelector.Update();
}
