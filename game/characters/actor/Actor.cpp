#include "game/characters/Actor.h"

#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/Animation.h"
#include "scene/animation/AnimationCache.h"

Actor::Actor(const LevelTypeDesc* typeRecord, Kind kind) : Deco(typeRecord), kind(kind) {
    stateSoundPlayer.SetOwner(this);
}

Actor::~Actor() = default;

void Actor::InitStateMachine(const StateMachineData* machine) {
    stateCollection = ActorStateCollection::GetOrCreate(machine);
    stateIndex = -1;
    currentState = nullptr;
    if (!controller) ownController = std::make_unique<ActorController>(this);
}

ActorStateDef* Actor::GetStateDef(int32_t index) const {
    if (!stateCollection || index < 0 || index >= stateCollection->GetStateCount()) return nullptr;
    return stateCollection->GetState(index);
}

void Actor::TriggerControllerEvent(int32_t event) {
    if (!controller) return;
    const AnimationPlayer* player = GetAnimationPlayer();
    controller->HandleTimedEvent(event, player ? player->time : 0);
}

bool Actor::IsClipDriven() const {
    const EntityClipBinding* binding = GetClipBinding();
    return binding && binding->clip && (GetFlags() & FlagClipPlaying) != 0;
}

AnimationPlayer* Actor::GetAnimationPlayer() {
    AnimatedModelInstance* model = GetModel();
    return model ? model->player.get() : nullptr;
}

void Actor::PlayStateAnimation(const PooledString& name, bool fade, int32_t fadeMs, bool loops) {
    stateAnimationName = name;
    AnimatedModelInstance* model = GetModel();
    AnimationCache* cache = AnimationCache::GetInstance();
    if (!model || !cache) return;
    model->SetAnimation(cache->GetAnimation(name), fade ? fadeMs : 0, true);
    model->EnsurePlayer()->looping = loops;
}

void Actor::StartDeathSequence() {
    deathTimerMs = DeathTimerMs;
    SetDeathStage(1);
    SetDeathStage(2);
}
