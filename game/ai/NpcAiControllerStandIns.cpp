// Least forms of the character services the behaviour controller and the alerts call, which
// the locomotion, perception and cover code give in full. Each keeps to the fields the full form
// sets, so that the controller's answers stay the same.
#include "game/ai/AICharacter.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/NPCDef.h"
#include "scene/collision/CollisionMath.h"

namespace {

constexpr float NoEnemyDistanceSquared = 999999.0f;

// The other's choice that a join adopts, unless this character may not turn on it.
void Adopt(AICharacter& self, const Actor& other, Entity* chosen) {
    if (other.GetKind() != Actor::Kind::Npc || chosen == nullptr || chosen == self.threat ||
        chosen == &self)
        return;
    const auto* own = dynamic_cast<const NPCDef*>(self.GetDefinition());
    auto* actor = dynamic_cast<Actor*>(chosen);
    const CharacterDef* theirs = actor ? actor->GetDefinition() : nullptr;
    if (own && theirs &&
        own->relations.Has(theirs->GetDefinitionIndex(), RelationTable::FriendFire))
        return;
    self.threat = chosen;
    self.target = actor;
    self.perceptionWait = 0;
}

} // namespace

void AICharacter::MoveTo(const Vec3& point, float radius, bool flag, float offset,
                         bool /*asDetour*/) {
    goalPoint = point;
    arrivalRadius = radius;
    moveFlag = flag;
    goalOffset = offset;
}

void AICharacter::SetMoveAction(int32_t action) {
    moveAction = action;
    moveActionDone = false;
    moveActionStep = 0;
}

void AICharacter::ChooseNextMoveAction() {
    SetMoveAction(1);
}

// Every move action finishes at once.
void AICharacter::UpdateMoveAction() {
    moveActionDone = true;
}

void AICharacter::StopMoving() {}

void AICharacter::PlayIdleState() {
    static const PooledString idle("Idle");
    SetStateByLabel(idle);
}

bool AICharacter::ThreatNearestEnemy() {
    Actor* nearest = nullptr;
    float best = NoEnemyDistanceSquared;
    for (Actor* enemy : seenEnemies) {
        if (enemy == nullptr) continue;
        const float d2 = collision::DistanceSquared(enemy->GetNodePosition(), GetNodePosition());
        if (d2 < best) {
            best = d2;
            nearest = enemy;
        }
    }
    if (nearest == nullptr) return false;
    threat = nearest;
    perceptionWait = 0;
    targetPosition = nearest->GetNodePosition();
    if (const Quat* rotation = nearest->GetRotation()) targetRotation = *rotation;
    return true;
}

void AICharacter::JoinAttack(Actor& other) {
    if (auto* ai = dynamic_cast<AICharacter*>(&other)) Adopt(*this, other, ai->target);
}

void AICharacter::JoinDefense(Actor& other) {
    if (auto* ai = dynamic_cast<AICharacter*>(&other)) Adopt(*this, other, ai->threat);
}

void AICharacter::FollowEntity(Entity* entity) {
    ai.SetFollowTarget(entity, -1);
}

bool AICharacter::IsInCombat() const {
    return ai.state == NpcAiController::StateDanger || ai.state == NpcAiController::StateRoute;
}
