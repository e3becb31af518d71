/*
 * Populates an area around the player and clears it again, at most one spawn and one removal per
 * step. LoadProperties reads the entries and limits, FinishInit chooses between an outline and a
 * linked path network, and Update runs a timed spawn attempt followed by a removal pass. Each
 * spawned character has a slot in the live table and is counted in its entry's liveCount, which
 * areas sharing the entry have in common, so the two must change together. A static list of areas
 * lets ForgetCharacter reach every table.
 */
#include "game/ai/population/ProcNPC.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/ai/AICharacter.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/PathNetwork.h"
#include "game/ai/paths/PathNode.h"
#include "game/ai/paths/PathUrban.h"
#include "game/ai/population/AreaOutline.h"
#include "game/ai/population/ProcNPCDef.h"
#include "game/characters/NPCDef.h"
#include "game/quests/Quest.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "scene/models/ModelInstance.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FullTurn = 6.2831855f;
// The spawn angle of an outside-only definition keeps clear of the view's edges by this much.
constexpr float OutsideMarginLow = 0.12217305f; // 7 degrees
constexpr float OutsideMarginHigh = 6.1610126f; // 353 degrees
constexpr float PercentRange = 100.0f;
constexpr float MsPerSecond = 1000.0f;

// Every area alive, so that a destroyed character leaves every live table.
std::vector<ProcNPC*>& Areas() {
    static std::vector<ProcNPC*> areas;
    return areas;
}

float Distance3(const Vec3& a, const Vec3& b) {
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

float SignedDistance(const Plane& plane, const Vec3& p) {
    return plane.nx * p.x + plane.ny * p.y + plane.nz * p.z + plane.d;
}

// Where, in the ground plane, the line from far toward near meets the circle of radius d around
// the player; false when it does not.
bool CircleCrossing(const Vec3& far, const Vec3& near, const Vec3& player, float d, Vec3& out) {
    float ux = near.x - far.x, uy = near.y - far.y;
    const float length = std::sqrt(ux * ux + uy * uy);
    if (length <= 0.0f) return false;
    ux /= length;
    uy /= length;
    // p is how far along the line the player's closest point lies, and the discriminant is the
    // squared half chord, negative when the line misses the circle. Subtracting the root picks the
    // crossing nearer the far end. With far (10, 0), near and player at (0, 0) and d = 4, p is 10,
    // the root 4 and t 6, which gives (4, 0).
    const float qx = player.x - far.x, qy = player.y - far.y;
    const float p = qx * ux + qy * uy;
    const float discriminant = p * p - (qx * qx + qy * qy) + d * d;
    if (discriminant < 0.0f) return false;
    const float t = p - std::sqrt(discriminant);
    out = {far.x + t * ux, far.y + t * uy, 0.0f};
    return true;
}

const ProcNPC::Frustum* CurrentFrustum() {
    const RenderScene* scene = RenderScene::GetCurrent();
    const CameraNode* camera = scene ? scene->GetCamera() : nullptr;
    return camera ? &camera->frustumPlanes : nullptr;
}

Vec3 PlayerPosition(const Entity* player) {
    // An actor is located by its node, another entity by PositionOf. Without a player the answer
    // is a default Vec3, so callers that care must test the player themselves.
    if (const auto* actor = dynamic_cast<const Actor*>(player)) return actor->GetNodePosition();
    return player ? PositionOf(*player) : Vec3{};
}

} // namespace

ProcNPC::ProcNPC(const LevelTypeDesc* typeRecord) : PolyLine(typeRecord) {
    Areas().push_back(this);
}

ProcNPC::~ProcNPC() {
    auto& areas = Areas();
    // Leaving the list here keeps ForgetCharacter from walking into a destroyed area.
    areas.erase(std::remove(areas.begin(), areas.end(), this), areas.end());
}

