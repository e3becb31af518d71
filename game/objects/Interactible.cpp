/*
 * Runs usable world objects through loading, per-step updates, damage and saving. Loading reads
 * the settings and may build a collision box; FinishInit then spawns the looping particle effect,
 * which needs the final placement. In each step the object enters the election for the player's
 * current interaction only while IsUsable and PassesEnergyTest agree, and otherwise gives up its
 * claim. Enabling, hiding and destroying switch the collision box's enabled flag and pass that on
 * to the collision world, without removing the box. Process-wide lists and quest records hold
 * plain pointers to these objects, so the destructor takes them out.
 */
#include "game/objects/Interactible.h"

#include "engine/core/DataReader.h"
#include "engine/core/PooledString.h"
#include "engine/core/StreamValues.h"
#include "fx/effects/Effect.h"
#include "fx/effects/EffectManager.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEffectPool.h"
#include "game/characters/Player.h"
#include "game/combat/Damage.h"
#include "game/objects/CollisionFlags.h"
#include "game/objects/ModelBox.h"
#include "game/quests/Quest.h"
#include "game/quests/QuestLinker.h"
#include "gui/GameScreens.h"
#include "platform/Clock.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

// Null when there is no world, no player, or a player entity of another class; callers then count
// the player's level and energy as 0.
const Player* WorldPlayer() {
    const World* world = World::GetInstance();
    return world ? dynamic_cast<const Player*>(world->GetPlayer()) : nullptr;
}

} // namespace

bool IsInteractible(const Entity* entity) {
    // Index 0 counts as no type: without this test, an entity whose own index is 0 would match
    // while typeIndex is still 0.
    return entity && Interactible::typeIndex != 0 &&
           entity->GetTypeIndex() == Interactible::typeIndex;
}

Interactible::Interactible(const LevelTypeDesc* typeRecord) : Deco(typeRecord) {
    interactibles.Add(this);
}

Interactible::~Interactible() {
    interactibles.Remove(this);
    std::erase(questGivers, this);
    std::erase(Quest::hiddenStateObjects, static_cast<Entity*>(this));
    // Quests and their linkers that are given here no longer have a place.
    for (Quest* given : Quest::quests.Items())
        if (given->location == this) given->location = nullptr;
    for (QuestLinker* linker : QuestLinker::linkers.Items())
        if (linker->interactible == this) linker->interactible = nullptr;
    if (collisionBody) {
        // The body is taken out only of the world it is in; the current world may be another one
        // by now, or none.
        if (CollisionWorld* world = CollisionWorld::GetInstance();
            world && collisionBody->world == world)
            world->RemoveObject(collisionBody.get());
        collisionBody.reset();
    }
    // The effect goes back to the pool while this object's shared pointer still holds it, so the
    // reset comes afterwards.
    if (particleEffect && particlePool) particlePool->ReturnEffect(particleEffect.get());
    particleEffect.reset();
}

const PooledString* Interactible::GetTypeName() const {
    static const PooledString name("interactible");
    return &name;
}

void Interactible::LoadProperties() {
    Deco::LoadProperties();
    SetupAimTarget(this);
    // Comes after Deco::LoadProperties, so that hooks the deco has compiled are reused, and before
    // the properties below, because Init overwrites the radius and the icon offset with defaults.
    InteractionComponent::Init(this, true);
    static const PooledString iconOffsetName("IconOffset"), radiusName("InteractRadius"),
        hitPointsName("HitPoints"), explosionRadiusName("ExplosionRadius"),
        explosionPushName("ExplosionPush"), explosionEffectName("ExplosionEffect"),
        collisionName("HasCollision"), hiddenQuestName("isHiddenQuestInteresting"),
        nameTextName("nameTextID"), levelFilterName("LevelFilter"), templateName("Template");
    GetFloatProperty(iconOffsetName, iconOffset);
    float interactRadius = DefaultRadius;
    GetFloatProperty(radiusName, interactRadius);
    SetRadius(interactRadius);
    // The finite test below is needed for NaN, which would slip through a comparison with 0 alone.
    float hitPoints = 0.0f;
    GetFloatProperty(hitPointsName, hitPoints);
    // Level data: health is a finite amount of at least 0.
    if (!std::isfinite(hitPoints) || hitPoints < 0.0f) hitPoints = 0.0f;
    InitDamage(hitPoints, 0, this);
    GetFloatProperty(explosionRadiusName, explosionRadius);
    GetFloatProperty(explosionPushName, explosionPush);
    uint32_t effectId = 0;
    // Cleared first, so a missing link, an id of 0 or an entity that is not an Effect leaves the
    // object without an explosion.
    explosionEffect = nullptr;
    if (GetLinkProperty(explosionEffectName, effectId) && effectId != 0)
        if (World* world = World::GetInstance())
            explosionEffect = dynamic_cast<const Effect*>(world->entities.FindById(effectId));
    bool hasCollision = false;
    GetBoolProperty(collisionName, hasCollision);
    bool hiddenQuest = false;
    GetBoolProperty(hiddenQuestName, hiddenQuest);
    // The search keeps a second load from listing the object twice.
    if (hiddenQuest && std::find(Quest::hiddenStateObjects.begin(), Quest::hiddenStateObjects.end(),
                                 this) == Quest::hiddenStateObjects.end())
        Quest::hiddenStateObjects.push_back(this);
    GetIntProperty(nameTextName, nameTextId);
    int32_t levelFilter = 0;
    GetIntProperty(levelFilterName, levelFilter);
    // A LevelFilter of 5 gives level 4, which a player whose level is 4 meets. With a filter of 0
    // the level is -1, so even a player at level 0 passes.
    level = levelFilter - 1;
    GetLinkProperty(templateName, templateId);
    if (hasCollision) MakeCollisionBox();
    loadTime = int32_t(ReadWallClock().seconds);
    // Never an auto-aim or lock-on target.
    UnregisterAimTarget();
}

