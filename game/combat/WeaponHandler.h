#pragma once
// The weapon component of everything that carries weapons (characters and turrets): its weapon
// slots with their models, which slot is current, which hangs holstered on the body and which
// one a pending switch asks for; the weapon sounds, reloading from the inventory, the save
// record and the shot ids that keep one shot from hurting a receiver twice; firing and its hits
// (WeaponFire.cpp) and the beam of the laser weapon (WeaponLaser.cpp).
#include "engine/core/PooledString.h"
#include "engine/core/Quat.h"
#include "game/combat/WeaponInstance.h"
#include "sound/SoundEventPlayer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Actor;
class ActorStateDef;
class AimTarget;
class Damage;
class Entity;
class ModelInstance;
class SceneNode;
class Stream;
struct StateEventTrack;
class WeaponDef;
class WritableStream;

class WeaponHandler {
public:
    static constexpr int32_t HitIdCount = 128;
    // Slots beyond these are not recorded in the save's owned mask.
    static constexpr int32_t OwnedMaskSlots = 32;
    static constexpr int32_t ReloadEndFadeMs = 200;
    // Switch states.
    enum SwitchState : int32_t {
        SwitchIdle = 0,
        SwitchRequested = 1,
        SwitchHolstering = 2,
        SwitchDrawing = 3,
        HolsterOnly = 4,
        DrawOnly = 5,
    };
    // Weapon-model animations, the definition's five names in order.
    enum ModelAnim : int32_t {
        HolsterAnim = 0,
        DrawAnim = 1,
        IdleAnim = 2,
        AttackAnim = 3,
        ReloadAnim = 4
    };

    WeaponHandler();
    virtual ~WeaponHandler();
    WeaponHandler(const WeaponHandler&) = delete;
    WeaponHandler& operator=(const WeaponHandler&) = delete;

    // Set-up and equipment.
    void SetOwner(Entity* entity);
    Entity* GetOwner() const { return owner; }
    // n cleared slots (the old ones released); none current.
    void AllocateSlots(int32_t n);
    // Equips the definition into the slot: its models, muzzles, emitter and a full clip. An
    // index outside the slots does nothing.
    void SetWeapon(int32_t index, const WeaponDef* definition);
    // The first slot holding the definition becomes owned.
    void UnlockWeapon(const WeaponDef* definition);
    void SelectWeaponDef(const WeaponDef* definition, bool keepPrevious);
    int32_t GetSlotCount() const { return int32_t(slots.size()); }
    WeaponInstance* GetSlot(int32_t index);
    WeaponInstance* GetCurrent() const { return current; }
    // The first slot whose definition is the current one's; -1 without a current slot.
    int32_t GetCurrentIndex() const;
    int32_t FindSlot(const WeaponDef* definition) const;

    // Reload and ammunition: nothing, or 0, without a current slot.
    bool CanReload() const;
    void Reload();
    void ReloadOrOutOfAmmo();

    // Sounds.
    void PlayWeaponSound(const PooledString& label);
    void UpdateWeaponSound();
    // Stops the slots that play the label; the current label is forgotten so that playing it
    // again starts it anew.
    void StopWeaponSound(const PooledString& label, int32_t fadeMs);
    void PlayReloadLoopSound();
    void PlayReloadEndSound();
    // The label "none", in any case, and the empty label play nothing.
    static bool IsNoSound(const PooledString& label);
    const PooledString& GetCurrentSoundLabel() const { return currentSoundLabel; }
    SoundEventPlayer& GetSoundPlayer() { return soundPlayer; }

    // Named apart from the owner's own record, update and owner (a character is a handler).
    // The record: per slot six int32 (rounds, clip, damage, spare, rate and reload levels), the
    // owned mask, the current and the previous index. Load keeps the slots as they are where the
    // record is short or its values do not fit the slots.
    void SaveWeapons(WritableStream& stream) const;
    bool LoadWeapons(Stream& stream);

    // Shot ids: one set of 128 for every handler and projectile.
    static int32_t AllocateHitId();
    static bool IsHitIdTaken(int32_t id);
    // Every id free again (a new game).
    static void ResetHitIds();
    int32_t GetHitId();
    // -1 is the handler's own; ids outside 0..127 are ignored.
    void ReleaseHitId(int32_t id);
    // The id back to the set without a handler (its shot outlived it).
    static void ReturnHitId(int32_t id);
    // The player's character, the vehicle it rides or the turret it mans.
    bool IsOwnedByPlayer() const;

