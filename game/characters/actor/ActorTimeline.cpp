// The current state's timeline (weapon steps, weapon model animations, sounds), the random
// state sounds and the state groups.
#include "engine/core/NoCaseText.h"
#include "engine/core/Random.h"
#include "engine/core/StateMachineData.h"

#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailDef.h"
#include "fx/effects/TrailManager.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/CameraEffect.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundManager.h"
#include "world/World.h"
#include <cstdlib>

namespace {

enum ReloadKind : int32_t { ReloadStep = 0, ReloadLoopSound = 1, ReloadEndSound = 2 };
constexpr int32_t HolsterKind = 1;
constexpr int32_t LoopingWeaponAnim = 2;
// Surface effects end by themselves.
constexpr bool AutoRemoveEffect = true;
enum SoundCondition : int32_t { AnyCharacter = 0, PlayerOnly = 1, OthersOnly = 2 };
constexpr uint32_t GroupIdle = 0x1 | 0x2;
constexpr uint32_t GroupClasses = 0x4;
constexpr uint32_t GroupTurning = 0x8;
constexpr uint32_t GroupRolling = 0x10;
constexpr uint32_t GroupWeaponWork = 0x20;
constexpr int32_t FirstRideAction = 54;
constexpr int32_t LastRideAction = 61;

constexpr int32_t SwingWeaponType = 5;
constexpr int32_t OwnTrailWeaponTypes[] = {0, 9};
constexpr size_t TrailPrefixLength = 7; // "WTRAIL_"
constexpr int32_t RideIdleAction = 51;
constexpr int32_t RideFidgetAction = 61;
constexpr int32_t RideFidgetMs = 3000;
constexpr int32_t RideFidgetWeaponType = 5;
// The surface bits in the order of the definition's effect lists.
constexpr uint32_t SurfaceBits[CharacterDef::SurfaceCount] = {0x2,  0x40, 0x80,  0x8,   0x10, 0x100,
                                                              0x20, 0x4,  0x200, 0x400, 0x800};

// Landing states take the land effects, running states (class 0x40) the run effects.
const Entity* const* SurfaceEffects(const ActorStateDef& s, const CharacterDef& def) {
    const bool lands =
        (s.stateType == ActorStateDef::Drive && s.action == 38) ||
        (s.stateType == ActorStateDef::Uncontrolled &&
         (s.action == 1 || s.action == 2 || s.action == 20 || s.action == 37)) ||
        (s.stateType == ActorStateDef::Navigation && (s.action == 10 || s.action == 45));
    if (lands) return def.landEffects;
    return s.Has(ActorStateDef::ClassC) ? def.runEffects : def.walkEffects;
}

// An emission record fires while the step passes its start or stays inside [start, end).
bool EmissionFires(const StateEmissionEvent& e, int32_t t0, int32_t t1) {
    // For a record over [10, 20) the step 5 to 12 passes the start and fires, 12 to 15 stays
    // inside and fires again, 15 to 25 leaves and does not. A step from 5 to 25 fires once for
    // passing the start.
    if (t0 <= t1) return e.start <= t1 && (t0 <= e.start || t1 < e.end);
    return e.start >= t0 || e.start <= t1;
}

// Whether the step from t0 to t1 (a wrap when t1 < t0) meets [start, end].
bool Crossed(const StateTimedEvent& e, int32_t t0, int32_t t1) {
    // A zero-length event at 100 is met by the step 100 to 110 but not by 90 to 100, so a step
    // boundary on it does not count twice. A longer event is met by each step that overlaps it.
    if (t1 >= t0) return e.start < t1 && t0 <= e.end;
    return e.start <= t1 || t0 <= e.end;
}

bool IsNone(const PooledString& label) {
    return EqualNoCase(label.c_str(), "none");
}

int32_t RandomDelay(const RandomStateSound& record) {
    // Equal or reversed bounds give the minimum, so RandomInt gets only a proper range.
    return record.minDelayMs >= record.maxDelayMs ? record.minDelayMs
                                                  : RandomInt(record.minDelayMs, record.maxDelayMs);
}

} // namespace

