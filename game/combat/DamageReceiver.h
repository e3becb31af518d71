#pragma once
// What takes damage on a character: health, its maximum, the hit ids already taken by the
// current hurt state (ids 0 .. 127), and the impact materials that hurt it. Receivers are in the
// process-wide list while their owner is enabled. Damage over time comes with the damage code;
// until then it never kills.
#include "world/ClassWideList.h"

#include <cstdint>

class Entity;

class DamageReceiver {
public:
    static constexpr int32_t HitIdCount = 128;

    DamageReceiver() = default;
    virtual ~DamageReceiver() { UnregisterReceiver(); }
    DamageReceiver(const DamageReceiver&) = delete;
    DamageReceiver& operator=(const DamageReceiver&) = delete;

    // Full health of that maximum, the impact-material bit mask and the owning character.
    void InitDamage(float maximum, uint32_t materialMask, Entity* owningEntity) {
        health = maxHealth = maximum;
        impactMask = materialMask;
        owner = owningEntity;
    }
    // True when a hit of that id may land; ids above 127 are never remembered.
    virtual bool CanBeHitBy(int32_t hitId) const {
        return hitId >= HitIdCount || hitId < 0 || !HasTakenHit(hitId);
    }
    bool HasTakenHit(int32_t hitId) const {
        return hitId >= 0 && hitId < HitIdCount && (hitSet[hitId >> 6] >> (hitId & 63) & 1u) != 0;
    }
    void RememberHit(int32_t hitId) {
        if (hitId >= 0 && hitId < HitIdCount) hitSet[hitId >> 6] |= uint64_t(1) << (hitId & 63);
    }
    void ClearHits() { hitSet[0] = hitSet[1] = 0; }
    // Advances damage over time by ms; true when it killed the owner.
    bool UpdateDamageOverTime(int32_t /*ms*/) { return false; }

    void RegisterReceiver() {
        if (!registered) receivers.Add(this);
        registered = true;
    }
    void UnregisterReceiver() {
        if (registered) receivers.Remove(this);
        registered = false;
    }
    bool IsReceiverRegistered() const { return registered; }

    float health = 0.0f;
    float maxHealth = 0.0f;
    bool isInvulnerable = false;
    uint32_t impactMask = 0;
    Entity* owner = nullptr;
    // The hit ids taken during the current hurt state.
    uint64_t hitSet[2] = {0, 0};

    // Emptied before a level loads.
    static inline ClassWideList<DamageReceiver> receivers;

private:
    bool registered = false;
};
