#pragma once
// The health of anything that can be shot (characters, props, turrets): health and its maximum,
// the body's hit parts, the shot ids that already hit it, and one running damage over time. A
// hit's damage becomes one health loss by the fixed formula, with damage numbers, headshot
// texts, the player's pain sounds and the no-death rule of the gameplay state. Receivers with a
// maximum above 0 stand in the process-wide registry that the hit tests scan.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "game/combat/HitPart.h"
#include "world/ClassWideList.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ActorStateDef;
class Damage;
class Entity;
class Stream;
class WeaponDef;
class WeaponInstance;
class WritableStream;
struct BodyPartRecord;

class DamageReceiver {
public:
    static constexpr int32_t HitIdCount = 128;
    // Texts of the text table: the damage number (a format with one integer conversion), the
    // headshot that kills and the one that does not.
    static constexpr int32_t DamageNumberText = 733;
    static constexpr int32_t HeadshotText = 648;
    static constexpr int32_t HeadshotKillText = 743;
    // How long a headshot kill waits for the next one to count as in a row.
    static constexpr int32_t HeadshotWindowMs = 200;
    // The HUD colour of a player's tracer hit, opaque red as ARGB.
    static constexpr uint32_t TracerHitRgb = 0xFFFF0000u;

    DamageReceiver();
    virtual ~DamageReceiver();
    DamageReceiver(const DamageReceiver&) = delete;
    DamageReceiver& operator=(const DamageReceiver&) = delete;

    // health = delta more, kept within [0, maxHealth].
    virtual void AddHealth(float delta);
    // True when a hit of that id may land: ids outside 0 .. 127 are never remembered.
    virtual bool CanBeHitBy(int32_t hitId) const { return !HasTakenHit(hitId); }

    // Full health of that maximum, the impact-material bit mask and the owning object; registers
    // and takes the bounds of the owner's model.
    void InitDamage(float maximum, uint32_t materialMask, Entity* owningEntity);
    void RefreshBoundsFromModel();
    bool HasTakenHit(int32_t hitId) const {
        return hitId >= 0 && hitId < HitIdCount && (hitSet[hitId >> 6] >> (hitId & 63) & 1u) != 0;
    }
    void RememberHit(int32_t hitId) {
        if (hitId >= 0 && hitId < HitIdCount) hitSet[hitId >> 6] |= uint64_t(1) << (hitId & 63);
    }
    void ForgetHit(int32_t hitId) {
        if (hitId >= 0 && hitId < HitIdCount) hitSet[hitId >> 6] &= ~(uint64_t(1) << (hitId & 63));
    }
    void ClearHits() { hitSet[0] = hitSet[1] = 0; }

    // One hit: 1 when it killed the receiver. The damage's hit id, duration and impact point are
    // consumed (the caller sets them before every hit); usePart applies the last hit part's
    // factor.
    int32_t ApplyDamage(Entity* attacker, Damage& damage, bool usePart,
                        const WeaponInstance* weapon);
    // Takes a final amount; 1 when it killed. The damage number stands at numberAt when given,
    // else at the owner's model centre.
    int32_t TakeHealth(Entity* attacker, float amount, const Vec3* numberAt = nullptr);
    // One frame of the running damage over time; 1 when the tick killed the owner.
    int32_t UpdateDamageOverTime();
    // The running damage over time, a copy taken when it started; null when none runs.
    const Damage* GetDamageOverTime() const { return dotDamage.get(); }
    int32_t GetDamageOverTimeRemainingMs() const { return dotRemainingMs; }

    // The hit-reaction state of a part: the plain or hurt one (health below 80 percent), or the
    // kill; null unless the owner is a character, the part exists and its reaction has a state.
    const ActorStateDef* GetHitReactionByHealth(int32_t part, bool bullet, bool back) const;
    const ActorStateDef* GetKillReaction(int32_t part, bool bullet, bool back) const;

    // maxHealth then health, 4 little-endian bytes each.
    void SaveHealth(WritableStream& stream) const;
    // False (logged), with the values kept, when the record is short or holds a value that is
    // not a finite number of at least 0; health is kept within the maximum.
    bool LoadHealth(Stream& stream);

    // Hit parts built from the definition's body parts; a list without records changes nothing.
    // A part whose first dummy the owner's model lacks is left out.
    void LoadHitParts(const std::vector<BodyPartRecord>& records);
    // Once a frame: the bounding sphere of the parts' nodes, or the model's without parts.
    void UpdateBounds();
    // The part the segment meets, or -1; the segment's end moves boundRadius further out.
    int32_t FindHitPart(Vec3 segment[2], Vec3& point) const;
    // The first part within radius of the segment, or -1.
    int32_t FindHitPartThick(const Vec3 segment[2], float radius, Vec3& point) const;
    bool ThickBoundsTest(const Vec3 segment[2], float radius, Vec3* point) const;
    bool SegmentEntersBounds(const Vec3 segment[2], Vec3& point) const;

    // The owner of the receiver whose bounding sphere the segment enters first among those it
    // hits (a part, or the sphere itself without parts); null when none. The receiver keeps the
    // part in lastHitPart.
    static Entity* FindFirstHit(const Vec3& start, const Vec3& end, Vec3& point, Quat& rotation,
                                int32_t& impactMask, const Entity* shooter, int32_t hitId);
    using SweepHit = std::function<void(Entity* victim, const Vec3& point, const Quat& rotation)>;
    // Every receiver within radius of the segment gets onHit; true when one did. The sweeper's
    // own receiver and those its hit id already hit are left out.
    static bool HitAllInSweep(const Vec3& start, const Vec3& end, float radius,
                              const Entity* sweeper, int32_t hitId, const SweepHit& onHit);

    void RegisterReceiver();
    void UnregisterReceiver();
    bool IsReceiverRegistered() const { return registered; }

    // The gameplay state's no-death flag: while it answers true the player, his mount and his
    // turret keep at least 1 health and the player's damage over time waits. Installed above.
    static inline bool (*noDeathFlag)() = nullptr;
    // The frame length that damage per second and damage over time use.
    static int32_t DamageStepMs();

    float health = 0.0f;
    float maxHealth = 0.0f;
    bool isInvulnerable = false;
    // One bit per impact material of the owner (16 bits read).
    uint32_t impactMask = 0;
    Entity* owner = nullptr;
    // The shot ids 0 .. 127 that hit since the owner last cleared them.
    uint64_t hitSet[2] = {0, 0};
    std::vector<HitPart> parts;
    float boundRadius = 0.0f;
    Vec3 boundCentre;
    // The part the last successful hit test found; -1 none.
    int32_t lastHitPart = -1;

    // Emptied before a level loads.
    static inline ClassWideList<DamageReceiver> receivers;

private:
    // What a hit needs of the weapon that dealt it: definitions outlive every character.
    struct WeaponFacts {
        const WeaponDef* definition = nullptr;
        int32_t damageLevel = 0;
    };
    int32_t Apply(Entity* attacker, Damage& damage, bool usePart, const WeaponFacts& weapon);
    // The owner's model's bounding centre, or the receiver's own without a model.
    Vec3 TextPoint() const;
    void ShowDamageNumber(int32_t n, const Vec3& point) const;
    // The player's pain sound for a hit of amount; after the no-death rule, so only a hit that
    // kills plays the death sound.
    void PlayPainSound(float amount, bool killed) const;
    const ActorStateDef* Reaction(int32_t part, int32_t index) const;

    bool registered = false;
    std::unique_ptr<Damage> dotDamage;
    WeaponFacts dotWeapon;
    int32_t dotDurationMs = 0;
    int32_t dotRemainingMs = 0;
};