void Interactible::MakeCollisionBox() {
    collisionBody = std::make_unique<CollisionBody>(CollisionBody::KindBox, CollisionFlags::Solid);
    collisionBody->owner = static_cast<Entity*>(this);
    // Placed before it is added, so the world receives a body that already has its position and
    // size.
    PlaceCollisionBox();
    if (CollisionWorld* world = CollisionWorld::GetInstance())
        world->AddObject(collisionBody.get());
}

void Interactible::PlaceCollisionBox() {
    // Without a box this does nothing, so SetEnabled can call it for objects that have no
    // collision.
    if (collisionBody) PlaceModelBox(*collisionBody, *this, DefaultBoxSize);
}

void Interactible::FinishInit() {
    // The template effect needs the placement of the object and its children.
    PropagateTransform();
    if (templateId != 0) {
        World* world = World::GetInstance();
        particlePool = world ? world->particleTemplates.FindById(templateId) : nullptr;
        if (particlePool) {
            // A looping effect of its own: it does not go back to the pool when it finishes.
            particleEffect = particlePool->Spawn();
            particleEffect->autoRelease = 0;
            particleEffect->Restart();
            particleEffect->active = 1;
            particleOn = true;
            const Vec3* position = GetPosition();
            const Quat* rotation = GetRotation();
            particleEffect->SetTransform(position ? *position : ZeroVector,
                                         rotation ? *rotation : IdentityRotation);
        }
    }
    ReadStateProperties();
    Deco::FinishInit();
}

void Interactible::Update(uint32_t elapsedMs) {
    Deco::Update(elapsedMs);
    // An object that is no longer usable has to drop its claim here, because the election that
    // would otherwise clear it is skipped.
    const bool usable = IsUsable() && PassesEnergyTest();
    if (usable)
        InteractionComponent::Update();
    else
        ClearActiveInteractionIfCurrent();
    if (quest) UpdateQuestVisibility(usable);
    UpdateBounds();
    if (particleEffect) {
        const bool on = IsActiveAtTimeOfDay() && IsEnabled();
        // Switched only on a change: SetParticleOn(true) restarts the effect, so calling it in
        // each step would hold the effect at its beginning.
        if (on != particleOn) SetParticleOn(on);
        if (particleOn) particleEffect->Update();
    }
}

void Interactible::UpdateQuestVisibility(bool usable) {
    if (!model) return;
    // A running main quest hides the model even when this quest could be taken. IsHidden is asked
    // before showing it again, so a quest that becomes available does not reveal an object that is
    // itself hidden.
    const bool show = usable && !Quest::runningMainQuest;
    if (show && !model->visible) {
        if (!IsHidden()) model->SetVisible(true);
    } else if (!show && model->visible) {
        model->SetVisible(false);
    }
}

bool Interactible::IsUsable() const {
    if ((GetFlags() & FlagHidden) || !IsAvailable()) return false;
    const Player* player = WorldPlayer();
    if (level > (player ? player->level : 0)) return false;
    if (!quest) return true;
    if (!quest->CanStart()) return false;
    // An offered quest not offered yet waits for the switch that unlocks every quest.
    if (quest->type == Quest::TypeOffered && !quest->unlocked) return Quest::allQuestsUnlocked;
    return true;
}

// May write to the linker: with two iterations and an index of 2, the index becomes 0 and the
// first iteration's cost applies. The test for an empty list has to come first, since entry 0
// would not exist. Without a quest, a linker or iterations there is no cost to meet.
bool Interactible::PassesEnergyTest() {
    QuestLinker* linker = quest ? quest->linker : nullptr;
    if (!linker) return true;
    if (linker->iterations.empty()) return true;
    if (linker->currentIteration < 0 ||
        size_t(linker->currentIteration) >= linker->iterations.size())
        linker->currentIteration = 0;
    const Player* player = WorldPlayer();
    return (player ? player->energy : 0) >=
           linker->iterations[size_t(linker->currentIteration)].energy;
}