    // Switching and holstering.
    void RequestWeaponSwitch(int32_t index, bool skipHolster);
    void CompleteSwitch();
    void BeginHolster();
    void BeginDraw();
    // The weapon models' animations and the player's switch, once per step.
    void UpdateWeapons(int32_t frameMs);
    // Makes the slot current; an index outside the slots does nothing.
    void SelectWeapon(int32_t index, bool keepPrevious, bool playDraw);
    void SetHolstered(bool holster);
    bool IsHolstered() const { return holstered; }
    void HolsterWeapon(WeaponInstance* slot);
    void SetWeaponsHidden(bool hidden);
    void DetachAllModels();
    void SetEmitterHidden(bool hide);
    void PlayWeaponModelAnim(WeaponInstance* slot, int32_t index, bool loop, bool secondOnly,
                             bool both, bool sync);
    // Of the current slot on both models, as the state timeline asks.
    void PlayWeaponModelAnim(int32_t index, bool loop);
    int32_t GetSwitchState() const { return switchState; }
    int32_t GetRequestedIndex() const { return requestedIndex; }
    int32_t GetPreviousIndex() const { return previousIndex; }

    // Owner hooks; the character answers them.
    virtual void OnShotFired() {}
    virtual void OnShotMissed() {}
    virtual void OnShotHit() {}
    virtual bool IsAiming() { return false; }
    // The owner's shoot overlay, the upper-body shooting animation shots are timed against.
    virtual int32_t MapOverlayTime(int32_t timeMs) { return timeMs; }
    virtual void StartShootOverlay(bool /*restart*/) {}
    virtual bool IsShootOverlayPlaying() { return false; }
    virtual int32_t GetShootOverlayLength() { return 0; }
    virtual int32_t GetShootOverlayStart() { return 0; }
    virtual void OnShotOverlayFired() {}
    virtual void StartReload() {}
    // The empty click of a character's weapon, at most once per attack cycle.
    virtual void OnOutOfAmmo();
    // The damage the AI picked from the weapon's attack ranges for its next swing; null for the
    // weapon's own.
    virtual Damage* GetSelectedAttackDamage() { return nullptr; }

    // Firing. Once per step while the owner wants to attack: the state's attack (null for none)
    // at the target (null for none), aimed with the secondary fire settings. 1 when an attack
    // began this step; 0 without a current slot.
    int32_t TryFire(const ActorStateDef* state, AimTarget* target, bool aimed);
    // An attack now, without timing; nothing without a current slot.
    void FireNow(AimTarget* target, bool aimed);
    void Shoot(WeaponInstance& slot, AimTarget* target, bool aimed);
    // The projectiles of one muzzle (null: nothing to fire from).
    void ShootFromMuzzle(WeaponInstance& slot, AimTarget* target, bool aimed, SceneNode* muzzle);
    void MeleeSwing(WeaponInstance& slot);
    void BodyPartAttack(WeaponInstance& slot, int32_t part);
    // A receiver a sweep touched.
    void OnSweepHit(Entity* victim, const WeaponDef& definition, Damage& damage, const Vec3& point,
                    const Quat& rotation, const WeaponInstance& slot);
    // Entering an attacking state: one attack animation lasts one fire period.
    virtual void SyncAttackAnimSpeed();
    // Leaving an attacking state: the trigger, the shot id, the automatic reload and the beam.
    void UpdateFireState();

    // The laser weapon's attack: a warning, then a beam that grows, follows and fades.
    void LaserStart(WeaponInstance& slot, AimTarget& target, bool aimed);
    void LaserTick(WeaponInstance& slot, AimTarget* target, bool aimed);
    void LaserUpdateBeam(WeaponInstance& slot, AimTarget* target);
    // Hides the current slot's beam and removes its effects.
    void LaserStop();
    // The beam hidden, its effects removed and the slot idle.
    void StopLaser(WeaponInstance& slot);