namespace {

// The World's camera shake of that index, when it is there and is a camera effect.
void StartCameraShake(int32_t index) {
    const World* world = World::GetInstance();
    if (!world || index < 0 || size_t(index) >= world->GetShakeEffects().size()) return;
    if (const auto* shake =
            dynamic_cast<const CameraEffect*>(world->GetShakeEffects()[size_t(index)]))
        shake->Start();
}

} // namespace

// Plays what the state's tracks hold for the animation step from previousTime to time; time
// running backwards marks a wrap. The sound part stands last, since its early return without a
// sound manager or track group must not cut off the weapon, effect and trail work.
void Actor::RunStateTimeline() {
    const AnimationPlayer* player = GetAnimationPlayer();
    if (!currentState || !player) return;
    const int32_t t1 = player->time;
    const int32_t t0 = player->previousTime;
    // Weapon steps and weapon animations belong to the first pass of the animation only.
    const bool firstPass = !player->finished && player->loopCount < 1;
    // Bound once: PlayAction below may change currentState, yet the loops after it go on with this
    // state's events and the times read above.
    const ActorStateDef& state = *currentState;
    for (const StateTimedEvent& e : state.reloadEvents) {
        if (!firstPass || !Crossed(e, t0, t1)) continue;
        if (e.kind == ReloadStep)
            Reload();
        else if (e.kind == ReloadLoopSound)
            PlayReloadLoopSound();
        else if (e.kind == ReloadEndSound)
            PlayReloadEndSound();
    }
    // Not held to the first pass, so a looping state applies its holster events again on each
    // round. Kind 1 holsters and other kinds draw.
    for (const StateTimedEvent& e : state.weaponActionEvents)
        if (Crossed(e, t0, t1)) SetHolstered(e.kind == HolsterKind);
    SpawnSurfaceEffects(t0, t1);
    // Riding idle counts up frame time; at 16 ms a frame the fidget starts on frame 188 (3008 ms).
    // Weapon type 5 starts it at once, and leaving the idle state resets the count.
    if (IsRiding() && state.stateType == ActorStateDef::Drive && state.action == RideIdleAction) {
        driveIdleMs += int32_t(frameMs);
        if (driveIdleMs >= RideFidgetMs || weaponType == RideFidgetWeaponType) {
            driveIdleMs = 0;
            PlayAction(RideFidgetAction);
        }
    } else {
        driveIdleMs = 0;
    }
    UpdateWeaponTrails(t0, t1);
    for (const StateTimedEvent& e : state.weaponAnimEvents)
        if (firstPass && Crossed(e, t0, t1))
            PlayWeaponModelAnim(e.kind, e.kind == LoopingWeaponAnim);
    if (state.cameraShakeTrack)
        if (const StateEvent* e = state.cameraShakeTrack->FindEvent(t0, t1))
            StartCameraShake(e->value);

    SoundManager* sounds = SoundManager::GetInstance();
    const StateData* record = state.GetData();
    if (!sounds || !record || record->trackGroups.empty()) return;
    const std::vector<StateEventTrack>& tracks = record->trackGroups[0].tracks;
    for (const StateSoundEvent& e : state.soundEvents) {
        if (IsNone(e.label) || size_t(e.trackIndex) >= tracks.size()) continue;
        if (!tracks[size_t(e.trackIndex)].FindEvent(t0, t1)) continue;
        if (e.soundParam == PlayerOnly && !IsOwnedByPlayer()) continue;
        if (e.soundParam == OthersOnly && IsOwnedByPlayer()) continue;
        const Vec3& at = GetNodePosition();
        const int32_t id = sounds->PlaySound(e.label.c_str(), at.x, at.y, at.z);
        // Only flagged sounds are remembered, and SetState fades those out on the next change; it
        // leaves the rest alone.
        if (e.soundFlag) stateSoundIds.push_back(id);
    }
}

