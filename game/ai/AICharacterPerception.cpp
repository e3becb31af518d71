// What an AI character makes of the characters around it: whom it sees, which of them are allies
// and enemies, the threats it remembers, its target, and its courage.
#include "engine/core/Quat.h"
#include "engine/core/Transform.h"
#include "game/ai/AICharacter.h"
#include "game/characters/NPCDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/graph/SceneNode.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Nearest-enemy search starts from this squared distance.
constexpr float NearestEnemyStart = 999999.0f;
// The target score's weight of threat, over the summed threat of the seen enemies.
constexpr float ThreatScoreWeight = 100.0f;

const NPCDef* NpcDefinitionOf(const Actor* actor) {
    return actor ? dynamic_cast<const NPCDef*>(actor->GetDefinition()) : nullptr;
}

// The relation bits of own toward the definition of other (0 without either definition).
bool HasRelation(const NPCDef* own, const Entity* other, uint8_t bits) {
    const auto* actor = dynamic_cast<const Actor*>(other);
    const CharacterDef* theirs = actor ? actor->GetDefinition() : nullptr;
    return own && theirs && own->relations.Has(theirs->GetDefinitionIndex(), bits);
}

// The forward direction of a rotation: the image of (0, -1, 0).
Vec3 ForwardOf(const Quat& q) {
    // The identity rotation gives (0, -1, 0), and a half turn about z (z = 1, w = 0) gives (0, 1,
    // 0). A unit quaternion gives a unit vector, so the dot products taken with it can be read as
    // cosines.
    return {-2.0f * (q.x * q.y + q.z * q.w), 2.0f * (q.x * q.x + q.z * q.z) - 1.0f,
            2.0f * (q.w * q.x - q.y * q.z)};
}

float SquaredDistance(const Vec3& a, const Vec3& b) {
    const float dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
    return dx * dx + dy * dy + dz * dz;
}

bool IsDown(const Actor& actor) {
    return actor.IsDead() || actor.IsDying();
}

// Passes to skip for a model at distance from the camera; 1 at best, and within the int range
// however far the camera or however small the range (a zero range gives the largest wait).
int32_t PerceptionWaitFor(float distance, float step) {
    // A distance of 35 with a step of 10 gives 3.5, cut to 3 passes. The negated test below also
    // catches the NaN of 0 / 0 and answers 1, and the upper bound is tested before the cast
    // because converting a float too large for int32_t is undefined.
    const float passes = distance / step;
    if (!(passes >= 1.0f)) return 1;
    if (passes >= float(std::numeric_limits<int32_t>::max())) {
        return std::numeric_limits<int32_t>::max();
    }
    return int32_t(passes);
}

} // namespace

// The result is an index into threats, good only until an entry is erased; -1 means that the
// character holds no threat for who.
int32_t AICharacter::FindThreat(const Actor* who) const {
    for (size_t i = 0; i < threats.size(); ++i)
        if (threats[i].who == who) return int32_t(i);
    return -1;
}

