/*
 * Steps a random timer for each registered destination and, when it runs out, sends one group of
 * travellers to another destination. UpdateAll calls Update, which draws a goal with PickOther,
 * asks MaySendFrom whether the player could notice the departure, and leaves the spawning to Send.
 * The constructor and destructor in the header keep the shared registry that both pick methods
 * draw from. Before LoadProperties has run there are no group records, so Send returns without
 * adding anyone.
 */
#include "game/ai/population/ProcTaxiDestination.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ai/paths/GroupManager.h"
#include "game/ai/paths/PathNode.h"
#include "game/characters/Actor.h"
#include "game/objects/LevelDef.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <algorithm>

namespace {

const char* NameOf(const Entity& entity) {
    return entity.GetName() ? entity.GetName()->c_str() : "";
}

} // namespace

void ProcTaxiDestination::LoadProperties() {
    PolyLine::LoadProperties();
    static const PooledString minName("GroupSpawnTimerMin"), maxName("GroupSpawnTimerMax"),
        idleName("ParkingIdleAI"), groupsName("Groups");
    // Zeroed first so that a value from an earlier load cannot linger where GetIntProperty stores
    // nothing.
    groupSpawnTimerMin = groupSpawnTimerMax = parkingIdleAi = 0;
    GetIntProperty(minName, groupSpawnTimerMin);
    GetIntProperty(maxName, groupSpawnTimerMax);
    GetIntProperty(idleName, parkingIdleAi);
    groupRecords.clear();
    // Objects of another type are skipped. The pairs are copied and the sizes taken over
    // unchecked; Send rejects an empty or inverted record.
    if (const EntityProperty* groups = FindProperty(groupsName))
        for (uint32_t i = 0; i < groups->GetCount(); ++i)
            if (const auto* kind =
                    dynamic_cast<const ProcTaxiDestinationGroup*>(groups->GetObject(i)))
                groupRecords.push_back({kind->minimumGroupSize, kind->maxGroupSize, kind->pairs});
    elapsedMs = 0;
    RestartTimer();
    userCount = 0;
}

const PooledString* ProcTaxiDestination::GetTypeName() const {
    static const PooledString name("ProcTaxiDestination");
    return &name;
}

void ProcTaxiDestination::RestartTimer() {
    // RandomInt excludes its upper end: 5000 and 8000 give 5000 to 7999, while a maximum at or
    // below the minimum gives the minimum itself.
    const int32_t drawn = groupSpawnTimerMax > groupSpawnTimerMin
                              ? RandomInt(groupSpawnTimerMin, groupSpawnTimerMax)
                              : groupSpawnTimerMin;
    // A delay of 0 or less would send without end in one step.
    delayMs = std::max(drawn, MinimumDelayMs);
}

// One call makes at most one attempt, because the timer goes back to 0 and the delay is at least
// 1. With a delay of 3000, 2990 elapsed and a step of 50, one group is tried and the extra 40 ms
// are dropped. A refused attempt also waits for a whole new delay.
void ProcTaxiDestination::Update(uint32_t elapsed) {
    elapsedMs += int32_t(elapsed);
    while (elapsedMs >= delayMs) {
        ProcTaxiDestination* target = PickOther(this);
        Entity* first = GetNextPoint(this);
        // Without a first linked point there is no road to leave by.
        if (target && target != this && first && first->GetPosition() &&
            MaySendFrom(*first->GetPosition()))
            Send(*target);
        elapsedMs = 0;
        RestartTimer();
    }
}

