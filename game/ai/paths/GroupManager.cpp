/*
 * Runs the convoys from creation to arrival and keeps separate plain lists of grouped characters.
 * Member number 0 creates a group from a route and later numbers join the newest group, so a
 * group's members have to be added before the next leader. Update then moves the groups, giving
 * members a vehicle and rider near the player and letting them travel as plain numbers elsewhere.
 * Groups own their member records, but riders and vehicles are raw pointers that have to be
 * despawned or handed to the world before a record goes.
 */
#include "game/ai/paths/GroupManager.h"

#include "engine/core/FastSqrt.h"
#include "engine/core/Log.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/ConvoyGroup.h"
#include "game/ai/paths/ConvoyMember.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PolyLine.h"
#include "game/ai/population/ProcTaxiDestination.h"
#include "game/characters/Actor.h"
#include "game/characters/Rider.h"
#include "game/characters/Vehicle.h"
#include "game/characters/VehicleDef.h"
#include "game/objects/LevelDef.h"
#include "game/quests/Quest.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/Distance2D.h"
#include "scene/graph/CameraNode.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

float HorizontalDistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy;
}

float DistanceSquared(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

// Speed code 0 or 1 (and any code read as unsigned 1 or 0) drives at the vehicle's share.
float SpeedForCode(int32_t code, const VehicleDef* vehicleDef) {
    const uint32_t raw = uint32_t(code);
    if (raw <= 1)
        return GroupManager::DefaultSpeedShare * (vehicleDef ? vehicleDef->maxSpeed : 0.0f);
    return float(code);
}

} // namespace

GroupManager::GroupManager() = default;
GroupManager::~GroupManager() = default;

ConvoyGroup* GroupManager::GetGroup(size_t index) const {
    return index < groups.size() ? groups[index].get() : nullptr;
}

ConvoyMember* GroupManager::AddMember(const PathNode* start, const PathNode* goal,
                                      const NPCDef* riderDef, const VehicleDef* vehicleDef,
                                      int32_t number, int32_t idleKind,
                                      ProcTaxiDestination* spawnSource) {
    std::vector<Vec3> route;
    std::vector<float> widths;
    std::vector<int32_t> speeds;
    // Only a new group needs the route; a joining member travels its group's.
    if (number == 0 && (!start || !goal || start == goal ||
                        !PathNetwork::FindPathWithWidths(start, goal, route, widths, speeds))) {
        LogPrintf("GroupManager: no road route from node %d to node %d; no convoy made",
                  start ? start->GetId() : 0, goal ? goal->GetId() : 0);
        return nullptr;
    }
    return AddMember(route, widths, speeds, riderDef, vehicleDef, number, idleKind, spawnSource);
}

ConvoyMember* GroupManager::AddMember(const std::vector<Vec3>& route,
                                      const std::vector<float>& widths,
                                      const std::vector<int32_t>& speeds, const NPCDef* riderDef,
                                      const VehicleDef* vehicleDef, int32_t number,
                                      int32_t idleKind, ProcTaxiDestination* spawnSource) {
    if (number < 0) {
        LogPrintf("GroupManager: convoy member number %d refused", number);
        return nullptr;
    }
    ConvoyGroup* group = nullptr;
    // The new group stays outside groups until its curve and first member exist, so a refused
    // route leaves nothing behind.
    std::unique_ptr<ConvoyGroup> made;
    if (number == 0) {
        made = std::make_unique<ConvoyGroup>();
        if (!made->BuildCurve(route, widths, speeds)) {
            LogPrintf("GroupManager: a route of %zu points makes no convoy", route.size());
            return nullptr;
        }
        group = made.get();
    } else {
        if (groups.empty()) {
            LogPrintf("GroupManager: convoy member %d has no group to join", number);
            return nullptr;
        }
        group = groups.back().get();
    }
    auto member = std::make_unique<ConvoyMember>();
    member->slot = number;
    member->index = 1;
    // Numbers 1 and 2 share row k = 1, numbers 3 and 4 row 2. Number 3 gets back -2 and lateral
    // -2, number 4 lateral 2; the leader's zeros keep it on the curve point.
    const int32_t k = int32_t(0.5f + 0.5f * float(number));
    member->back = -k;
    member->lateral = (number % 2) != 0 ? -k : k;
    // Curve point 0 is the extra one before the route, so travel begins at point 1 with the
    // distance up to it already counted.
    member->distance = group->arcLength[member->index];
    member->segmentFraction = 0.0f;
    member->riderDef = riderDef;
    member->vehicleDef = vehicleDef;
    member->idleKind = idleKind;
    member->spawnSource = spawnSource;
    member->group = group;
    // speeds has no entries for the extra points, so speeds[index] belongs to the route point at
    // which the segment ends.
    member->speed = SpeedForCode(group->speeds[member->index], vehicleDef);
    // The record lives on the heap, so the returned pointer survives growth of the member list but
    // not the member's removal.
    ConvoyMember* added = member.get();
    group->members.push_back(std::move(member));
    if (made) groups.push_back(std::move(made));
    return added;
}