// Threats fade on every call, but the scan of the world's characters runs only when perceptionWait
// has run out. The scan rebuilds the seen lists and the courage rate from nothing, then picks the
// targets from them.
void AICharacter::UpdatePerception() {
    bool forgot = false;
    for (Threat& entry : threats) {
        // The loss is a share of what is left, so a value shrinks ever more slowly; the threshold
        // below is what ends an entry.
        entry.value -= entry.value * frameSeconds * ThreatFadePerSecond;
        forgot = forgot || entry.value <= ForgetThreatValue;
    }
    if (forgot) {
        std::erase_if(threats, [](const Threat& t) { return t.value <= ForgetThreatValue; });
        // The seen enemies' entries moved.
        for (size_t i = 0; i < seenEnemies.size() && i < seenEnemyThreats.size(); ++i)
            seenEnemyThreats[i] = FindThreat(seenEnemies[i]);
    }
    // This counts calls, not time. Code that needs a fresh scan on the next call sets it to 0, as
    // ThreatNearestEnemy and JoinAgainst do.
    if (perceptionWait > 0) {
        --perceptionWait;
        return;
    }
    const AnimatedModelInstance* model = GetModel();
    const float cameraDistance = model ? model->cameraDistance : 0.0f;
    // The farther the model is from the camera, the rarer the scans: if the fraction of the range
    // comes to 10, a camera distance of 35 skips three calls and scans on the fourth. Without a
    // model the distance is 0 and the wait is 1.
    perceptionWait =
        PerceptionWaitFor(cameraDistance, PerceptionDistanceFraction * activationRange);

    seenEnemyThreats.clear();
    seenAllies.clear();
    seenEnemies.clear();
    // The current threat counts as seen wherever it stands, even behind the character, unless it
    // is down. The loop below passes over it so that it is not listed twice.
    auto* threatActor = dynamic_cast<Actor*>(threat);
    if (threatActor && !IsDown(*threatActor)) seenEnemies.push_back(threatActor);

    const NPCDef* own = NpcDefinitionOf(this);
    const Transform* t = GetTransform();
    viewDirection = ForwardOf(t ? t->rotation : IdentityRotation);
    // Starts again from the base on each scan; the bonuses and maluses of the characters seen are
    // then added once, not piled up from scan to scan.
    courageRecoveryRate = own ? own->courageRecoverBase : 0.0f;
    // With a head node the view follows the head instead of the body. Only the angle about z is
    // kept, so a head tilted up or down still looks level.
    if (headNode) {
        Vec3 angles;
        QuaternionToEuler(headNode->GetWorldRotation(), angles);
        Quat heading;
        QuaternionFromEuler(heading, 0.0f, 0.0f, angles.z);
        viewDirection = ForwardOf(heading);
    }
    seesPlayer = false;

    const Vec3 self = GetNodePosition();
    const World* world = World::GetInstance();
    const std::vector<Entity*> none;
    for (Entity* entity : world ? world->characters : none) {
        if (entity == this || entity == threat || (entity->GetFlags() & FlagHidden) != 0) continue;
        auto* other = dynamic_cast<Actor*>(entity);
        if (!other || IsDown(*other)) continue;
        const Vec3& at = other->GetNodePosition();
        const Vec3 delta{at.x - self.x, at.y - self.y, at.z - self.z};
        const float d = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        const float c =
            (delta.x * viewDirection.x + delta.y * viewDirection.y + delta.z * viewDirection.z) / d;
        // Two cones are tested, each with its own range and cosine, and being inside either is
        // enough. A missing definition makes seen false, which is what lets the code after the
        // continue use own unchecked.
        const bool seen = own && ((d <= own->detectionRange && c >= own->detectionCos) ||
                                  (d <= own->sightRange && c >= own->sightCos));
        if (!seen) continue;
        const bool aiTeam = other->GetKind() == Kind::Npc;
        if (other->GetKind() == Kind::Player) seesPlayer = true;

        const CharacterDef* theirs = other->GetDefinition();
        // Only another AI character's definition adds to or takes from the courage rate.
        const NPCDef* theirNpc = aiTeam ? dynamic_cast<const NPCDef*>(theirs) : nullptr;
        const int32_t theirIndex = theirs ? theirs->GetDefinitionIndex() : -1;
        bool ally = false;
        // The first list entry that names the other's definition decides: it is added to
        // seenAllies once and brings at most one bonus.
        for (size_t e = 0; theirs && e < own->courageAllies.size(); ++e) {
            if (!own->courageAllies[e].allies.Has(theirIndex, RelationTable::CourageAlly)) continue;
            ally = true;
            seenAllies.push_back(other);
            // The bonus is the other's own entry at the same place in its list.
            if (theirNpc && e < theirNpc->courageAllies.size())
                courageRecoveryRate += theirNpc->courageAllies[e].bonus;
            break;
        }
        // A FriendFire relation keeps the other out of the enemies even when it has a threat
        // entry. Otherwise a remembered threat is enough, so an attacker becomes an enemy without
        // any hostile relation.
        if (!ally && !own->relations.Has(theirIndex, RelationTable::FriendFire)) {
            if (own->relations.Has(theirIndex,
                                   RelationTable::Preys | RelationTable::IncludeToTargets) ||
                FindThreat(other) >= 0) {
                seenEnemies.push_back(other);
                if (theirNpc) courageRecoveryRate -= theirNpc->courageSightMalus;
            }
        }
        // Fear spreads from those who flee in fear or terror, to the calm.
        const bool fearful = (own->fearDetected || own->terrorDetected) &&
                             ai.state != AiStateDanger && ai.state != AiStateRoute;
        // JoinDefense changes threat and zeroes perceptionWait while this scan is still running,
        // so the threat taken over heads seenEnemies from the scan of the next call, provided it
        // is an actor that is not down.
        const auto* scared = aiTeam && fearful ? dynamic_cast<const AICharacter*>(other) : nullptr;
        if (scared && (scared->ai.state == AiStateDanger || scared->ai.state == AiStateRoute)) {
            if ((own->fearDetected && scared->ai.dangerKind == DangerKindFear) ||
                (own->terrorDetected && scared->ai.dangerKind == DangerKindTerror))
                JoinDefense(*scared);
        }
    }

    // Runs parallel to seenEnemies: entry i is the index in threats of enemy i, or -1. Whatever
    // changes either list must rebuild it.
    seenEnemyThreats.reserve(seenEnemies.size());
    for (const Actor* enemy : seenEnemies) seenEnemyThreats.push_back(FindThreat(enemy));
    // Must come before the selection, since SelectTarget keeps the old target when it finds no
    // winner.
    if (target && (IsDown(*target) || !IsCharacterAvailable(target))) target = nullptr;
    preferredTarget = nullptr;
    // The first call can only set preferredTarget, the second only target and its stored place;
    // both score the same enemies.
    SelectTarget(true);
    SelectTarget(false);
}

