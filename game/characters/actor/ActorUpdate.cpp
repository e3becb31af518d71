// The actor's per-step update, the death hiding and the locomotion modes.
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/characters/player/PlayerStepHelpers.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/models/ModelInstance.h"
#include "sound/SoundManager.h"
#include "world/World.h"

#include <algorithm>

namespace {

constexpr float SecondsPerMs = 0.001f;
// A leap that ends within this many ms lets the landing state react.
constexpr int32_t LandingWindowMs = 200;
constexpr int32_t LandingAction = 25;
constexpr int32_t FallenAction = 23;
constexpr int32_t LandedDeadEvent = 42;
constexpr int32_t LandedEvent = 43;
constexpr int32_t DeathKindNormal = 1;
constexpr bool EffectRemovesItself = true;

// The type is checked along with the number because 23 is FallenAction here and also a cover
// reload action in the weapon hooks. A null state gives false.
bool IsUncontrolled(const ActorStateDef* s, int32_t action) {
    return s && s->stateType == ActorStateDef::Uncontrolled && s->action == action;
}

} // namespace

// Everything above the assignment of frameMs still sees the length of the previous step, the burn
// effect included; HideAfterDeath and what follows see the new one.
void Actor::Update(uint32_t elapsedMs) {
    AnimatedModelInstance* m = GetModel();
    if (burnEffect.IsBurning() && m && m->cullState != Renderable::Culled)
        burnEffect.Update(int32_t(frameMs));
    RunStateTimeline();
    SeparateFromCharacters();
    UpdateWeaponSound();
    UpdateBounds();
    if (UpdateDamageOverTime()) Die(DeathKindNormal);
    if (SoundManager* sounds = SoundManager::GetInstance())
        for (int32_t& id : stateSoundIds)
            if (id != -1 && !sounds->IsPlaying(id)) id = -1;
    if (m) {
        m->useLightData = 1;
        // A rider's own transform holds its seat offset: the mount tells where it is.
        const World* world = World::GetInstance();
        m->sortGroup =
            world && world->FindIndoorAreaAt(GetNodePosition(), kind == Kind::Player) ? 1 : 0;
    }
    previousFrameMs = frameMs;
    frameMs = float(elapsedMs);
    frameSeconds = frameMs * SecondsPerMs;

    // Once this returns true, the step ends here: no pending transition, landing event, state end
    // or postponed death is handled for the body.
    if (HideAfterDeath()) return;
    // A character that is dying but not yet dead takes no pending transition; one already dead
    // still does.
    if (!(dying && !dead) && controller && controller->pendingTransition) {
        if (const AnimationPlayer* player = GetAnimationPlayer())
            controller->ApplyPendingIfDue(player->time, player->previousTime);
    }
    // With leapTimeMs at 150 this raises event 43, or 42 when the character is dying or dead; at
    // 250 it raises nothing yet.
    if (IsUncontrolled(currentState, LandingAction) && leapTimeMs <= LandingWindowMs)
        TriggerControllerEvent(dying || dead ? LandedDeadEvent : LandedEvent);
    EndStateIfFinished();
    if (randomSoundsEnabled) UpdateRandomStateSounds();
    // A postponed death waits until the model is hidden or culled. Without a model it stays
    // pending.
    if (pendingDeath && m && (!m->visible || m->cullState == Renderable::Culled)) {
        Die(DeathKindNormal);
        pendingDeath = false;
    }
}

void Actor::EndStateIfFinished() {
    // A reload played on the aim layer lasts as long as the layer.
    const bool reloadDone =
        (reloadInCoverPending || (currentState && currentState->Has(ActorStateDef::Reload))) &&
        !(coverSource && moveMode == ModeCover) && !IsRiding() &&
        !(aimController && aimController->IsAimPlaying());
    AnimationPlayer* player = GetAnimationPlayer();
    // Two things end a state: its animation finishing, or a reload whose aim layer is no longer
    // playing, even if the body animation still runs. A clip-driven character ends its state only
    // by the animation.
    const bool finished = (player && player->finished) || (reloadDone && !IsClipDriven());
    if (!finished) return;
    if (AnimatedModelInstance* m = GetModel()) m->EnsurePlayer();
    // A finished reload can come here with no player, so the pointer is read again after
    // EnsurePlayer.
    player = GetAnimationPlayer();
    if (player) player->finished = false;
    // Set only around the state changes below; the early return comes before it, so the flag
    // cannot stay set.
    forceStateChange = true;
    // A looping animation that reaches its end does not end the state, unless a reload is done.
    if (!player || !player->looping || reloadDone) OnStateFinished();
    // Tested after OnStateFinished, which may have changed the state. A character not yet dead
    // starts its death sequence before it takes the corpse state.
    if ((dying || dead) && IsUncontrolled(currentState, FallenAction)) {
        if (!dead) StartDeathSequence();
        if (stateCollection) SetState(stateCollection->corpseState, true);
    }
    forceStateChange = false;
}