void ProcNPC::LoadProperties() {
    PolyLine::LoadProperties();
    ReadStateProperties();
    static const PooledString defsKey("NPCDefs"), maxKey("maxItems"), radiusKey("triggerRadius"),
        meshKey("MeshModel");
    entries.clear();
    if (const EntityProperty* list = FindProperty(defsKey);
        list && list->GetType() == EntityPropertyType::Object) {
        for (uint32_t i = 0; i < list->GetCount(); ++i)
            if (auto* entry = dynamic_cast<ProcNPCDef*>(list->GetObject(i)))
                entries.push_back(entry);
    } else {
        LogPrintf("procNPC %d has no NPCDefs list; it spawns nothing", int(GetId()));
    }
    maxItems = 0;
    GetIntProperty(maxKey, maxItems);
    if (maxItems < 0 || maxItems > MaxLiveItems) {
        LogPrintf("procNPC %d: maxItems %d out of 0 to %d; limited", int(GetId()), maxItems,
                  MaxLiveItems);
        maxItems = std::clamp(maxItems, 0, MaxLiveItems);
    }
    live.clear();
    // SpawnTick stops at maxItems, so the table does not outgrow this reservation while spawning.
    live.reserve(size_t(maxItems));
    World* world = World::GetInstance();
    // Gives the first Update a real position to measure the player's movement from.
    lastPlayerPosition = PlayerPosition(world ? world->GetPlayer() : nullptr);
    float radius = 0.0f;
    GetFloatProperty(radiusKey, radius);
    triggerRadiusSq = radius * radius;
    GetStringProperty(meshKey, meshModel);
}

void ProcNPC::FinishInit() {
    SetPruneProperties(false);
    PolyLine::FinishInit();
    World* world = World::GetInstance();
    player = world ? world->GetPlayer() : nullptr;
    Entity* other = GetOtherLink(this);
    if (other && other != this && other->GetTypeIndex() == PathUrban::typeIndex) {
        areaMode = false;
        linkedNode = dynamic_cast<PathNode*>(other);
        network = nullptr;
        // The first network that can reach the linked node is taken; if none can, network stays
        // null.
        for (size_t i = 0; world && linkedNode && i < world->GetUrbanNetworkCount(); ++i) {
            PathNetwork* candidate = world->GetUrbanNetwork(i);
            if (candidate && candidate->CanReach(linkedNode)) {
                network = candidate;
                break;
            }
        }
        centre = PositionOf(*this);
    } else {
        std::vector<Vec3> points;
        BuildAreaOutline(*this, meshModel, points);
        SetOutline(std::move(points));
    }
    SetUpdating(true);
}

void ProcNPC::SetOutline(std::vector<Vec3> points) {
    areaMode = true;
    outline = std::move(points);
    edges.clear();
    boundingRadiusSq = 0.0f;
    centre = {};
    if (outline.empty()) return;
    Vec3 low = outline.front(), high = outline.front();
    for (const Vec3& p : outline) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z)};
    }
    centre = {(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f, 0.0f};
    const float dx = high.x - low.x, dy = high.y - low.y, dz = high.z - low.z;
    // Half the box diagonal, squared, hence the 0.25: a flat box of 6 by 8 gives 100 * 0.25 = 25,
    // a radius of 5. A circle of that size around the centre covers every outline point, which
    // makes it a cheap first rejection.
    boundingRadiusSq = (dx * dx + dy * dy + dz * dz) * 0.25f;
    // The remainder joins the last point to the first and closes the ring: three points give the
    // edges 0-1, 1-2 and 2-0.
    for (size_t i = 0; i < outline.size(); ++i)
        edges.push_back({outline[i], outline[(i + 1) % outline.size()]});
}

const PooledString* ProcNPC::GetTypeName() const {
    static const PooledString name("procNPC");
    return &name;
}

bool ProcNPC::IsPlayerInside(float x, float y) const {
    const float cx = centre.x - x, cy = centre.y - y;
    if (!areaMode) return cx * cx + cy * cy <= triggerRadiusSq;
    if (cx * cx + cy * cy > boundingRadiusSq) return false;
    if (PointInOutline(outline, x, y)) return true;
    // Near an edge still counts; the query takes the height of the last closest point.
    Vec3 query{x, y, centre.z};
    for (const Segment& edge : edges) {
        Vec3 closest;
        ClosestPointOnSegment(closest, edge, query);
        const float dx = closest.x - x, dy = closest.y - y;
        if (dx * dx + dy * dy < triggerRadiusSq) return true;
        query.z = closest.z;
    }
    return false;
}