// Repeated hits add up in one entry. A new one goes to the end, so the indices held in
// seenEnemyThreats stay right.
void AICharacter::AddThreat(Actor* attacker, float amount) {
    const int32_t entry = FindThreat(attacker);
    if (entry >= 0)
        threats[size_t(entry)].value += amount;
    else
        threats.push_back({amount, attacker});
}

// Takes courage for a hit and keeps a sum of the losses within a time window, which
// IsCourageShaken reads.
void AICharacter::LoseCourage(int32_t damage) {
    const NPCDef* own = NpcDefinitionOf(this);
    // The loss is cut to a whole number: 7 damage at a courageLoss of 0.5 is 3.5, so 3 is taken.
    // Without a definition nothing is lost.
    const float loss = float(int32_t(float(damage) * (own ? own->courageLoss : 0.0f)));
    courage = std::max(0.0f, courage - loss);
    if (courageWindowMs > 0) {
        courageWindowLoss += loss;
    } else {
        // The hit that opens a window does not count in it.
        courageWindowLoss = 0.0f;
        // With a time of 0 no window opens, and IsCourageShaken stays false.
        courageWindowMs = own ? own->coverFartherCourageTime : 0;
    }
}

// Scores the seen enemies by nearness and threat. With hostileOnly the others are not filtered
// out: the overall winner becomes preferredTarget only if it is prey. The result tells whether
// there was a winner, not whether it was prey.
bool AICharacter::SelectTarget(bool hostileOnly) {
    if (seenEnemies.empty()) return false;
    auto threatOf = [this](size_t i) {
        const int32_t entry = i < seenEnemyThreats.size() ? seenEnemyThreats[i] : -1;
        return entry >= 0 && size_t(entry) < threats.size() ? threats[size_t(entry)].value : 0.0f;
    };
    // Starting at 1 keeps the division below defined when no enemy has a threat entry. Threats of
    // 30 and 69 sum to 100, so k is 1.
    float total = 1.0f;
    for (size_t i = 0; i < seenEnemies.size(); ++i) total += threatOf(i);
    const float k = ThreatScoreWeight / total;
    const Vec3 self = GetNodePosition();
    Actor* winner = nullptr;
    float best = 0.0f;
    for (size_t i = 0; i < seenEnemies.size(); ++i) {
        const float near = 1.0f / SquaredDistance(self, seenEnemies[i]->GetNodePosition());
        // Nearness weighs in twice. With k = 1, an enemy at distance 2 with threat 30 scores (0.25
        // + 30) * 0.25, about 7.6, and beats one at distance 4 with threat 69, which scores about
        // 4.3. On a tie the earlier entry wins.
        const float score = (near + k * threatOf(i)) * near;
        if (score > best) {
            best = score;
            winner = seenEnemies[i];
        }
    }
    if (hostileOnly) {
        if (winner && HasRelation(NpcDefinitionOf(this), winner, RelationTable::Preys))
            preferredTarget = winner;
        return winner != nullptr;
    }
    // The stored place is refreshed for a kept target too. With no seen enemies the method has
    // already returned, so the last known place stays.
    if (winner) target = winner;
    if (target) {
        targetPosition = target->GetNodePosition();
        targetRotation = target->GetNodeRotation();
    }
    return winner != nullptr;
}

// Makes the nearest enemy of the last scan the threat and asks for a new scan; target itself is
// left alone. The start value is a squared distance, so enemies about 1000 units away or more are
// not found.
bool AICharacter::ThreatNearestEnemy() {
    const Vec3 self = GetNodePosition();
    Actor* nearest = nullptr;
    float best = NearestEnemyStart;
    for (Actor* enemy : seenEnemies) {
        const float s = SquaredDistance(self, enemy->GetNodePosition());
        if (s < best) {
            best = s;
            nearest = enemy;
        }
    }
    if (!nearest) return false;
    threat = nearest;
    perceptionWait = 0;
    targetPosition = nearest->GetNodePosition();
    targetRotation = nearest->GetNodeRotation();
    return true;
}

