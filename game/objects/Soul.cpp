/*
 * Moves one pickup through its life: Spawn starts it scattering, Update slows it, turns it to
 * homing and steers it to the target, and Collect pays and switches it off. The motion follows
 * speed and heading, while direction is the aim that heading eases toward. The effect and trail
 * pointers are borrowed from their managers, so switching off goes through ReleaseVisuals, which
 * hands them back and nulls them. The collected state is sticky: until the next Spawn, SetActive
 * and SetEffectShown treat a request for on as off.
 */
#include "game/objects/Soul.h"

#include "engine/core/Random.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/effects/TrailManager.h"
#include "game/combat/AimTarget.h"
#include "game/objects/SoulDef.h"
#include "game/quests/Inventory.h"

#include <algorithm>
#include <cmath>

namespace {

// A step moves speed x ms x this.
constexpr float MsToSeconds = 0.001f;
// The scatter's speed range and the upward share of its direction.
constexpr float MinSpawnSpeed = 10.0f;
constexpr float MaxSpawnSpeed = 20.0f;
constexpr float MaxSpawnRise = 0.2f;

Vec3 Minus(const Vec3& a, const Vec3& b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

float Length(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

Vec3 Unit(Vec3 v) {
    Vec3Normalize(v);
    return v;
}

} // namespace

Soul::~Soul() {
    if (effect)
        if (EffectManager* effects = EffectManager::GetInstance()) effects->Remove(effect);
}

// The pointers are nulled even when a manager no longer exists, so a second call finds nothing to
// release.
void Soul::ReleaseVisuals() {
    if (effect) {
        if (EffectManager* effects = EffectManager::GetInstance()) effects->Remove(effect);
        effect = nullptr;
    }
    if (trail) {
        // The manager lets it fade before it frees it.
        if (TrailManager* trails = TrailManager::GetInstance()) trails->ReleaseTrail(trail);
        trail = nullptr;
    }
}

void Soul::SetActive(bool on) {
    if (state == StateCollected) on = false;
    active = on;
    if (!on) ReleaseVisuals();
}

void Soul::SetEffectShown(bool on) {
    if (state == StateCollected) on = false;
    effectShown = on;
    if (!on) {
        ReleaseVisuals();
        return;
    }
    // A soul that already has an effect keeps it, so repeated calls do not spawn a second one.
    // Without a travel effect in the template, effectShown still stays true.
    if (effect || !soulTemplate || !soulTemplate->travelEffect) return;
    if (EffectManager* effects = EffectManager::GetInstance())
        effect = effects->SpawnAtOrigin(*soulTemplate->travelEffect);
}

void Soul::SetPosition(const Vec3& at) {
    position = at;
    if (effect)
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->SetPosition(effect, position);
}

void Soul::Spawn(const Vec3& at) {
    // The state has to change first: while it is still collected, SetEffectShown would turn the
    // request into off and release the visuals.
    state = StateScattering;
    active = true;
    SetEffectShown(true);
    if (soulTemplate && soulTemplate->trail && !trail)
        if (TrailManager* trails = TrailManager::GetInstance()) {
            trail = trails->AcquireTrail();
            if (trail) trail->Init(soulTemplate->trail);
        }
    // Comes after the effect is spawned, because the effect starts at the origin and this call
    // moves it to the soul.
    SetPosition(at);
    speed = RandomFloat(MinSpawnSpeed, MaxSpawnSpeed);
    const float x = RandomFloat(-1.0f, 1.0f);
    const float y = RandomFloat(-1.0f, 1.0f);
    // Before normalizing, z lies between 0 and 0.2 while x and y span -1 to 1, so most bursts are
    // nearly flat and none point downward.
    const float z = RandomFloat(0.0f, MaxSpawnRise);
    direction = Unit({x, y, z});
    heading = direction;
    if (soulTemplate) sound.SetLabel(soulTemplate->travelSound);
    sound.Play(position, -1);
}

void Soul::Update(int32_t dt) {
    // Nothing to fly to: the soul waits where it is.
    if (!target) return;
    const Vec3 goal = target->GetTargetPoint();
    const Vec3 start = position;
    const float ms = float(dt);
    if (state == StateScattering) {
        // A start speed of 15 loses 0.03 per millisecond, so it needs about 400 ms to fall to the
        // homing speed of 3.
        if (speed > 0.0f) speed = std::max(0.0f, speed - Deceleration * ms);
        const float distance = Length(Minus(goal, position));
        // A long step can skip the slow range: 200 ms cost 6, which takes 3.5 straight to 0. The
        // soul then rests in this state until the goal is nearer than 5.
        if (speed <= HomingSpeed && (distance < NearDistance || speed > 0.0f)) {
            speed = 0.0f;
            state = StateHoming;
            // A quarter turn about the vertical: the soul sets off sideways and curves in.
            const Vec3 toGoal = Unit(Minus(goal, position));
            // A goal straight along +x, (1, 0, 0), gives (0, -1, 0); the vertical part is kept.
            direction = {toGoal.y, -toGoal.x, toGoal.z};
            heading = direction;
        }
    } else if (state == StateHoming) {
        speed = std::min(TopSpeed, speed + Acceleration * ms);
        const Vec3 toGoal = Minus(goal, position);
        const float distance = Length(toGoal);
        direction = Unit(toGoal);
        // A 45 ms step closes a tenth of the gap between heading and direction. The heading is not
        // normalized again, so its length also scales the step below.
        const float share = ms * TurnRate;
        heading = {heading.x + (direction.x - heading.x) * share,
                   heading.y + (direction.y - heading.y) * share,
                   heading.z + (direction.z - heading.z) * share};
        if (distance < CollectDistance) {
            // One player carries both sounds, so the travel sound is told to fade before the label
            // is swapped for the collect sound.
            sound.StopAll(CollectFadeMs);
            if (soulTemplate) sound.SetLabel(soulTemplate->collectSound);
            sound.Play(start, -1);
            // Collect nulls the trail, so the ribbon code below is skipped, but the position still
            // takes this last step.
            Collect();
        }
    }
    const float step = speed * ms * MsToSeconds;
    SetPosition({position.x + heading.x * step, position.y + heading.y * step,
                 position.z + heading.z * step});
    if (trail) {
        const Vec3 motion = Unit(Minus(position, start));
        // The dot product of (z, 0, -x) with the motion is zero, so the two points lie across the
        // path, each trailWidth away from the soul.
        const Vec3 side = Unit({motion.z, 0.0f, -motion.x});
        const float width = soulTemplate ? soulTemplate->trailWidth : 0.0f;
        trail->AddPointPair(Vec3{position.x + width * side.x, position.y + width * side.y,
                                 position.z + width * side.z},
                            Vec3{position.x - width * side.x, position.y - width * side.y,
                                 position.z - width * side.z});
    }
    sound.Update(position);
}

// The coin does not depend on a template or a target; only the impact effect needs both.
void Soul::Collect() {
    if (Inventory* inventory = Inventory::GetInstance()) inventory->AddMoney(1, Inventory::Coins);
    if (soulTemplate && soulTemplate->impactEffect && target)
        if (EffectManager* effects = EffectManager::GetInstance())
            effects->Spawn(*soulTemplate->impactEffect, target->GetTargetPoint(), rotation, true,
                           nullptr);
    state = StateCollected;
    SetActive(false);
}
