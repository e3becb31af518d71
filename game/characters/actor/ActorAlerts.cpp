/*
 * Tells nearby NPCs that a character has attacked or been attacked, and lets each decide by its
 * own definition whether to join. Distance, relation to the character and loudness are weighed per
 * NPC, which then gets JoinAttack or JoinDefense with this actor.
 */
#include "game/ai/AICharacter.h"
#include "game/characters/Actor.h"
#include "game/characters/NPCDef.h"
#include "scene/collision/CollisionMath.h"
#include "world/World.h"

namespace {

// Neither dying nor dead, enabled, shown and available.
bool IsActive(const Actor& actor) {
    return !actor.IsDying() && !actor.IsDead() && actor.IsEnabled() &&
           (actor.GetFlags() & Entity::FlagHidden) == 0 && actor.IsAvailable();
}

} // namespace

void Actor::AlertNearbyCharacters(int32_t attack, bool loud) {
    // Recorded before the early return, so calls that alert nobody are counted too.
    ++alertCalls;
    lastAlertAttack = attack;
    lastAlertLoud = loud;
    const World* world = World::GetInstance();
    if (world == nullptr || !IsActive(*this) || (kind != Kind::Player && kind != Kind::Npc)) return;
    const int32_t shooterIndex = definition ? definition->GetDefinitionIndex() : -1;
    const Vec3& at = GetNodePosition();
    // A join may change the list's characters, never the list itself.
    for (Entity* entity : world->characters) {
        auto* other = dynamic_cast<AICharacter*>(entity);
        if (other == nullptr || other == this || other->GetKind() != Kind::Npc || !IsActive(*other))
            continue;
        const auto* own = dynamic_cast<const NPCDef*>(other->GetDefinition());
        if (own == nullptr) continue;
        const float d2 = collision::DistanceSquared(other->GetNodePosition(), at);
        // Squares are compared, which saves the root: at a distance of 15, 225 lies within a
        // squared range of 400. An NPC already in combat hears nothing, but can still join through
        // its relation below.
        const bool heard = !other->IsInCombat() && d2 <= own->detectionRangeSquared;
        if (attack == AlertAttack) {
            if ((d2 <= own->joinAttackRadiusSquared &&
                 own->relations.Has(shooterIndex, RelationTable::JoinAttack)) ||
                (heard && (loud ? own->shootingDetected : own->meleeDetected)))
                other->JoinAttack(*this);
        } else if ((d2 <= own->joinDefenseRadiusSquared &&
                    own->relations.Has(shooterIndex, RelationTable::JoinDefense)) ||
                   (heard && (loud ? own->impactDetected : own->meleeDetected))) {
            // Reached for each attack value other than AlertAttack.
            other->JoinDefense(*this);
        }
    }
}
