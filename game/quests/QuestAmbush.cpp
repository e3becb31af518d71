#include "game/quests/QuestAmbush.h"

#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/ProcQuest.h"
#include "game/ai/ProcTaxiDestination.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "gui/Minimap.h"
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

bool IsGone(const Actor* actor) {
    return actor == nullptr || actor->IsDead();
}

// A random entry of the id list under key, resolved through the World's id
// table; null for a missing or empty list.
Entity* RandomEntry(const Entity& quest, const char* key) {
    const EntityProperty* list = quest.FindProperty(key);
    World* world = World::GetInstance();
    if (list == nullptr || list->GetCount() == 0 || world == nullptr) return nullptr;
    uint32_t id = 0;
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

} // namespace

// V D H P T R O L VP | VL VR DL HL TA W VK
const std::array<QuestAmbush::Kind, QuestAmbush::KindCount> QuestAmbush::Kinds = {{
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

const QuestAmbush::Kind* QuestAmbush::KindOf(int32_t opportunityType) {
    if (opportunityType < 0 || opportunityType >= KindCount) return nullptr;
    return &Kinds[size_t(opportunityType)];
}

QuestAmbush::~QuestAmbush() {
    all.Remove(this);
    if (current == this) current = nullptr;
}

bool QuestAmbush::CanTrigger() const {
    const int32_t state = quest.GetQuestState();
    return current == nullptr && (state == StateInactive || state == StateAvailable);
}

void QuestAmbush::TryTriggerAmbush() {
    // A running quest, or a second ambush while one is current, would spawn its
    // roles again and orphan the first ones.
    if (!CanTrigger()) return;
    ProcQuest* area = quest.GetProcQuest();
    if (area && IsPlayerNear() && area->EvaluateConditions() && area->CheckTick()) StartAmbush();
}

void QuestAmbush::StartAmbush() {
    if (!CanTrigger()) return;
    const int32_t count = RandomInt(CountKey(quest.GetQuestObject(), MinAttackersKey),
                                    CountKey(quest.GetQuestObject(), MaxAttackersKey) + 1);
    victim = nullptr;
    desperate = nullptr;
    vehicle = nullptr;
    Actor* player = PlayerActor();
    if (const Kind* kind = KindOf(quest.GetOpportunityType())) {
        if (kind->victim) victim = SpawnAmbushNpc(RandomEntry(quest.GetQuestObject(), VictimKey));
        if (kind->desperate)
            desperate = SpawnAmbushNpc(RandomEntry(quest.GetQuestObject(), DesperateKey));
        if (kind->vehicle)
            vehicle = SpawnAmbushVehicle(RandomEntry(quest.GetQuestObject(), VehicleKey),
                                         kind->vehicleNearPlayer);
        if (kind->taxi && ProcTaxiDestination::PickRandom(destination)) {
            if (victim) victim->AttackTarget(player);
            if (Minimap* minimap = Minimap::GetInstance()) minimap->SetRouteTarget(destination);
            routeSet = true;
        }
        if (kind->randomAttackers)
            for (int32_t i = 0; i < count; ++i)
                if (Npc* npc = SpawnAmbushNpc(RandomEntry(quest.GetQuestObject(), AttackersKey)))
                    attackers.push_back(npc);
        if (kind->oneTemplate) {
            Entity* npcTemplate = RandomEntry(quest.GetQuestObject(), AttackersKey);
            for (int32_t i = 0; i < count; ++i)
                if (Npc* npc = SpawnAmbushNpc(npcTemplate)) attackers.push_back(npc);
        }
        if (kind->link)
            for (Npc* attacker : attackers) {
                attacker->SetAiTarget(victim);
                if (victim) victim->SetAiTarget(attacker);
            }
        if (kind->victimTargetsPlayer && victim) victim->SetAiTarget(player);
    }
    current = this;
    quest.Enable();
    quest.Start();
    if (quest.GetProcQuest()) quest.GetProcQuest()->OnQuestStarted(quest.GetOpportunityType());
}

void QuestAmbush::UpdateAmbush() {
    const Kind* kind = KindOf(quest.GetOpportunityType());
    if (kind == nullptr) return;
    if ((kind->victimMustLive && IsGone(victim)) ||
        (kind->desperateMustLive && IsGone(desperate)) ||
        (kind->vehicleMustLive && IsGone(vehicle))) {
        FailAmbush();
        return;
    }
    // Without a taxi destination there is nothing to arrive at.
    if (kind->winOnArrival && routeSet && victim &&
        collision::DistanceSquared(victim->GetNodePosition(), destination) <=
            ArrivalDistanceSquared) {
        victim->AttackTarget(nullptr);
        WinAmbush();
        return;
    }
    if (kind->retargetVictim && victim) {
        const auto* target = dynamic_cast<const Actor*>(victim->aiTarget);
        if (victim->aiTarget == nullptr || (target && (target->IsDead() || target->IsDying()))) {
            victim->ResetAi();
            auto live = std::find_if(attackers.begin(), attackers.end(),
                                     [](const Npc* attacker) { return !IsGone(attacker); });
            if (live != attackers.end()) victim->SetAiTarget(*live);
        }
    }
    if (kind->winWhenAllDead) {
        const auto gone = size_t(std::count_if(attackers.begin(), attackers.end(), IsGone));
        const size_t victimPart = kind->victimIsAttacker ? 1 : 0;
        if (gone + (victimPart && IsGone(victim) ? 1 : 0) == attackers.size() + victimPart)
            WinAmbush();
    }
}

void QuestAmbush::WinAmbush() {
    quest.Finish();
    ClearAmbush();
}

void QuestAmbush::FailAmbush() {
    quest.Stop();
    ClearAmbush();
}

void QuestAmbush::ReleaseAmbush() {
    if (IsPlayerNear()) return;
    if (current == this) current = nullptr;
    quest.Deactivate();
}

void QuestAmbush::ClearAmbush() {
    std::vector<Entity*> going;
    going.swap(spawned);
    if (World* world = World::GetInstance())
        for (Entity* npc : going) world->QueueDestroy(npc);
    attackers.clear();
    victim = nullptr;
    desperate = nullptr;
    vehicle = nullptr;
    if (routeSet) {
        routeSet = false;
        if (Minimap* minimap = Minimap::GetInstance()) minimap->ClearMapRoute();
    }
}

Npc* QuestAmbush::SpawnAmbushNpc(Entity* npcTemplate) {
    const auto* definition = dynamic_cast<const NPCDef*>(npcTemplate);
    // Spawned characters belong to the World, which destroys them.
    if (definition == nullptr || World::GetInstance() == nullptr) return nullptr;
    auto* npc = new Npc();
    npc->SpawnAt(definition, SpawnPoint());
    spawned.push_back(npc);
    return npc;
}

Vehicle* QuestAmbush::SpawnAmbushVehicle(Entity* definition, bool nearPlayer) {
    const auto* vehicleDef = dynamic_cast<const VehicleDef*>(definition);
    if (vehicleDef == nullptr || World::GetInstance() == nullptr) return nullptr;
    Vec3 point;
    if (nearPlayer)
        point = SpawnPoint();
    else if (quest.GetProcQuest())
        point = *quest.GetProcQuest()->GetPosition();
    else
        point = quest.GetLocationPosition();
    auto* made = new Vehicle();
    made->SpawnAt(vehicleDef, point);
    return made;
}

bool QuestAmbush::IsPlayerNear() const {
    if (PlayerActor() == nullptr) return false;
    const Vec3 player = PlayerPosition();
    if (quest.GetProcQuest()) return quest.GetProcQuest()->IsInside(player);
    return collision::DistanceSquared(player, quest.GetLocationPosition()) <= NearDistanceSquared;
}

Vec3 QuestAmbush::SpawnPoint() const {
    if (quest.GetProcQuest()) return quest.GetProcQuest()->RandomPointNear(PlayerPosition());
    const Vec3 location = quest.GetLocationPosition();
    const float d = RandomFloat(SpawnRadiusMin, SpawnRadiusMax);
    const float theta = RandomFloat(0.0f, FullTurn);
    return {location.x + d * std::sin(theta), location.y + d * std::cos(theta), location.z};
}

int32_t QuestAmbush::GetAttackerId(int32_t n) const {
    if (n < 0 || n >= GetAttackerCount()) return 0;
    return IdOf(attackers[size_t(n)]);
}

int32_t QuestAmbush::GetVictim() const {
    return IdOf(victim);
}

int32_t QuestAmbush::GetDesperate() const {
    return IdOf(desperate);
}

int32_t QuestAmbush::GetVehicle() const {
    return IdOf(vehicle);
}

void QuestAmbush::Forget(const Entity* object) {
    // A gone attacker keeps its slot as null, which counts as dead.
    for (Npc*& attacker : attackers)
        if (attacker == object) attacker = nullptr;
    spawned.erase(std::remove(spawned.begin(), spawned.end(), object), spawned.end());
    if (victim == object) victim = nullptr;
    if (desperate == object) desperate = nullptr;
    if (vehicle == object) vehicle = nullptr;
}