ProcNPCDef* ProcNPC::ChooseEntry(float speed, float r) const {
    // Each eligible entry takes its share off r until nothing is left. With shares of 30 and 50, a
    // draw of 20 picks the first, 60 the second (60 - 30 - 50 = -20) and 90 none. A skipped entry
    // takes nothing off, so the entries after it move down into its part of the range.
    for (ProcNPCDef* entry : entries) {
        // HasRoom must be asked first: it is false for an entry without a definition, which keeps
        // the null pointer from being read for its speed.
        if (!entry->HasRoom() || entry->definition->speedMax < speed) continue;
        r -= entry->spawnPercent;
        if (r <= 0.0f) return entry;
    }
    return nullptr;
}

bool ProcNPC::IsOutOfView(const Frustum& frustum, const Vec3& p, float margin) {
    // The planes face outward, so a positive distance is outside. One plane is enough, since the
    // view is the space inside all six; a larger margin demands that the point lie farther out.
    for (const Plane& plane : frustum)
        if (SignedDistance(plane, p) > margin) return true;
    return false;
}

bool ProcNPC::FindSpawnPoint(const NPCDef& definition, const Vec3& playerAt, const Frustum& frustum,
                             Vec3& out) const {
    const Plane& top = frustum[CameraNode::TopPlane];
    // The four corners give the view's top right and top left edges as lines from far to near.
    // Each is crossed with a circle around the player, and the crossings yield the angles that
    // limit the draw. A missing corner or crossing fails this attempt, and a later spawn tick
    // draws afresh.
    Vec3 farRight, nearRight, farLeft, nearLeft;
    if (!PlaneIntersect3(top, frustum[CameraNode::FarPlane], frustum[CameraNode::RightPlane],
                         farRight) ||
        !PlaneIntersect3(top, frustum[CameraNode::NearPlane], frustum[CameraNode::RightPlane],
                         nearRight) ||
        !PlaneIntersect3(top, frustum[CameraNode::FarPlane], frustum[CameraNode::LeftPlane],
                         farLeft) ||
        !PlaneIntersect3(top, frustum[CameraNode::NearPlane], frustum[CameraNode::LeftPlane],
                         nearLeft))
        return false;
    // One distance serves both the crossings and the final point, because the edge angles hold
    // only for the circle they were found on.
    const float d = RandomFloat(definition.distMin, definition.distMax);
    Vec3 right, left;
    if (!CircleCrossing(farRight, nearRight, playerAt, d, right) ||
        !CircleCrossing(farLeft, nearLeft, playerAt, d, left))
        return false;
    const float aR = std::fabs(std::atan2(right.y - playerAt.y, right.x - playerAt.x));
    const float aL = std::fabs(std::atan2(left.y - playerAt.y, left.x - playerAt.x));
    float a = 0.0f;
    // One flag alone ties the draw to the two edge angles; both flags or neither leave the full
    // turn open.
    if (definition.frustumOutside && !definition.frustumInside)
        a = RandomFloat(aL + OutsideMarginLow, aR + OutsideMarginHigh);
    else if (definition.frustumInside && !definition.frustumOutside)
        a = RandomFloat(aL, aR);
    else
        a = RandomFloat(0.0f, FullTurn);
    Vec3 point{playerAt.x + d * std::cos(a), playerAt.y + d * std::sin(a), 0.0f};
    const float cx = point.x - centre.x, cy = point.y - centre.y, cz = point.z - centre.z;
    // The cheap circle test comes before the outline test, and both before the ground probe, so a
    // rejected point costs no probe.
    if (cx * cx + cy * cy + cz * cz > boundingRadiusSq) return false;
    if (!PointInOutline(outline, point.x, point.y)) return false;
    // The point has height 0 until here. The view test below and the spawn itself need the
    // ground's height.
    if (World* world = World::GetInstance()) world->ProbeGroundHeight(point.x, point.y, point.z);
    const Vec3 raised{point.x, point.y, point.z + SpawnPointLift};
    // A point in view is refused unless the definition has frustumInside set. The test uses the
    // raised point, while the caller gets the one on the ground.
    if (!IsOutOfView(frustum, raised, AreaViewMargin) && !definition.frustumInside) return false;
    out = point;
    return true;
}