    // The weapon in hand as the state machine sees it (its type, custom id and subtype choose
    // the state variants); selecting a slot sets it.
    bool hasWeapon = false;
    bool switchRequested = false;
    int32_t weaponType = 6;
    int32_t customWeapon = 0;
    int32_t weaponSubtype = -1;
    float reloadTimeMs = 0.0f;
    const WeaponDef* currentWeapon = nullptr;
    // For weapon types 0 and 9: the two nodes of the weapon's own model its trail runs between.
    SceneNode* weaponTrailNodes[2] = {nullptr, nullptr};

    bool triggerHeld = false;
    bool consumesAmmo = true;
    bool ownerIsPlayerType = false;
    int32_t laserHitSoundPlayed = 0;
    // A character's lock-on shot: a shot clears it.
    bool lockOnShot = false;

    // Calls counted: the character's tests read them.
    struct WeaponAnimCall {
        int32_t animation;
        bool looping;
    };
    int32_t fireStateCalls = 0;
    int32_t attackSpeedCalls = 0;
    int32_t tryFireCalls = 0;
    bool lastShotAimed = false;
    int32_t outOfAmmoCalls = 0;
    int32_t holsterCalls = 0;
    int32_t drawCalls = 0;
    int32_t reloadCalls = 0;
    int32_t reloadLoopSoundCalls = 0;
    int32_t reloadEndSoundCalls = 0;
    std::vector<WeaponAnimCall> weaponAnimCalls;

private:
    Actor* GetActorOwner() const;
    // The owner's model: a world object's instance, null for others.
    ModelInstance* GetOwnerModel() const;
    SceneNode* FindOwnerDummy(const PooledString& name) const;
    bool IsOwnerVisible() const;
    // The logic step's milliseconds.
    static int32_t StepMs();
    // The fire period of the current slot, aimed or not.
    int32_t FirePeriod(const WeaponInstance& slot, bool aimed) const;
    // Shot direction for the player: from the camera; for others: at the target.
    void AimPlayerShot(const WeaponInstance& slot, AimTarget* target, bool aimed, Vec3& p, Quat& q,
                       Vec3& visual, const Vec3& offset, float range);
    void AimAtTarget(AimTarget& target, const Vec3& p, Quat& q, Vec3 offset);
    void LaunchVolley(WeaponInstance& slot, AimTarget* target, bool aimed, SceneNode* muzzle,
                      const Vec3& p, const Quat& q, const Vec3& visual, float extraSpeed);
    void SweepAndHit(WeaponInstance& slot, const Vec3& a, const Vec3& b, float radius,
                     Damage& damage);
    void AutoReload();
    // An attack timed by the state's attack events (firearms and swings).
    int32_t TimedAttack(WeaponInstance& slot, const StateEventTrack& events, bool hasOverlay,
                        bool ready, int32_t w0, int32_t w1, AimTarget* target, bool aimed);
    void MeleeImpactEffect(const WeaponDef& definition, const Vec3& a, const Vec3& b);
    // The damage multiplier a hit of this handler carries: 1 for the player's.
    float ShooterMultiplier() const;
    // The owner's model dummies of the slot's body parts or hand, looked up again.
    void BindOwnerNodes(WeaponInstance& slot);
    void BindMuzzles(WeaponInstance& slot);
    void DestroySlotModels(WeaponInstance& slot);
    // The models of every slot but keep that hang on the node give way.
    void ClearHolsterDummy(SceneNode* node, const WeaponInstance* keep);
    void AdvanceModel(ModelInstance* model, int32_t frameMs);
    void UpdateCurrentModels(int32_t frameMs);
    void UpdateSwitch();
    // The holster or draw action of the owner's state, or -1.
    int32_t SwitchAction(bool draw) const;
    bool MovementMismatch() const;
    bool OwnerAnimationFinished() const;
    void PlayOwnerAction(int32_t action);
    void PlayIfNotNone(const PooledString& label);
    // The state machine's view of the weapon in hand.
    void RefreshHandView();

    SoundEventPlayer soundPlayer;
    Entity* owner = nullptr;
    int32_t hitId = -1;
    std::vector<std::unique_ptr<WeaponInstance>> slots;
    WeaponInstance* current = nullptr;
    int32_t previousIndex = -1;
    int32_t requestedIndex = -1;
    int32_t switchState = SwitchIdle;
    PooledString currentSoundLabel;
    bool holstered = false;
};