bool Actor::HideAfterDeath() {
    const AnimationPlayer* player = GetAnimationPlayer();
    if (!(dying || dead) || !hideAfterDeathActive || !currentState ||
        !currentState->Has(ActorStateDef::DeathState) || !player || !player->finished)
        return false;
    // Cleared before the lookup, so the effect is tried once even when there is none. The cast
    // gives null for a null pointer or another type.
    if (deathEffectPending) {
        deathEffectPending = false;
        const auto* effect =
            definition ? dynamic_cast<const Effect*>(definition->hideOnDieEffect) : nullptr;
        EffectManager* effects = EffectManager::GetInstance();
        const Transform* t = GetTransform();
        if (effect && effects)
            effects->Spawn(*effect, t ? t->position : Vec3{}, t ? t->rotation : Quat{},
                           EffectRemovesItself, nullptr);
    }
    if (!definition || !definition->hideOnDie) return true;
    // With 20 ms left, a step of 33 gives -13 and the body goes; with 33 left it gives 0, which
    // still waits. replaceModelByEffect skips the wait.
    deathTimerMs -= int32_t(frameMs);
    if (deathTimerMs >= 0 && !definition->replaceModelByEffect) return true;
    SetDeathStage(3);
    // Back to 0 so the counter does not sink further over later steps, which come through here
    // again; the visibility test avoids repeated SetVisible calls.
    deathTimerMs = 0;
    if (const AnimatedModelInstance* m = GetModel(); m && m->visible) SetVisible(false);
    return true;
}

int32_t Actor::UpdateMovement(int32_t ms) {
    if (cinematicHold)
        if (const int32_t held = cinematicHold(); held != 0) return held;
    if (IsClipDriven()) return 0;
    switch (moveMode) {
    case ModeGround:
        return MoveGround(ms);
    case ModeCover:
        return MoveCover(ms);
    case ModeFlight:
        return MoveFlight(ms);
    case ModeThrown:
        return MoveThrown(ms);
    case ModeCrawl:
        return MoveCrawl(ms);
    case ModeHover:
        return MoveHover(ms);
    default:
        return 0;
    }
}

void Actor::SetMoveMode(int32_t mode) {
    if (mode == moveMode) return;
    const int32_t old = moveMode;
    moveMode = mode;
    const Vec3 size = capsuleBody ? capsuleBody->scale : Vec3{};
    Vec3 newSize = size;
    if (old == ModeCrawl) {
        // Standing up again: gravity points down and the actor faces across its side.
        gravityDir = {0.0f, 0.0f, -1.0f};
        // sideDir turned by a quarter in the ground plane, its z dropped: side (1, 0, 0) gives
        // facing (0, -1, 0). The rotation below is built from facingDir and upDir, so both are set
        // first.
        facingDir = {sideDir.y, -sideDir.x, 0.0f};
        upDir = {0.0f, 0.0f, 1.0f};
        if (Transform* t = GetTransform()) QuaternionLookRotation(t->rotation, facingDir, upDir);
        newSize = {size.x, std::min(size.y, size.z), std::max(size.y, size.z)};
    } else if (mode == ModeCrawl) {
        // y is capped by the crawl size and z by the old y, which lays the box flat: {0.6, 0.6,
        // 1.8} keeps at most 0.6 in y and exactly 0.6 in z.
        newSize = {size.x, std::min(size.y, 2.0f * CrawlBodyHalfSize), std::min(size.y, size.z)};
    }
    if (old == ModeCrawl || mode == ModeCrawl)
        for (CollisionBody* body : {capsuleBody.get(), probeBody.get()})
            if (body) body->SetScale(newSize);
    // The shadow shows in flight; otherwise it follows the actor's own visibility.
    shadowHidden = mode == ModeFlight ? false : (GetFlags() & FlagHidden) != 0 || !IsAvailable();
    if (shadowModel) shadowModel->SetVisible(!shadowHidden);
}

// Each part is compared before it is written, so OnTransformChanged is raised only for one that
// has moved; a rider already in place raises none.
void Actor::HoldPlaceOnMount() {
    // The model hangs on the mount's ride dummy: its root and the character's own transform
    // stay at the dummy's origin.
    const Quat identity{};
    if (AnimatedModelInstance* m = GetModel())
        if (SceneNode* root = m->GetNode(0)) {
            const Vec3 position = root->GetPosition();
            if (!player_step::NearlyEqual(position, Vec3{})) {
                root->SetPosition(Vec3{});
                OnTransformChanged(true);
            }
            if (!player_step::SameRotation(root->rotation, identity)) {
                root->SetRotation(identity);
                OnTransformChanged(true);
            }
        }
    if (Transform* t = GetTransform()) {
        if (!player_step::NearlyEqual(t->position, Vec3{})) {
            t->position = Vec3{};
            OnTransformChanged(true);
        }
        if (!player_step::SameRotation(t->rotation, identity)) {
            t->rotation = identity;
            OnTransformChanged(true);
        }
    }
}
