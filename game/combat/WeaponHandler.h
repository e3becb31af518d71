#pragma once
// A character's weapons as far as its models go: the weapon models attached to its nodes,
// and the weapon in hand as the state machine sees it. The weapon calls are only recorded
// until the weapons come.
#include <cstddef>
#include <cstdint>
#include <vector>

class SceneNode;
class WeaponDef;

class WeaponHandler {
public:
    // Attaches the weapon model's node to the character's node (a hand or a holster).
    void AttachModel(SceneNode* model, SceneNode* characterNode);
    // Detaches every weapon model the character carries.
    void DetachAllModels();
    size_t GetAttachedCount() const { return attached.size(); }

    bool IsHolstered() const { return holstered; }
    void SetHolstered(bool on) {
        holstered = on;
        ++holsterCalls;
    }
    void BeginDraw() { ++drawCalls; }
    void Reload() { ++reloadCalls; }
    void PlayReloadLoopSound() { ++reloadLoopSoundCalls; }
    void PlayReloadEndSound() { ++reloadEndSoundCalls; }
    void PlayWeaponModelAnim(int32_t animation, bool looping) {
        weaponAnimCalls.push_back({animation, looping});
    }
    void UpdateFireState() { ++fireStateCalls; }
    void SyncAttackSpeed() { ++attackSpeedCalls; }
    bool IsOwnedByPlayer() const { return ownedByPlayer; }

    struct WeaponAnimCall {
        int32_t animation;
        bool looping;
    };

    // The weapon in hand: its type, custom id and subtype choose the state variants.
    bool hasWeapon = false;
    bool switchRequested = false;
    bool ownedByPlayer = false;
    int32_t weaponType = 6;
    int32_t customWeapon = 0;
    int32_t weaponSubtype = -1;
    float reloadTimeMs = 0.0f;
    int32_t holsterCalls = 0;
    int32_t drawCalls = 0;
    int32_t reloadCalls = 0;
    int32_t reloadLoopSoundCalls = 0;
    int32_t reloadEndSoundCalls = 0;
    int32_t fireStateCalls = 0;
    int32_t attackSpeedCalls = 0;
    std::vector<WeaponAnimCall> weaponAnimCalls;
    // The definition of the weapon in hand and, for weapon types 0 and 9, the two nodes of the
    // weapon's own model its trail runs between.
    const WeaponDef* currentWeapon = nullptr;
    SceneNode* weaponTrailNodes[2] = {nullptr, nullptr};

private:
    std::vector<SceneNode*> attached; // not owned
    bool holstered = false;
};