void Actor::SpawnSurfaceEffects(int32_t t0, int32_t t1) {
    EffectManager* effects = EffectManager::GetInstance();
    if (!effects || !definition || !currentState || currentState->emissionEvents.empty()) return;
    // The first surface bit in the list's order names the surface.
    size_t surface = 0;
    // Flags 0x48 hold both 0x40 and 0x8; 0x40 stands earlier in SurfaceBits, so index 1 wins and
    // picks entry 1 of the effect list.
    while (surface < CharacterDef::SurfaceCount && !(GroundSurfaceFlags() & SurfaceBits[surface]))
        ++surface;
    if (surface == CharacterDef::SurfaceCount) return;
    // A link that is no effect definition counts as none.
    const auto* effect =
        dynamic_cast<const Effect*>(SurfaceEffects(*currentState, *definition)[surface]);
    if (!effect) return;
    for (const StateEmissionEvent& e : currentState->emissionEvents) {
        if (!EmissionFires(e, t0, t1)) continue;
        SceneNode* node = FindNode(e.node);
        if (!node) continue;
        const Matrix4& m = node->worldMatrix;
        effects->Spawn(*effect, Vec3{m.m[12], m.m[13], m.m[14]}, node->GetWorldRotation(),
                       AutoRemoveEffect, nullptr);
    }
}

// Keeps one trail for each track event in progress. The first loop feeds a point pair to the
// trails whose event meets this step and marks them touched; the second releases those left
// unmarked. The sweep also runs without a weapon or state, which is how trails end when the weapon
// goes away.
void Actor::UpdateWeaponTrails(int32_t t0, int32_t t1) {
    TrailManager* trails = TrailManager::GetInstance();
    const WeaponDef* weapon = currentWeapon;
    if (trails && weapon && currentState) {
        for (const StateEventTrack* track : currentState->weaponTrailTracks) {
            SceneNode* a = nullptr;
            SceneNode* b = nullptr;
            if (weaponType == SwingWeaponType) {
                // A track named WTRAIL_3 looks up the record with id 3; atoi gives 0 when no
                // digits follow the prefix.
                const int32_t id = std::atoi(track->name->c_str() + TrailPrefixLength);
                for (const WeaponDef::TrailNodes& record : weapon->trailNodes)
                    if (record.id == id) {
                        a = FindNode(record.nodeA);
                        b = FindNode(record.nodeB);
                        break;
                    }
            } else if (weaponType == OwnTrailWeaponTypes[0] ||
                       weaponType == OwnTrailWeaponTypes[1]) {
                a = weaponTrailNodes[0];
                b = weaponTrailNodes[1];
            }
            if (!a || !b) continue;
            const StateEvent* event = track->FindEvent(t0, t1);
            if (!event || event->value < 0 ||
                size_t(event->value) >= weapon->trailDefinitions.size())
                continue;
            // A link that is no trail definition counts as none.
            const auto* definition =
                dynamic_cast<const TrailDef*>(weapon->trailDefinitions[size_t(event->value)]);
            if (!definition) continue;
            // Keyed by the event's address, which stays the same because state definitions do not
            // change once built. A different event on the same track starts a trail of its own.
            auto found = activeTrails.find(event);
            if (found == activeTrails.end()) {
                Trail* trail = trails->AcquireTrail();
                // With no trail to be had the remaining tracks wait for a later step, but the
                // release loop still runs.
                if (!trail) break;
                trail->Init(definition);
                found = activeTrails.emplace(event, ActiveTrail{trail, false}).first;
            }
            const Matrix4& ma = a->worldMatrix;
            const Matrix4& mb = b->worldMatrix;
            found->second.trail->AddPointPairSmoothed(Vec3{mb.m[12], mb.m[13], mb.m[14]},
                                                      Vec3{ma.m[12], ma.m[13], ma.m[14]});
            found->second.touched = true;
        }
    }
    for (auto it = activeTrails.begin(); it != activeTrails.end();) {
        if (it->second.touched) {
            it->second.touched = false;
            ++it;
            continue;
        }
        if (trails) trails->ReleaseTrail(it->second.trail);
        it = activeTrails.erase(it);
    }
}