void GroupManager::Update() {
    ++updateCount;
    if (Quest::runningMainQuest) {
        RemoveAllGroups();
        return;
    }
    // RemoveMember and RemoveRiderMember can empty a group without erasing it. Walking backwards
    // keeps the positions still to be visited valid after an erase.
    for (size_t i = groups.size(); i-- > 0;)
        if (groups[i]->members.empty()) EraseGroup(i);
    World* world = World::GetInstance();
    const int32_t stepMs = world ? world->logicStepMs : World::DefaultLogicStepMs;
    ProcTaxiDestination::UpdateAll(stepMs);

    if (!groups.empty()) {
        // One group per update is checked against the others. The modulo brings cursor back in
        // range when groups have gone since the last call.
        cursor %= uint32_t(groups.size());
        CheckOverlap(cursor, false);
        cursor = (cursor + 1) % uint32_t(groups.size());
    }
    const LevelDef* level = LevelDef::GetCurrent();
    const float range = level ? level->GetMiniMapMaxArea() : 0.0f;
    const Entity* player = world ? world->GetPlayer() : nullptr;
    const Vec3 at = player ? PositionOf(*player) : Vec3{};
    // A group with no members left goes in its own step; the walk keeps the later ones.
    for (size_t i = 0; i < groups.size();) {
        if (UpdateGroup(*groups[i], stepMs, range * range, at))
            EraseGroup(i);
        else
            ++i;
    }
}

// Works in two passes: the first finds the slowest speed and the progress, the second moves the
// members by one common step, so the formation keeps together. Speeds 10 and 8 over 50 ms give
// each member 0.4 units. Returns true when no member is left, which tells Update to erase the
// group.
bool GroupManager::UpdateGroup(ConvoyGroup& group, int32_t stepMs, float rangeSquared,
                               const Vec3& player) {
    const float stepSeconds = float(stepMs) / 1000.0f;
    const size_t count = group.points.size();
    float step = group.Length();
    float slowest = 1e9f;
    bool passed = false;
    float fraction = 0.0f;
    for (const auto& member : group.members) {
        step = std::min(step, member->speed * stepSeconds);
        slowest = std::min(slowest, member->speed);
        const uint32_t i = member->index;
        if (group.spawned && member->rider) {
            const Vec3& q = member->rider->GetNodePosition();
            passed = HorizontalDistanceSquared(q, group.points[i + 1]) < PassedDistanceSquared;
            const Vec3& c = group.points[i];
            const Vec3& n = group.points[i + 1];
            fraction =
                std::clamp((n.x - c.x) * (q.x - c.x) + (n.y - c.y) * (q.y - c.y), 0.0f, 1.0f);
        } else {
            passed = member->distance >= group.arcLength[i + 1];
            fraction = 0.0f;
        }
    }
    bool inRange = false;
    int32_t kept = 0;
    for (size_t m = 0; m < group.members.size();) {
        ConvoyMember& member = *group.members[m];
        member.minSpeed = slowest;
        member.distance += step;
        if (passed) {
            ++member.index;
            // The last segment leads only to the extra end point, so it is not travelled. A route
            // of 3 points has count 5: segments 1 and 2 are driven and index 3 arrives.
            if (member.index + 2 >= count) {
                ArriveMember(member);
                group.members.erase(group.members.begin() + ptrdiff_t(m));
                continue;
            }
            if (member.index + 3 >= count && member.vehicle) {
                // On the last driven segment the member slows to 1, and through the slowest speed
                // the whole group follows on the next update.
                member.nearEnd = 1;
                member.speed = 1.0f;
            } else if (const int32_t code = group.speeds[member.index]; code == 1) {
                member.speed = SpeedForCode(code, member.vehicleDef);
            } else if (code != 0) {
                // Code 0 matches no branch and keeps the previous segment's speed, whereas
                // AddMember reads a 0 at the start as the vehicle's share.
                member.speed = float(code);
            }
        }
        // Closes the gaps that arrivals leave, so single file is counted from 0 again; lateral and
        // back stay as assigned on joining.
        member.slot = kept++;
        const uint32_t i = member.index;
        if (group.spawned) {
            member.segmentFraction = fraction;
        } else {
            const float span = group.arcLength[i + 1] - group.arcLength[i];
            // A zero-length segment counts as travelled.
            member.segmentFraction =
                span > 0.0f ? (member.distance - group.arcLength[i]) / span : 1.0f;
        }
        group.Place(member);
        const Vec3 slot{member.position.x + member.offset.x, member.position.y + member.offset.y,
                        member.position.z + member.offset.z};
        // One member in range is enough to bring in the whole group.
        if (rangeSquared > DistanceSquared(slot, player)) inRange = true;
        ++m;
    }
    const bool wasSpawned = group.spawned != 0;
    if (!wasSpawned && inRange && !group.members.empty()) {
        // Set before spawning so that the Place call in SpawnMember already uses the measured
        // sizes.
        group.sizedFormation = 1;
        for (const auto& member : group.members) SpawnMember(group, *member);
        group.outOfRangeMs = 0;
    }
    if (group.spawned && (!wasSpawned || !inRange)) {
        group.outOfRangeMs += stepMs;
        if (group.outOfRangeMs > OutOfRangeLimitMs) {
            // Only the riders and vehicles go; the records stay and travel on as numbers, ready to
            // be spawned again.
            for (const auto& member : group.members) DespawnMember(*member);
            group.spawned = 0;
        }
    }
    return group.members.empty();
}

