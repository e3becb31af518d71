/*
 * Runs an ambush quest from trigger to clean-up, steered by the row of flags its opportunity type
 * selects. TryTriggerAmbush leads to StartAmbush, which spawns the roles, takes the single
 * currentAmbushQuest slot and starts the quest; UpdateAmbush then tests the roles and ends it
 * through WinAmbush or FailAmbush. Both finish in ClearAmbush, which queues the spawned characters
 * for destruction, while ReleaseAmbush gives the slot back once the player is no longer near. The
 * role pointers own nothing, so ForgetAmbushRole has to hear of an object that goes before they
 * are used again.
 */
#include "game/quests/QuestAmbush.h"

#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/population/ProcQuest.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/MapRoutes.h"
#include "game/quests/Quest.h"
#include "scene/collision/CollisionMath.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <algorithm>

namespace {

constexpr float FullTurn = 6.2831855f;

// Role and key names of the quest's properties.
constexpr const char* AttackersKey = "attackerNPCs";
constexpr const char* VictimKey = "victim";
constexpr const char* DesperateKey = "desperate";
constexpr const char* VehicleKey = "vehicle";
constexpr const char* MinAttackersKey = "minAttackers";
constexpr const char* MaxAttackersKey = "maxAttackers";

Actor* PlayerActor() {
    World* world = World::GetInstance();
    return world ? dynamic_cast<Actor*>(world->GetPlayer()) : nullptr;
}

Vec3 PlayerPosition() {
    const Actor* player = PlayerActor();
    return player ? player->GetNodePosition() : Vec3{};
}

// A felled character lies dying until its fall ends in its corpse, which may never come (a
// character without a corpse state); none comes back, so dying counts as gone.
bool IsGone(const Actor* actor) {
    return actor == nullptr || actor->IsDead() || actor->IsDying();
}

// A random entry of the id list under key, resolved through the World's id
// table; null for a missing or empty list.
Entity* RandomEntry(const Entity& quest, const char* key) {
    const EntityProperty* list = quest.FindProperty(key);
    World* world = World::GetInstance();
    if (list == nullptr || list->GetCount() == 0 || world == nullptr) return nullptr;
    uint32_t id = 0;
    // The upper bound is treated as excluded, here and in StartAmbush: a list of 3 passes (0, 3)
    // and wants index 0, 1 or 2.
    if (!list->GetFirstWord(uint32_t(RandomInt(0, int32_t(list->GetCount()))), id)) return nullptr;
    return world->entities.FindById(id);
}

// The first value of a float key, truncated; 0 when missing.
int32_t CountKey(const Entity& quest, const char* key) {
    float value = 0.0f;
    quest.GetFloatProperty(PooledString(key), value);
    return int32_t(value);
}

int32_t IdOf(const Entity* entity) {
    return entity ? entity->GetId() : 0;
}

// Inactive or available, and no ambush current: a running quest, or a second ambush while one
// is current, would spawn its roles again and orphan the first ones.
bool CanTrigger(const Quest& quest) {
    return Quest::currentAmbushQuest == nullptr &&
           (quest.state == Quest::StateInactive || quest.state == Quest::StateAvailable);
}

// Near the player in the area, else around the quest's location.
Vec3 SpawnPoint(const Quest& quest) {
    if (quest.procQuest) return quest.procQuest->RandomPointNear(PlayerPosition());
    const Vec3 location = quest.GetLocationPosition();
    // Distance and angle are drawn separately, and z stays the location's. With d = 10 and theta =
    // 0 the point lies 10 further along y; the minimum of 1 keeps spawns off the exact location.
    const float d = RandomFloat(QuestAmbushKind::SpawnRadiusMin, QuestAmbushKind::SpawnRadiusMax);
    const float theta = RandomFloat(0.0f, FullTurn);
    return {location.x + d * std::sin(theta), location.y + d * std::cos(theta), location.z};
}

} // namespace

// V D H P T R O L VP | VL VR DL HL TA W VK
const std::array<QuestAmbushKind, QuestAmbushKind::Count> QuestAmbushKind::Kinds = {{
    {true, false, false, false, false, false, true, true, false, true, true, false, false, false,
     true, false},
    {true, false, true, false, false, true, false, false, true, false, false, false, false, false,
     true, true},
    {true, false, false, false, true, false, false, false, false, true, false, false, false, true,
     false, false},
    {true, false, true, true, false, true, false, false, false, true, false, false, true, false,
     false, false},
    {true, true, false, false, false, true, false, false, true, true, false, true, false, false,
     true, false},
    {false, false, false, false, false, true, false, false, true, false, false, false, false, false,
     true, false},
}};

