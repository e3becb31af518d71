// Taking a run-time character out of play, the spawn source it belongs to, and its hostility
// toward the player.
#include "game/ai/Npc.h"

#include "fx/effects/EffectManager.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Player.h"
#include "game/objects/MapRoutes.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "world/World.h"

namespace {

// Fade of the weapon sounds when the character leaves play or dies.
constexpr int32_t WeaponSoundFadeMs = 100;
// The danger behaviours that fight without the character's own target rules.
constexpr int32_t MaxTargetingDangerAi = 5;

const Actor* PlayerCharacter() {
    const World* world = World::GetInstance();
    return world ? dynamic_cast<const Actor*>(world->GetPlayer()) : nullptr;
}

} // namespace

uint8_t Npc::RelationTo(const Entity* other) const {
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    const auto* actor = dynamic_cast<const Actor*>(other);
    const CharacterDef* theirs = actor ? actor->GetDefinition() : nullptr;
    // The table's read is checked: a class beyond it has no relation bits.
    return own && theirs ? own->relations.Get(theirs->GetDefinitionIndex()) : 0;
}

bool Npc::IsPlayerSide(const Entity* who) {
    const auto* actor = dynamic_cast<const Actor*>(who);
    return actor && actor->GetKind() == Kind::Player;
}

bool Npc::IsHostile() const {
    const uint8_t relation = RelationTo(PlayerCharacter());
    if (relation & RelationTable::Preys) return true;
    const auto* own = dynamic_cast<const NPCDef*>(definition);
    if (!IsInCombat() || !own || own->dangerAi > MaxTargetingDangerAi) return false;
    if (relation & RelationTable::IncludeToTargets) return true;
    return IsPlayerSide(target);
}

bool Npc::HasFriendFireWithPlayer() const {
    return (RelationTo(PlayerCharacter()) & RelationTable::FriendFire) != 0;
}

void Npc::SetSpawnSource(ProcTaxiDestination* source) {
    if (!source) return;
    ++source->userCount;
    spawnSource = source;
}

void Npc::StopSounds() {
    stateSoundPlayer.StopAll(stateSoundPlayer.GetDefaultFade());
    GetSoundPlayer().StopAll(WeaponSoundFadeMs);
}

void Npc::RemoveAttachedEffect() {
    if (attachedEffect)
        if (EffectManager* effects = EffectManager::GetInstance()) effects->Remove(attachedEffect);
    attachedEffect = nullptr;
}

void Npc::Despawn() {
    if (MapRoutes* routes = MapRoutes::GetInstance()) routes->RemoveIcon(this);
    if (spawnSource) {
        --spawnSource->userCount;
        spawnSource = nullptr;
    }
    burnEffect.Stop(true);
    // Leaving the aim-target list also makes the projectile pool's homing shots forget it.
    UnregisterAimTarget();
    ForgetCharacter(this);
    if (World* world = World::GetInstance())
        if (auto* player = dynamic_cast<Player*>(world->GetPlayer());
            player && player->currentInteraction == this)
            player->currentInteraction = nullptr;
    SetUpdating(false);
    SetDrawing(false);
    SetDeathStage(1);
    if (AnimatedModelInstance* m = GetModel())
        if (RenderScene* scene = RenderScene::GetCurrent()) scene->RemoveRenderable(m);
    CollisionWorld* collision = CollisionWorld::GetInstance();
    if (capsuleBody && collision && capsuleBody->world == collision)
        collision->RemoveObject(capsuleBody.get());
    StopSounds();
    RemoveAttachedEffect();
}