bool ProcTaxiDestination::MaySendFrom(const Vec3& point) {
    World* world = World::GetInstance();
    const auto* player = dynamic_cast<const Actor*>(world ? world->GetPlayer() : nullptr);
    if (!player) return true;
    // A riding player is measured from what they ride.
    const Entity* carrier = player->IsRiding() && player->ridden ? player->ridden : player;
    const Vec3* at = carrier->GetPosition();
    const Vec3 from = at ? *at : Vec3{};
    // The view test uses the road point at the player's height, not at its own.
    if (!GroupManager::IsInView(world->GetCamera(), {point.x, point.y, from.z})) return true;
    const LevelDef* level = LevelDef::GetCurrent();
    const float minimum = level ? level->GetMiniMapMinArea() : 0.0f;
    const float dx = point.x - from.x, dy = point.y - from.y;
    // Squared and flat: with a minimum of 100, offsets of 60 and 80 give 10000 and just pass.
    // Without a level the minimum is 0, so this holds.
    return dx * dx + dy * dy >= minimum * minimum;
}

void ProcTaxiDestination::Send(ProcTaxiDestination& target) {
    World* world = World::GetInstance();
    GroupManager* groups = world ? world->GetGroupManager() : nullptr;
    const PathNode* start = AsPathNode(GetNextPoint(this));
    const PathNode* goal = AsPathNode(target.GetNextPoint(&target));
    if (!groups || !start || !goal || groupRecords.empty()) return;
    const GroupRecord& record = groupRecords[size_t(RandomInt(0, int32_t(groupRecords.size())))];
    if (record.pairs.empty() || record.maximumSize < record.minimumSize) return;
    // The added 1 makes the maximum reachable: sizes 2 to 4 draw 2, 3 or 4. Each member then draws
    // its own pair, so pairs can repeat.
    const int32_t count = RandomInt(record.minimumSize, record.maximumSize + 1);
    for (int32_t i = 0; i < count; ++i) {
        const Pair& pair = record.pairs[size_t(RandomInt(0, int32_t(record.pairs.size())))];
        // A route that cannot be built refuses the first member; the rest have no group.
        if (!groups->AddMember(start, goal, pair.driver, pair.vehicle, i, target.parkingIdleAi,
                               &target))
            return;
    }
    if (count > 0)
        LogPrintf("ProcTaxiDestination: %s sends %d travellers to %s", NameOf(*this), count,
                  NameOf(target));
}

ProcTaxiDestination* ProcTaxiDestination::PickOther(const ProcTaxiDestination* from) {
    const std::vector<ProcTaxiDestination*>& all = registry.Items();
    // With from as the only entry the outer loop below could not end.
    if (all.size() < 2) return nullptr;
    ProcTaxiDestination* taken = nullptr;
    do {
        for (int32_t draw = 0; draw < MaxPickDraws; ++draw) {
            taken = all[size_t(RandomInt(0, int32_t(all.size())))];
            // This also stops on from itself, which the outer loop answers with a fresh round of
            // draws.
            if (taken->userCount <= PreferredUsersAsGoal) break;
        }
    } while (taken == from);
    return taken;
}

ProcTaxiDestination* ProcTaxiDestination::PickRandom(Vec3& position) {
    const std::vector<ProcTaxiDestination*>& all = registry.Items();
    if (all.empty()) return nullptr;
    ProcTaxiDestination* picked = all[size_t(RandomInt(0, int32_t(all.size())))];
    // The draw above counts as the first, so at most nine more follow.
    for (int32_t draw = 1;
         all.size() >= 2 && draw < MaxPickDraws && picked->userCount >= PreferredUsersAsPlace;
         ++draw)
        picked = all[size_t(RandomInt(0, int32_t(all.size())))];
    const Vec3* at = picked->GetPosition();
    position = at ? *at : Vec3{};
    return picked;
}

void ProcTaxiDestination::UpdateAll(int32_t elapsed) {
    // A send may not add or remove destinations, but the copy keeps the walk safe if it did.
    const std::vector<ProcTaxiDestination*> all = registry.Items();
    // A negative step counts as 0 so that it cannot turn the timers back.
    for (ProcTaxiDestination* destination : all)
        destination->Update(uint32_t(std::max(elapsed, 0)));
}

int32_t ProcTaxiDestination::ClearRegistry() {
    const int32_t count = int32_t(registry.size());
    registry.ClearAll();
    return count;
}