const QuestAmbushKind* QuestAmbushKind::Of(int32_t opportunityType) {
    // NoOpportunity (-1) fails this test, as does 6. StartAmbush then spawns nobody but still
    // makes the quest current and starts it, and UpdateAmbush returns without judging it.
    if (opportunityType < 0 || opportunityType >= Count) return nullptr;
    return &Kinds[size_t(opportunityType)];
}

void Quest::TryTriggerAmbush() {
    if (!CanTrigger(*this)) return;
    ProcQuest* area = procQuest;
    // A quest without an area does not trigger here. CheckTick comes last, so it is asked only
    // when the player is inside the area and the area's conditions hold.
    if (area && IsPlayerNear() && area->EvaluateConditions() && area->CheckTick()) StartAmbush();
}

void Quest::StartAmbush() {
    if (!CanTrigger(*this)) return;
    // One is added because the upper bound is excluded: keys of 2 and 4 give RandomInt(2, 5), so
    // 2, 3 or 4 attackers. Missing keys read as 0 and give no attackers.
    const int32_t count =
        RandomInt(CountKey(*this, MinAttackersKey), CountKey(*this, MaxAttackersKey) + 1);
    victim = nullptr;
    desperate = nullptr;
    vehicle = nullptr;
    Actor* player = PlayerActor();
    if (const QuestAmbushKind* kind = QuestAmbushKind::Of(opportunityType)) {
        if (kind->victim) victim = SpawnAmbushNpc(RandomEntry(*this, VictimKey));
        if (kind->desperate) desperate = SpawnAmbushNpc(RandomEntry(*this, DesperateKey));
        if (kind->vehicle)
            vehicle = SpawnAmbushVehicle(RandomEntry(*this, VehicleKey), kind->vehicleNearPlayer);
        if (kind->taxi && ProcTaxiDestination::PickRandom(destination)) {
            if (victim) victim->FollowEntity(player);
            if (MapRoutes* routes = MapRoutes::GetInstance()) routes->SetRouteTarget(destination);
            routeSet = true;
        }
        // A failed spawn is skipped, so the list can end up shorter than count; the win test
        // therefore goes by the list. Both attacker branches must run before the link step, which
        // walks that list.
        if (kind->randomAttackers)
            for (int32_t i = 0; i < count; ++i)
                if (Npc* npc = SpawnAmbushNpc(RandomEntry(*this, AttackersKey)))
                    attackers.push_back(npc);
        if (kind->oneTemplate) {
            Entity* npcTemplate = RandomEntry(*this, AttackersKey);
            for (int32_t i = 0; i < count; ++i)
                if (Npc* npc = SpawnAmbushNpc(npcTemplate)) attackers.push_back(npc);
        }
        // Each attacker targets the victim, but the victim has one target, overwritten on every
        // pass: with three attackers it starts on the third.
        if (kind->link)
            for (Npc* attacker : attackers) {
                attacker->threat = victim;
                if (victim) victim->threat = attacker;
            }
        // Kind 5 sets this flag without spawning a victim, so the null test is needed even when no
        // spawn has failed.
        if (kind->victimTargetsPlayer && victim) victim->threat = player;
    }
    // While this is set, CanTrigger refuses every quest, this one included.
    currentAmbushQuest = this;
    Enable();
    Start();
    if (procQuest) procQuest->OnQuestStarted(opportunityType);
}

void Quest::UpdateAmbush() {
    const QuestAmbushKind* kind = QuestAmbushKind::Of(opportunityType);
    if (kind == nullptr) return;
    // Failure is tested before any win, so under kind 0 a victim who falls in the same update as
    // the last attacker loses the ambush. A required role that could not be spawned is null, which
    // IsGone takes as gone, so the first update fails the quest.
    if ((kind->victimMustLive && IsGone(victim)) ||
        (kind->desperateMustLive && IsGone(desperate)) ||
        (kind->vehicleMustLive && IsGone(vehicle))) {
        FailAmbush();
        return;
    }
    // Without a taxi destination there is nothing to arrive at.
    if (kind->winOnArrival && routeSet && victim &&
        collision::DistanceSquared(victim->GetNodePosition(), destination) <=
            QuestAmbushKind::ArrivalDistanceSquared) {
        // The victim has to stop following before WinAmbush, because ClearAmbush sets the pointer
        // to null.
        victim->FollowEntity(nullptr);
        WinAmbush();
        return;
    }
    if (kind->retargetVictim && victim) {
        // A target that is not an Actor casts to null here and is kept; only a missing, dead or
        // dying target is replaced. The replacement is the first live attacker in list order, not
        // the nearest.
        const auto* target = dynamic_cast<const Actor*>(victim->threat);
        if (victim->threat == nullptr || (target && (target->IsDead() || target->IsDying()))) {
            victim->ResetAi();
            auto live = std::find_if(attackers.begin(), attackers.end(),
                                     [](const Npc* attacker) { return !IsGone(attacker); });
            if (live != attackers.end()) victim->threat = *live;
        }
    }
    if (kind->winWhenAllDead) {
        // When the victim counts as an attacker, it adds one to both sides: three attackers and a
        // victim need 3 + 1 gone. Null entries count as gone, and an empty list without the
        // victim's part matches at once, 0 == 0.
        const auto gone = size_t(std::count_if(attackers.begin(), attackers.end(), IsGone));
        const size_t victimPart = kind->victimIsAttacker ? 1 : 0;
        if (gone + (victimPart && IsGone(victim) ? 1 : 0) == attackers.size() + victimPart)
            WinAmbush();
    }
}

