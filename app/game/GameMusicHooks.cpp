#include "app/game/GameMusicHooks.h"

#include "engine/core/Vec3.h"
#include "game/ai/Npc.h"
#include "game/combat/AimTarget.h"
#include "game/objects/LevelDef.h"
#include "scene/collision/CollisionMath.h"
#include "sound/MusicManager.h"
#include "world/World.h"

namespace {

// A character the player fights: a living NPC in play, hostile to him.
const Npc* HostileOwner(const AimTarget& target) {
    const Entity* owner = target.GetAimOwner();
    if (!owner || (owner->GetFlags() & Entity::FlagHidden) || !owner->IsAvailable()) return nullptr;
    const auto* npc = dynamic_cast<const Npc*>(owner);
    if (!npc || npc->GetKind() != Actor::Kind::Npc || npc->IsDying() || npc->IsDead())
        return nullptr;
    return npc->IsHostile() ? npc : nullptr;
}

// Only a playable level fights; the reach is as far as the minimap shows at its widest, and a
// hostile exactly at it is not near.
bool HostileNearPlayer() {
    const LevelDef* level = LevelDef::GetCurrent();
    if (!level || !level->IsPlayable()) return false;
    const World* world = World::GetInstance();
    const Entity* player = world ? world->GetPlayer() : nullptr;
    const Vec3* at = player ? player->GetPosition() : nullptr;
    const Vec3 centre = at ? *at : Vec3{};
    const float radius = level->GetMiniMapMaxArea();
    for (const AimTarget* target : AimTarget::aimTargets.Items()) {
        const Npc* npc = target ? HostileOwner(*target) : nullptr;
        if (!npc) continue;
        // Where he is in the world: a rider's own position is his seat's, local to his mount.
        if (radius * radius > collision::DistanceSquared(centre, npc->GetNodePosition()))
            return true;
    }
    return false;
}

} // namespace

void InstallMusicHooks() {
    MusicManager::Surroundings surroundings = MusicManager::GetSurroundings();
    surroundings.hostileNear = HostileNearPlayer;
    MusicManager::SetSurroundings(surroundings);
}

void RemoveMusicHooks() {
    MusicManager::Surroundings surroundings = MusicManager::GetSurroundings();
    surroundings.hostileNear = nullptr;
    MusicManager::SetSurroundings(surroundings);
}