Npc* ProcNPC::Place(ProcNPCDef& entry, const Vec3& at) {
    auto* npc = new Npc(entry.GetTypeRecord());
    npc->SpawnAt(entry.definition, at);
    // The removal pass reads the player's distance that the interaction component keeps; a
    // spawned character's component is not bound by the spawn itself.
    npc->InteractionComponent::Init(npc, false);
    // The slot and the count go up together here and come down together in RemoveEntry and
    // ForgetCharacter. A count left too high would block the entry in every area that lists it.
    live.push_back({npc, 0, &entry});
    ++entry.liveCount;
    return npc;
}

Npc* ProcNPC::SpawnOnNetwork(ProcNPCDef& entry, PathNode& node) {
    const Vec3 at = PositionOf(node);
    const Vec3 playerAt = PlayerPosition(player);
    // Takes the higher of the two heights: a node at 10 with the player at 12 spawns the character
    // at 12.
    Npc* npc = Place(entry, {at.x, at.y, std::max(at.z, playerAt.z)});
    if (network == nullptr) return npc;
    // A network of one node has no other destination: the character stands at its spawn node.
    for (int draw = 0; draw < MaxDestinationDraws; ++draw) {
        PathNode* destination = network->PickRandomNode();
        if (destination == nullptr) break;
        if (destination == &node) continue;
        npc->SetNetworkPath(network, &node, destination);
        break;
    }
    // The character is registered even when no destination was drawn; RemoveEntry and
    // ForgetCharacter undo this.
    network->AddCharacter(npc);
    return npc;
}

Npc* ProcNPC::SpawnInArea(ProcNPCDef& entry, const Vec3& playerAt, const Frustum& frustum) {
    Vec3 at;
    // The point is found before anything is created, so a failed search leaves nothing to undo.
    if (!FindSpawnPoint(*entry.definition, playerAt, frustum, at)) return nullptr;
    return Place(entry, at);
}

void ProcNPC::RemoveEntry(size_t i, bool queue) {
    if (i >= live.size()) return;
    // A copy, not a reference: the erase moves later slots down, and a reference would then show
    // another character or lie past the end.
    const Live removed = live[i];
    live.erase(live.begin() + std::ptrdiff_t(i));
    --removed.entry->liveCount;
    // Must happen before the character is destroyed, or the network would keep a pointer to freed
    // memory.
    if (network) network->RemoveCharacter(removed.npc);
    World* world = World::GetInstance();
    // A queued character is left to the World, so it must not be touched or deleted here. Without
    // a World a queued removal also takes the direct way below.
    if (queue && world) {
        world->QueueDestroy(removed.npc);
        return;
    }
    if (world) world->RemoveNpc(removed.npc);
    removed.npc->Despawn();
    delete removed.npc;
}

void ProcNPC::ForgetCharacter(const Entity* object) {
    for (ProcNPC* area : Areas()) {
        if (area->player == object) area->player = nullptr;
        // Only references are dropped here; the object itself is left alone. The index stays put
        // after an erase because the next slot has moved into its place.
        for (size_t i = 0; i < area->live.size();) {
            if (area->live[i].npc != object) {
                ++i;
                continue;
            }
            --area->live[i].entry->liveCount;
            if (area->network) area->network->RemoveCharacter(area->live[i].npc);
            area->live.erase(area->live.begin() + std::ptrdiff_t(i));
        }
    }
}