// The characters are only cleared after Finish. ClearAmbush does not touch currentAmbushQuest, so
// the slot is left to ReleaseAmbush.
void Quest::WinAmbush() {
    Finish();
    ClearAmbush();
}

void Quest::FailAmbush() {
    Stop();
    ClearAmbush();
}

// Does nothing while the player is near, which keeps an ended ambush from starting again around
// them. Going back to inactive lets CanTrigger accept the quest on a later visit. A missing player
// counts as not near.
void Quest::ReleaseAmbush() {
    if (IsPlayerNear()) return;
    if (currentAmbushQuest == this) currentAmbushQuest = nullptr;
    state = StateInactive;
    SetLinkerState(StateInactive);
}

void Quest::ClearAmbush() {
    std::vector<Entity*> going;
    // The list is emptied into a local one first, so a ForgetAmbushRole call during the loop,
    // which erases from spawned, cannot disturb the iteration.
    going.swap(spawned);
    if (World* world = World::GetInstance())
        for (Entity* npc : going) world->QueueDestroy(npc);
    attackers.clear();
    victim = nullptr;
    desperate = nullptr;
    vehicle = nullptr;
    // Only a route set by this ambush is cleared; one that came from elsewhere stays on the map.
    if (routeSet) {
        routeSet = false;
        if (MapRoutes* routes = MapRoutes::GetInstance()) routes->ClearMapRoute();
    }
}

Npc* Quest::SpawnAmbushNpc(Entity* npcTemplate) {
    const auto* definition = dynamic_cast<const NPCDef*>(npcTemplate);
    // Spawned characters belong to the World, which destroys them.
    if (definition == nullptr || World::GetInstance() == nullptr) return nullptr;
    auto* npc = new Npc();
    npc->SpawnAt(definition, SpawnPoint(*this));
    // This list is what ClearAmbush destroys; victim, desperate and attackers merely point at the
    // same characters.
    spawned.push_back(npc);
    return npc;
}

// Near the player means a random SpawnPoint; otherwise the vehicle stands exactly at the area's
// position or, without an area, at the quest's location. It is not entered in spawned, so
// ClearAmbush drops the pointer but leaves the vehicle in the world.
Vehicle* Quest::SpawnAmbushVehicle(Entity* definition, bool nearPlayer) {
    const auto* vehicleDef = dynamic_cast<const VehicleDef*>(definition);
    if (vehicleDef == nullptr || World::GetInstance() == nullptr) return nullptr;
    Vec3 point;
    if (nearPlayer)
        point = SpawnPoint(*this);
    else if (procQuest)
        point = *procQuest->GetPosition();
    else
        point = GetLocationPosition();
    auto* made = new Vehicle();
    made->SpawnAt(vehicleDef, point);
    return made;
}

bool Quest::IsPlayerNear() const {
    // PlayerPosition falls back to the origin, so without this test a missing player would seem
    // near any quest placed there.
    if (PlayerActor() == nullptr) return false;
    const Vec3 player = PlayerPosition();
    if (procQuest) return procQuest->IsInside(player);
    return collision::DistanceSquared(player, GetLocationPosition()) <=
           QuestAmbushKind::NearDistanceSquared;
}

int32_t Quest::GetAttackerId(int32_t n) const {
    if (n < 0 || n >= GetAttackerCount()) return 0;
    return IdOf(attackers[size_t(n)]);
}

void Quest::ForgetAmbushRole(const Entity* object) {
    // A gone attacker keeps its slot as null, which counts as dead.
    for (Npc*& attacker : attackers)
        if (attacker == object) attacker = nullptr;
    // Without this, ClearAmbush would later queue an object that is already gone.
    spawned.erase(std::remove(spawned.begin(), spawned.end(), object), spawned.end());
    if (victim == object) victim = nullptr;
    if (desperate == object) desperate = nullptr;
    if (vehicle == object) vehicle = nullptr;
    // Once the area is gone, IsPlayerNear and SpawnPoint fall back to the quest's location.
    if (procQuest == object) procQuest = nullptr;
}