void GroupManager::SpawnMember(ConvoyGroup& group, ConvoyMember& member) {
    const Vec3& from = group.points[member.index];
    const Vec3& to = group.points[member.index + 1];
    Vec3 heading{to.x - from.x, to.y - from.y, 0.0f};
    const float length = std::sqrt(heading.x * heading.x + heading.y * heading.y);
    if (length > 0.0f) heading = {heading.x / length, heading.y / length, 0.0f};

    auto* vehicle = new Vehicle();
    vehicle->SpawnFromDef(member.vehicleDef);
    member.vehicle = vehicle;
    group.spawned = 1;
    if (const AnimatedModelInstance* model = vehicle->GetModel()) {
        const float x = model->initialBoundsMax.x - model->initialBoundsMin.x;
        const float y = model->initialBoundsMax.y - model->initialBoundsMin.y;
        const float width = x <= y ? 2.0f * x : y;
        group.maxWidth = std::max(group.maxWidth, width);
        group.maxLength = std::max(group.maxLength, std::max(x, y));
    }
    // Placed again because this vehicle may have raised the group's maximum size; members spawned
    // earlier get the new spacing at the next update.
    group.Place(member);
    const Vec3 at{member.position.x + member.offset.x, member.position.y + member.offset.y,
                  member.position.z + member.offset.z};
    vehicle->PlaceAt(at, heading, member.index > 1);
    if (!member.riderDef) return;
    auto* rider = new Npc();
    rider->SpawnAt(member.riderDef, at);
    member.rider = rider;
    rider->OnMounted(vehicle);
    // The rider steers by this record, which it does not own, so ClearConvoyWaypoint has to run
    // before the record is destroyed.
    rider->DriveToWaypoint(&member);
}

void GroupManager::DespawnMember(ConvoyMember& member) {
    World* world = World::GetInstance();
    if (Npc* rider = member.rider) {
        member.rider = nullptr;
        if (rider->IsRiding()) rider->OnDismounted();
        rider->ClearConvoyWaypoint();
        if (world) world->RemoveNpc(rider);
        rider->Despawn();
        delete rider;
    }
    if (Vehicle* vehicle = member.vehicle) {
        member.vehicle = nullptr;
        vehicle->Despawn();
        delete vehicle;
    }
}