// Plays at most one record's sound at a time. Records are tried in the definition's order and the
// first that qualifies ends the call, so an earlier record takes precedence. While a slot is busy
// nothing is chosen and the delay stands still.
void Actor::UpdateRandomStateSounds() {
    if (randomSoundsMuted || !definition) return;
    if (!stateSoundPlayer.AreAllSlotsFree()) {
        stateSoundPlayer.UpdateFromOwner();
        return;
    }
    randomSoundTimerMs -= int32_t(frameMs);
    const bool alive = !dying && !dead;
    for (const RandomStateSound& record : definition->randomStateSounds) {
        const int32_t k = record.kind;
        bool holds = false;
        switch (k) {
        case 0:
            holds = HasEnteredDanger();
            break;
        case 1:
            holds = !HasEnteredDanger() && IsInCombat() && alive;
            break;
        case 2:
            holds = HasLeftDanger();
            break;
        case 3:
            holds = IsAiIdle();
            break;
        case 4:
            holds = SoundConditionC() && alive;
            break;
        case 5:
            holds = reloadInCoverPending;
            break;
        case 6:
            holds = SeesPlayer() && alive;
            break;
        case 7:
            holds = currentState && currentState->stateType == record.stateType &&
                    currentState->action == record.action &&
                    (record.stateType == 0 || record.stateType == 1 || record.stateType == 2 ||
                     record.stateType == 10);
            break;
        case 8:
            holds = currentState && stateIndex == record.stateRow;
            break;
        default:
            break;
        }
        // The kind chosen last is passed over while its delay runs, which gives later records a
        // turn; the delay does not hold back another kind.
        if (!holds || (randomSoundTimerMs > 0 && randomSoundRecord == k)) continue;
        // On a change of kind a record that does not repeat plays at once, since the flag is
        // cleared, while a repeating one first waits out the new delay.
        if (k != randomSoundRecord) {
            randomSoundStateBound = false;
            randomSoundTimerMs = RandomDelay(record);
            randomSoundRecord = k;
        }
        // A record that does not repeat plays once until SetState enters another state or the kind
        // changes; a repeating one goes by the timer.
        if (!record.repeats ? randomSoundStateBound : randomSoundTimerMs > 0) return;
        stateSoundPlayer.SetLabel(record.label);
        // The label none stays silent but uses up the turn: flag and delay are set all the same.
        if (!IsNone(record.label)) {
            stateSoundPlayer.Play(GetNodePosition(), 0);
        }
        randomSoundStateBound = true;
        randomSoundTimerMs = RandomDelay(record);
        return;
    }
}

// True when the state is in at least one of the groups in the mask; a dying actor is in none.
// SetState asks for 0x20 right after storing the new state to decide on the playing speed.
bool Actor::IsStateInGroups(uint32_t mask) const {
    if (dying || !stateCollection || !currentState) return false;
    const ActorStateDef& s = *currentState;
    bool in = false;
    if (mask & GroupIdle) in |= s.stateType == ActorStateDef::Navigation && s.action == 0;
    if (mask & GroupClasses) in |= s.Has(ActorStateDef::ClassB | ActorStateDef::ClassC);
    if (mask & GroupTurning)
        in |= stateIndex == stateCollection->rotateLeftState ||
              stateIndex == stateCollection->rotateRightState;
    if (mask & GroupRolling)
        in |= stateIndex == stateCollection->rollBackState ||
              stateIndex == stateCollection->rollForwardState ||
              stateIndex == stateCollection->rollRightState ||
              stateIndex == stateCollection->rollLeftState;
    // Drive actions 54 to 61 carry NotInterruptible in the flag table but are left out, so
    // SetState returns the player to speed 1 for them.
    if (mask & GroupWeaponWork)
        in |= s.Has(ActorStateDef::Attack | ActorStateDef::Reload |
                    ActorStateDef::NotInterruptible) &&
              !(s.stateType == ActorStateDef::Drive && s.action >= FirstRideAction &&
                s.action <= LastRideAction);
    return in;
}