// Tests range, and with useCone the angle too, but not what stands between. The angle is measured
// from the body's forward direction, not from the head's viewDirection.
bool AICharacter::CanSeeTarget(bool useCone) const {
    const NPCDef* own = NpcDefinitionOf(this);
    if (!target || !own) return false;
    const Vec3& self = GetNodePosition();
    const Vec3& at = target->GetNodePosition();
    Vec3 direction{at.x - self.x, at.y - self.y, at.z - self.z};
    const float squared = SquaredDistance(self, at);
    if (useCone) {
        // A target at the same spot keeps the raw (zero) difference.
        Vec3Normalize(direction);
        const Transform* t = GetTransform();
        const Vec3 forward = ForwardOf(t ? t->rotation : IdentityRotation);
        const float c = forward.x * direction.x + forward.y * direction.y + forward.z * direction.z;
        if (c < own->sightCos) return false;
    }
    return squared <= own->sightRange * own->sightRange;
}

bool AICharacter::HasShot() const {
    if (!target || !CanSeeTarget(false)) return false;
    const bool inCover = coverSource && GetMoveMode() == ModeCover;
    // While the character is going to where it last saw the target, it has a shot only from cover.
    if (goingToLastSeen && !inCover) return false;
    const WeaponInstance* slot = GetCurrent();
    return slot && slot->definition;
}

void AICharacter::JoinAgainst(const AICharacter& other, Entity* joined) {
    // Refusing the threat already held matters: a scared neighbour is met again on each scan, and
    // taking its threat anew would zero perceptionWait each time and defeat the wait.
    if (other.GetKind() != Kind::Npc || !joined || joined == threat || joined == this ||
        HasRelation(NpcDefinitionOf(this), joined, RelationTable::FriendFire))
        return;
    threat = joined;
    // Only a character can be a target.
    if (auto* character = dynamic_cast<Actor*>(joined)) target = character;
    perceptionWait = 0;
}

// Takes over whom the caller is attacking, while JoinDefense takes over what threatens the caller.
void AICharacter::JoinAttack(const Actor& other) {
    if (const auto* caller = dynamic_cast<const AICharacter*>(&other))
        JoinAgainst(*caller, caller->target);
}

void AICharacter::JoinDefense(const Actor& other) {
    if (const auto* caller = dynamic_cast<const AICharacter*>(&other))
        JoinAgainst(*caller, caller->threat);
}

bool AICharacter::HasCourage() const {
    const NPCDef* own = NpcDefinitionOf(this);
    return own && courage / maxCourage >= own->courageThreshold;
}

// With a maxCourage of 100 and a coverFartherCourageLoss of 0.2, losing 20 within the open window
// is enough.
bool AICharacter::IsCourageShaken() const {
    const NPCDef* own = NpcDefinitionOf(this);
    return own && courageWindowMs > 0 &&
           courageWindowLoss / maxCourage >= own->coverFartherCourageLoss;
}

void AICharacter::ForgetCharacter(const Entity* leaving) {
    if (!leaving) return;
    for (Actor* actor : Actor::allActors.Items())
        if (auto* ai = dynamic_cast<AICharacter*>(actor); ai && ai != leaving)
            ai->ForgetReferencesTo(leaving);
}

// Clears the pointers that this character holds to leaving. For pathOwner only the owner is
// dropped; the points of the path stay and can still be followed.
void AICharacter::ForgetReferencesTo(const Entity* leaving) {
    if (target == leaving) target = nullptr;
    if (threat == leaving) threat = nullptr;
    if (preferredTarget == leaving) preferredTarget = nullptr;
    if (aiTarget == leaving) SetAiTarget(nullptr);
    if (ai.followTarget == leaving) ai.followTarget = nullptr;
    if (ai.vehicleToMount == leaving) ai.vehicleToMount = nullptr;
    if (patrolPath == leaving) patrolPath = nullptr;
    if (followPointsTarget == leaving) followPointsTarget = nullptr;
    if (pathOwner == leaving) pathOwner = nullptr;
    std::erase_if(threats, [leaving](const Threat& t) { return t.who == leaving; });
    std::erase(seenAllies, leaving);
    std::erase(seenEnemies, leaving);
    // The erasures above shift the entries of both lists, so the indices are found anew.
    seenEnemyThreats.clear();
    for (const Actor* enemy : seenEnemies) seenEnemyThreats.push_back(FindThreat(enemy));
}