void Interactible::LinkQuest(Quest* linked) {
    quest = linked;
    usableFromSaddle = true;
    // Linking another quest to the same object replaces the quest but keeps its single list entry.
    if (std::find(questGivers.begin(), questGivers.end(), this) == questGivers.end()) {
        questGiver = true;
        questGivers.push_back(this);
    }
}

void Interactible::UpdateAllAvailability() {
    for (const Interactible* interactible : questGivers) (void)interactible->IsUsable();
}

void Interactible::Use() {
    if (quest && !quest->HasRequiredWeapon()) {
        GameScreens::Get().ShowObject(quest);
        return;
    }
    // Fires the event directly: Interact is overridden to call Use, so going through it would
    // recurse without end.
    FireOnInteract();
}

void Interactible::OnDamage(Entity* attacker, Damage& damage, const WeaponInstance* source) {
    if (!IsEnabled() || damage.durationMs > 0) return;
    // The hit event fires before the health is reduced, so scripts hear the hit ahead of the
    // destroy event it may lead to.
    InteractionComponent::OnHit(attacker, damage, source);
    if (ApplyDamage(attacker, damage, false, source) == 1) Destroy();
}

void Interactible::Destroy() {
    // The box is switched off but stays in place, so enabling the object after it was disabled can
    // turn it on again.
    if (collisionBody && collisionBody->enabled) {
        collisionBody->enabled = false;
        collisionBody->UpdateInWorld();
    }
    if (explosionEffect)
        if (EffectManager* effects = EffectManager::GetInstance()) {
            const Vec3* position = GetPosition();
            const Quat* rotation = GetRotation();
            effects->Spawn(*explosionEffect, position ? *position : ZeroVector,
                           rotation ? *rotation : IdentityRotation, true, nullptr);
        }
    // OnDestroy would lead straight back into this method, so the event is fired directly.
    FireOnDestroy();
}

void Interactible::Restore() {
    // With a maximum of 100 and a health of 30, this adds 70.
    if (maxHealth > 0.0f) AddHealth(maxHealth - health);
}

float Interactible::GetHealthRatio() const {
    return maxHealth > 0.0f ? health / maxHealth : 1.0f;
}

Vec3 Interactible::GetTargetPoint() const {
    return boundCentre;
}

void Interactible::SetEnabled(bool enable) {
    // Read before the base call, which may change the state being compared.
    const bool changed = enable != IsEnabled();
    Deco::SetEnabled(enable);
    if (!changed) return;
    if (collisionBody && collisionBody->enabled != enable) {
        collisionBody->enabled = enable;
        collisionBody->UpdateInWorld();
    }
    if (!enable) ClearActiveInteractionIfCurrent();
    if (enable && maxHealth > 0.0f) {
        SetupAimTarget(this);
        RefreshBoundsFromModel();
        PlaceCollisionBox();
    }
    FollowParticleState();
}

void Interactible::SetHidden(bool hidden) {
    Deco::SetHidden(hidden);
    // The flag as the base call left it decides, not the argument, so the box and the effect
    // follow the object's actual state.
    const bool shown = !(GetFlags() & FlagHidden);
    if (collisionBody && collisionBody->enabled != shown) {
        collisionBody->enabled = shown;
        collisionBody->UpdateInWorld();
    }
    if (!shown) ClearActiveInteractionIfCurrent();
    FollowParticleState();
}

void Interactible::FollowParticleState() {
    if (!particleEffect) return;
    if (GetFlags() & FlagHidden)
        SetParticleOn(false);
    else
        SetParticleOn(IsAvailable() && IsEnabled());
}

// Needs an existing particleEffect, which both callers test for. Switching on restarts the effect
// even if it was already running.
void Interactible::SetParticleOn(bool on) {
    particleOn = on;
    particleEffect->active = on ? 1 : 0;
    if (on) particleEffect->Restart();
}

void Interactible::SyncSceneNode(int flag) {
    Deco::SyncSceneNode(flag);
    if (!particleEffect) return;
    const Vec3* position = GetPosition();
    const Quat* rotation = GetRotation();
    // Hands the object's placement on at each synchronisation, so the effect follows an object
    // that moves.
    particleEffect->SetTransform(position ? *position : ZeroVector,
                                 rotation ? *rotation : IdentityRotation);
}

int Interactible::Save(WritableStream& stream) {
    // Load reads the same order, load time, health and then the deco's record, so the two methods
    // must change together.
    WriteInt32(stream, loadTime);
    SaveHealth(stream);
    return Deco::Save(stream);
}

bool Interactible::Load(Stream& stream) {
    DataReader in(stream, "interactible");
    int32_t savedLoadTime = 0;
    if (!in.I32(savedLoadTime)) return false;
    in.Sync();
    if (!LoadHealth(stream)) return false;
    // Kept in a local until the health has been read, so a failure before this point leaves the
    // member as it was.
    loadTime = savedLoadTime;
    // A record that gives health to an object loaded without it makes it a target.
    if (maxHealth > 0.0f) RegisterReceiver();
    return Deco::Load(stream);
}