void ProcNPC::Update(uint32_t elapsedMs) {
    // A step of no time has no speed to judge the player by.
    if (elapsedMs == 0) return;
    if (IsHidden() || Quest::runningMainQuest) {
        // Slot 0 goes on each step until the table is empty, whatever the view or the distance.
        if (!live.empty()) RemoveEntry(0, false);
        return;
    }
    const Vec3 playerAt = PlayerPosition(player);
    // Must be measured before lastPlayerPosition is overwritten, or the movement would always be
    // 0.
    const float moved = Distance3(playerAt, lastPlayerPosition);
    lastPlayerPosition = playerAt;
    SpawnTick(elapsedMs, playerAt, moved);
    RemovalPass(elapsedMs);
}

void ProcNPC::SpawnTick(uint32_t elapsedMs, const Vec3& playerAt, float moved) {
    spawnTimerMs -= int32_t(elapsedMs);
    if (spawnTimerMs > 0) return;
    // The timer restarts before the checks below, so a failed attempt also waits the full
    // interval. It starts at 0, which makes the first step with time an attempt.
    spawnTimerMs = SpawnIntervalMs;
    // Without a player there is no one to keep the area inhabited for.
    if (player == nullptr || !IsPlayerInside(playerAt.x, playerAt.y)) return;
    if (live.size() >= size_t(maxItems)) return;
    // The speed covers this step alone, not the spawn interval: 0.1 units in 20 ms are 5 units a
    // second.
    const float speed = moved / float(elapsedMs) * MsPerSecond;
    ProcNPCDef* entry = ChooseEntry(speed, RandomFloat(0.0f, PercentRange));
    if (entry == nullptr) return;
    const Frustum* frustum = CurrentFrustum();
    if (frustum == nullptr) return;
    if (!areaMode && network) {
        PathNode* node = network->PickRandomAvailableNode();
        if (node == nullptr) return;
        const Vec3 at = PositionOf(*node);
        // The node is tested at the player's height instead of its own. If it is in view, nothing
        // spawns until a later tick draws again.
        if (IsOutOfView(*frustum, {at.x, at.y, playerAt.z}, NodeViewMargin))
            SpawnOnNetwork(*entry, *node);
        return;
    }
    SpawnInArea(*entry, playerAt, *frustum);
}

void ProcNPC::RemovalPass(uint32_t elapsedMs) {
    // The pass returns right after a removal, since RemoveEntry shifts the slots and leaves the
    // references taken here invalid. Further characters wait for the next step.
    for (size_t i = 0; i < live.size(); ++i) {
        Live& entry = live[i];
        Npc& npc = *entry.npc;
        // The dead go first, in view or not, and through the destroy queue; the removals below
        // delete at once.
        if (npc.IsDying() || npc.IsDead()) {
            RemoveEntry(i, true);
            return;
        }
        const ModelInstance* model = npc.GetModelInstance();
        if (model == nullptr || model->cullState != Renderable::Culled) continue;
        // The time adds up over the culled steps; a step in view adds nothing and leaves the sum
        // as it is.
        entry.outOfViewMs += int32_t(elapsedMs);
        // Without a network both the time and the player's distance must reach the definition's
        // limits. With one, neither counts and only an interrupted walk removes the character.
        if (network == nullptr) {
            const NPCDef& definition = *entry.entry->definition;
            if (entry.outOfViewMs >= definition.unspawnTimer &&
                npc.GetPlayerDistanceSq() >= definition.unspawnDistanceSquared) {
                RemoveEntry(i, false);
                return;
            }
        } else if (npc.IsNodeWalkInterrupted()) {
            RemoveEntry(i, false);
            return;
        }
    }
}

bool ProcNPC::JoinPatrolNetwork(AICharacter& character) {
    if (network == nullptr) return false;
    PathNode* node = network->FindNearestNode(character.GetNodePosition());
    if (node == nullptr) return false;
    // Both failures return above, before the character is touched. The single node replaces any
    // path it had, and index 0 points at it. The character gets no slot in the live table, so
    // neither maxItems nor the removal pass applies to it.
    character.pathNetwork = network;
    character.nodePath.assign(1, node);
    character.nodePathIndex = 0;
    network->AddCharacter(&character);
    return true;
}
