// How a character dies and comes back to life.
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"

namespace {

// The action a revived character starts with.
constexpr int32_t ReviveAction = 1;

} // namespace

// Silences the looping state sounds and drops the controller's pending transition first, so that a
// transition scheduled while alive cannot come due later and replace the death state chosen below.
void Actor::Die(int32_t kind) {
    stateSoundPlayer.StopAll(stateSoundPlayer.GetDefaultFade());
    if (controller) controller->ClearPending();

    forceStateChange = true;
    int32_t state = -1;
    // Only DieByState looks up a state: the collection's deathState or, when that is negative, its
    // corpseState. Another kind, a missing collection or two negative entries leave -1, which runs
    // the death sequence instead.
    if (kind == DieByState && stateCollection) {
        state = stateCollection->deathState;
        if (state < 0) state = stateCollection->corpseState;
    }
    if (state >= 0)
        SetState(state, true);
    else
        StartDeathSequence();
    forceStateChange = false;

    SoundEventPlayer& weaponSounds = GetSoundPlayer();
    if (weaponSounds.HasLoopingSlot()) weaponSounds.StopAll(weaponSounds.GetDefaultFade());

    SetDeathStage(1);
    LeaveCollisionWorld();
    motionReset = true;
}

// Clears the raw pointer in every listed actor, so that none keeps lastAttacker pointing at an
// entity that is going away. Null is ignored.
void Actor::ForgetAttacker(const Entity* leaving) {
    if (!leaving) return;
    for (Actor* actor : allActors.Items())
        if (actor->lastAttacker == leaving) actor->lastAttacker = nullptr;
}

void Actor::Revive() {
    pendingDeath = false;
    // Without a definition both health values stay as they were.
    if (definition) maxHealth = health = definition->GetMaxHealth();

    forceStateChange = true;
    dead = dying = false;
    PlayAction(ReviveAction);
    forceStateChange = false;

    RejoinCollisionWorld();
    randomSoundsMuted = false;
    mountDummy = nullptr;
    SetupAimTarget(this);
}

void Actor::RejoinCollisionWorld() {
    // Out and in again, so that the body is registered once whether it was out or not.
    if (CollisionWorld* world = CollisionWorld::GetInstance(); world && capsuleBody) {
        world->RemoveObject(capsuleBody.get());
        world->AddObject(capsuleBody.get());
        collisionWorld = world;
    }
}