// Ends a member's journey. In view of the camera the rider gets off, the vehicle stops and both
// pass to the world's destroy queue; out of view they vanish at once. UpdateGroup erases the
// record right after the return, so nothing may keep using it.
void GroupManager::ArriveMember(ConvoyMember& member) {
    Npc* rider = member.rider;
    if (!rider) {
        // Travelling as numbers; a vehicle without a rider is let go as well.
        DespawnMember(member);
        return;
    }
    World* world = World::GetInstance();
    const Entity* where = member.vehicle ? static_cast<const Entity*>(member.vehicle) : rider;
    if (!IsInView(world ? world->GetCamera() : nullptr, PositionOf(*where))) {
        DespawnMember(member);
        return;
    }
    Vehicle* vehicle = member.vehicle;
    member.rider = nullptr;
    member.vehicle = nullptr;
    if (member.spawnSource && member.spawnSource->GetName())
        LogPrintf("GroupManager: a traveller parks at %s", member.spawnSource->GetName()->c_str());
    rider->SetSpawnSource(member.spawnSource);
    if (vehicle) vehicle->SetSpawnSource(member.spawnSource);
    rider->ClearConvoyWaypoint();
    Rider::GetOffToSide(rider, false, false);
    rider->SetIdleKind(member.idleKind);
    if (vehicle) {
        vehicle->Stop();
        vehicle->PlayAction(1);
    }
    if (world) {
        world->QueueDestroy(rider);
        world->QueueDestroy(vehicle);
    }
}

// Plane normals point out of the view, so a larger value lies further outside. With normal (1,0,0)
// and d = -10, a point at x = 12 yields 2 and is out if the margin is smaller than 2. No camera
// counts as not in view, so arrivals then despawn.
bool GroupManager::IsInView(const CameraNode* camera, const Vec3& point) {
    if (!camera) return false;
    for (const Plane& plane : camera->frustumPlanes)
        if (plane.nx * point.x + plane.ny * point.y + plane.nz * point.z + plane.d >
            ViewPlaneMargin)
            return false;
    return true;
}

// Picks a group's formation from what is near its leader, the front member. Another leader within
// the overlap distance comes first; only without one does the player matter. The recursed call
// repeats the search from the other group's side and stops there, so two groups cannot call each
// other forever.
void GroupManager::CheckOverlap(size_t groupIndex, bool recursed) {
    ConvoyGroup& group = *groups[groupIndex];
    if (group.members.empty()) return;
    const ConvoyMember& leader = *group.members.front();
    size_t found = groups.size();
    for (size_t h = 0; h < groups.size(); ++h) {
        if (h == groupIndex || groups[h]->members.empty()) continue;
        if (DistanceSquared(groups[h]->members.front()->position, leader.position) <
            OverlapDistanceSquared) {
            // With just two groups close together, the recursed call finds the first one again,
            // and both end up in single file on their own left.
            groups[h]->mode = ConvoyGroup::SingleFileLeft;
            found = h;
            break;
        }
    }
    if (recursed) return;
    if (found < groups.size()) {
        CheckOverlap(found, true);
        return;
    }
    World* world = World::GetInstance();
    const Entity* player = world ? world->GetPlayer() : nullptr;
    const size_t n = group.points.size();
    const uint32_t i = leader.index;
    group.mode = ConvoyGroup::Staggered;
    if (!player || i + 2 >= n) return;
    const Vec3 p = PositionOf(*player);
    for (uint32_t j = i; j < i + LookAheadSegments && j + 2 < n; ++j) {
        const Vec3& a = group.points[j];
        const Vec3& b = group.points[j + 1];
        // Segments from which the player is further than the road width are passed over; the first
        // one near enough decides.
        if (PointSegmentDistance2D(a.x, a.y, b.x, b.y, p.x, p.y, true) > group.widths[j]) continue;
        const Vec3 along = ConvoyMember::ApproxUnit({b.x - a.x, b.y - a.y, 0.0f});
        const Vec3 toPlayer = ConvoyMember::ApproxUnit({p.x - a.x, p.y - a.y, 0.0f});
        // The sign of the 2D cross product tells the side: along (1,0) and player direction (0,1)
        // give 1, so the player is on the left and the group takes the right.
        const bool left = along.x * toPlayer.y - along.y * toPlayer.x >= 0.0f;
        if (leader.IsBehind(p))
            group.mode = ConvoyGroup::Staggered;
        else
            group.mode = left ? ConvoyGroup::SingleFileRight : ConvoyGroup::SingleFileLeft;
        return;
    }
}

void GroupManager::RemoveAllGroups() {
    while (!groups.empty()) {
        ConvoyGroup& group = *groups.front();
        // Records do not delete their rider and vehicle, so these go before the group is erased.
        if (group.spawned) {
            for (const auto& member : group.members) DespawnMember(*member);
            group.spawned = 0;
        }
        EraseGroup(0);
    }
}

void GroupManager::EraseGroup(size_t position) {
    // Keeps cursor on the same group: with cursor 3, erasing position 1 makes it 2.
    if (position < cursor && cursor > 0) --cursor;
    groups.erase(groups.begin() + ptrdiff_t(position));
}

void GroupManager::AddMember(int32_t group, Entity* character) {
    if (group < 0 || !character) return;
    // Lists are made up to the number asked for, so group 4 grows two lists to five.
    if (size_t(group) >= plainGroups.size()) plainGroups.resize(size_t(group) + 1);
    plainGroups[size_t(group)].push_back(character);
}

bool GroupManager::IsMember(const Entity* character) const {
    if (!character) return false;
    for (const auto& members : plainGroups)
        if (std::find(members.begin(), members.end(), character) != members.end()) return true;
    for (const auto& group : groups)
        for (const auto& member : group->members)
            if (member->vehicle == character || member->rider == character) return true;
    return false;
}

void GroupManager::RemoveMember(Actor& vehicle, bool getOffToSide, bool alternative) {
    for (const auto& group : groups) {
        auto& members = group->members;
        for (size_t m = 0; m < members.size(); ++m) {
            if (!members[m]->vehicle || members[m]->vehicle != &vehicle) continue;
            // Holding the record locally keeps it alive after it has left the list, while the
            // rider still has to be detached from it.
            std::unique_ptr<ConvoyMember> member = std::move(members[m]);
            members.erase(members.begin() + ptrdiff_t(m));
            World* world = World::GetInstance();
            if (Npc* rider = member->rider) {
                rider->ClearConvoyWaypoint();
                if (getOffToSide)
                    Rider::GetOffToSide(rider, true, !alternative);
                else
                    rider->OnDismounted();
                if (world) world->QueueDestroy(rider);
            }
            if (world) world->QueueDestroy(member->vehicle);
            return;
        }
    }
    // No convoy has it as a vehicle here, but it may still be in a plain list or be a member's
    // rider, and those references go.
    Forget(&vehicle);
    // A vehicle outside every group: its driver gets off unless it is a free character.
    if (auto* driven = dynamic_cast<Vehicle*>(&vehicle); driven && driven->driver) {
        Actor* driver = driven->driver;
        if (IsCharacter(driver) && !IsMember(driver)) return;
        if (Rider* rider = driven->driverRider)
            rider->Dismount();
        else
            driver->OnDismounted();
        return;
    }
    // A rider passed itself (an impaled character): its mount decides as above.
    if (!vehicle.IsRiding()) return;
    const Entity* mount = vehicle.ridden;
    if (!IsCharacter(mount) || IsMember(mount)) vehicle.OnDismounted();
}

bool GroupManager::RemoveRiderMember(const Npc* rider) {
    // Members travelling as numbers have a null rider, so null would match the first of them.
    if (!rider) return false;
    for (const auto& group : groups) {
        auto& members = group->members;
        for (size_t m = 0; m < members.size(); ++m) {
            if (members[m]->rider != rider) continue;
            std::unique_ptr<ConvoyMember> member = std::move(members[m]);
            members.erase(members.begin() + ptrdiff_t(m));
            member->rider->ClearConvoyWaypoint();
            if (World* world = World::GetInstance()) {
                world->QueueDestroy(member->rider);
                world->QueueDestroy(member->vehicle);
            }
            return true;
        }
    }
    return false;
}

// Drops the references to an object without ending its convoy membership: the record stays, and
// with its rider gone UpdateGroup measures that member by distance. Repeated entries in the plain
// lists all go.
void GroupManager::Forget(const Entity* object) {
    if (!object) return;
    for (std::vector<Entity*>& members : plainGroups) std::erase(members, object);
    for (const auto& group : groups)
        for (const auto& member : group->members) {
            if (member->rider == object) member->rider = nullptr;
            if (member->vehicle == object) member->vehicle = nullptr;
        }
}
