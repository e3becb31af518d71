/*
 * Decides where and when a quest opportunity may start. FinishInit turns the chain of linked
 * points into a grounded outline, closed or open, which IsInside and RandomPointNear use. Update
 * adds up the waiting time and, while no ambush quest is current, lets the quest try to trigger.
 * OnQuestStarted resets the times and raises the counts that the conditions are judged by.
 */
#include "game/ai/population/ProcQuest.h"

#include "engine/core/Application.h"
#include "engine/core/Geometry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "game/ai/paths/PathRoadIntersection.h"
#include "game/ai/population/AreaOutline.h"
#include "game/characters/Actor.h"
#include "game/objects/MapRoutes.h"
#include "game/quests/Quest.h"
#include "scene/collision/CollisionMath.h"
#include "world/EntityParentLink.h"
#include "world/EntityProperty.h"
#include "world/World.h"

#include <cmath>
#include <unordered_set>

namespace {

constexpr float FullTurn = 6.2831855f;
// A grounded position this close to the old one is left as it is.
constexpr float GroundTolerance = 0.00005f;

bool IsIntersection(const Entity* e) {
    return dynamic_cast<const PathRoadIntersection*>(e) != nullptr;
}

// The entity as a chain point with more than one link, or null.
const PolyLine* InnerPoint(const Entity* e) {
    const auto* point = dynamic_cast<const PolyLine*>(e);
    // A point with a single link ends a path, and so does an intersection; the null tells
    // BuildZone to stop there.
    if (point == nullptr || point->GetLinks().size() <= 1 || IsIntersection(e)) return nullptr;
    return point;
}

Vec3 Grounded(const Entity& e) {
    Vec3 p = PositionOf(e);
    if (World* world = World::GetInstance()) world->ProbeGroundHeight(p.x, p.y, p.z);
    return p;
}

// Guards the per-type tables: a negative type or one from QuestTypeCount upwards must not be used
// as an index.
bool ValidType(int32_t type) {
    return type >= 0 && size_t(type) < ProcQuest::QuestTypeCount;
}

} // namespace

ProcQuest::ProcQuest(const LevelTypeDesc* typeRecord) : PolyLine(typeRecord) {
    // Chain walks pass over the opportunity: it hangs off a chain without being one of its points.
    passable = 0;
    typeTimersMs = {};
    typeStarts = {};
    totalStarts = 0;
}

void ProcQuest::LoadProperties() {
    PolyLine::LoadProperties();
    static const PooledString questKey("Quest"), distanceKey("distance"),
        conditionsKey("conditions"), opKey("operator"), codeKey("condition"), typeKey("questType"),
        timeKey("time"), countKey("count");
    uint32_t id = 0;
    quest = GetLinkProperty(questKey, id) ? dynamic_cast<Quest*>(FindLevelObject(id)) : nullptr;
    if (quest) quest->procQuest = this;
    GetFloatProperty(distanceKey, distance);
    conditions.clear();
    const EntityProperty* list = FindProperty(conditionsKey);
    if (list == nullptr || list->GetType() != EntityPropertyType::Object) return;
    for (uint32_t i = 0; i < list->GetCount(); ++i) {
        const Entity* record = list->GetObject(i);
        if (record == nullptr) continue;
        // A fresh record each time, so a property that is missing keeps its default and not the
        // value of the condition before.
        Condition c;
        record->GetIntProperty(opKey, c.op);
        record->GetIntProperty(codeKey, c.code);
        record->GetIntProperty(typeKey, c.questType);
        record->GetIntProperty(timeKey, c.time);
        record->GetIntProperty(countKey, c.count);
        conditions.push_back(c);
    }
}

void ProcQuest::FinishInit() {
    PolyLine::FinishInit();
    BuildZone();
    GroundPosition();
    SetUpdating(true);
}

void ProcQuest::BuildZone() {
    outline.clear();
    openPath = false;
    // Without links the walk answers the object itself: no chain.
    Entity* first = GetNextPoint(this);
    if (first == nullptr || first == this) return;
    // Find where the outline starts: the first point again (closed), or an end of the path. A
    // chain that does neither ends where it would repeat itself.
    std::unordered_set<const Entity*> seen{this};
    const Entity* previous = this;
    Entity* start = first;
    Entity* reachedFrom = this;
    for (Entity* current = first;;) {
        const PolyLine* point = InnerPoint(current);
        if (point == nullptr) {
            openPath = current != first;
            start = current;
            reachedFrom = const_cast<Entity*>(previous);
            break;
        }
        Entity* next = point->GetNextPoint(previous);
        if (next == first) break;
        // current is inserted before next is looked up, so a point leading back to itself also
        // ends the walk. Without this test a loop that misses the first point would run forever.
        if (next == nullptr || !seen.insert(current).second || seen.count(next)) {
            LogPrintf("procQuest %d: its chain neither closes nor ends; the zone ends at %d",
                      int(GetId()), int(current->GetId()));
            openPath = true;
            start = current;
            reachedFrom = const_cast<Entity*>(previous);
            break;
        }
        previous = current;
        current = next;
    }
    // The outline from the start, an open path walked back the way the start was reached.
    outline.push_back(Grounded(*start));
    std::unordered_set<const Entity*> added{start};
    // The first walk may have begun in the middle of a path, so the second starts at the end it
    // found. With the opportunity hanging off B in a path A-B-C and the first walk reaching C,
    // start is C, reachedFrom is B and the outline becomes C, B, A.
    const Entity* from = start;
    const Entity* at = start;
    Entity* next = nullptr;
    if (openPath && reachedFrom != this)
        next = reachedFrom;
    else if (const auto* point = dynamic_cast<const PolyLine*>(start))
        next = point->GetNextPoint(start);
    // The walk ends at the opportunity, at the start, at the point just left, at an intersection
    // or at a point already added, so no point enters the outline twice.
    while (next && next != this && next != start && next != from && !IsIntersection(next) &&
           added.insert(next).second) {
        outline.push_back(Grounded(*next));
        const auto* point = dynamic_cast<const PolyLine*>(next);
        if (point == nullptr) break;
        from = at;
        at = next;
        next = point->GetNextPoint(from);
    }
}

void ProcQuest::GroundPosition() {
    const Vec3 current = PositionOf(*this);
    const Vec3 grounded = Grounded(*this);
    if (std::fabs(grounded.x - current.x) <= GroundTolerance &&
        std::fabs(grounded.y - current.y) <= GroundTolerance &&
        std::fabs(grounded.z - current.z) <= GroundTolerance)
        return;
    if (EntityParentLink* link = GetParentLink(); link && link->parent) {
        // An attached object's position follows from its parent, so the height change goes into
        // the offset: ground at 12 under a position at 10 adds 2.
        link->localOffset.z += grounded.z - current.z;
        UpdateTransformFromParent();
    } else {
        const Quat* rotation = GetRotation();
        SetTransform(grounded, rotation ? *rotation : IdentityRotation, GetScale());
    }
    PropagateTransform();
}

void ProcQuest::Update(uint32_t elapsedMs) {
    // Waiting time also grows without a quest and during an ambush, because it is added before the
    // return below.
    waitingTimeMs += int32_t(elapsedMs);
    if (quest == nullptr || Quest::currentAmbushQuest) return;
    // Set again before each try, since another opportunity naming the same quest may have put
    // itself there.
    quest->procQuest = this;
    quest->TryTriggerAmbush();
}

const PooledString* ProcQuest::GetTypeName() const {
    static const PooledString name("procQuest");
    return &name;
}

bool ProcQuest::IsInside(const Vec3& p) const {
    // Three shapes are tested. Without an outline it is a sphere of radius distance around the
    // position; a closed outline looks at x and y only and ignores distance; an open path holds
    // every point within distance of one of its segments.
    const float limitSq = distance * distance;
    if (outline.empty()) return collision::DistanceSquared(p, PositionOf(*this)) <= limitSq;
    if (!openPath) return PointInOutline(outline, p.x, p.y);
    for (size_t i = 1; i < outline.size(); ++i) {
        Vec3 closest;
        ClosestPointOnSegment(closest, {outline[i - 1], outline[i]}, p);
        if (collision::DistanceSquared(closest, p) <= limitSq) return true;
    }
    return false;
}

bool ProcQuest::Holds(const Condition& c) const {
    switch (c.code) {
    case TypeTimerAtLeast:
        // Both sides are widened to 64 bits, so a negative time compares as negative whatever the
        // timer's type.
        return ValidType(c.questType) &&
               int64_t(typeTimersMs[size_t(c.questType)]) >= int64_t(c.time);
    case OtherStartsAtLeast: {
        const int32_t type = quest ? quest->opportunityType : -1;
        // Starts of the other types are all starts less this type's own: 7 in total with 3 of its
        // own leave 4.
        return ValidType(type) && totalStarts - typeStarts[size_t(type)] >= c.count;
    }
    case WaitedAtLeast:
        return waitingTimeMs >= c.time;
    case PlayerRides:
    case PlayerWalks: {
        World* world = World::GetInstance();
        const auto* player = dynamic_cast<const Actor*>(world ? world->GetPlayer() : nullptr);
        const bool rides = player && player->IsRiding();
        // No player, or one that is not an actor, counts as walking.
        return c.code == PlayerRides ? rides : !rides;
    }
    case NoRouteTarget: {
        const MapRoutes* routes = MapRoutes::GetInstance();
        return routes == nullptr || !routes->HasMapRouteTarget();
    }
    default:
        // An unknown code fails, and with it the whole group it belongs to.
        return false;
    }
}

bool ProcQuest::EvaluateConditions() const {
    if (conditions.empty()) return true;
    bool any = false;
    bool group = true;
    // Operator 0 closes the current group and opens the next; any other value joins the condition
    // to the group by "and". True, false, then true with operator 0 reads as (true and false) or
    // true, which holds. The first operator is ignored, and the last group is added in the return.
    for (size_t i = 0; i < conditions.size(); ++i) {
        if (i > 0 && conditions[i].op == 0) {
            any = any || group;
            group = true;
        }
        // Every condition is evaluated, without a short cut.
        const bool holds = Holds(conditions[i]);
        group = group && holds;
    }
    return any || group;
}

bool ProcQuest::CheckTick() {
    // The step's time: the frame time counts the steps of the frame before, none on a frame
    // that follows one without a step, as at a frame rate above the steps'.
    const Application* application = System::GetApplication();
    checkTimerMs += application ? int32_t(application->GetStepTime().ms) : 0;
    if (checkTimerMs <= CheckIntervalMs) return false;
    // Starts again from 0 without carrying the excess over. The draw below can still refuse a
    // check that is due, when it lands on TickDrawRange itself.
    checkTimerMs = 0;
    return RandomInt(0, TickDrawRange) < TickDrawRange;
}

Vec3 ProcQuest::RandomPointNear(const Vec3& reference) const {
    // Only a closed outline uses the caller's reference; an open path or a missing outline draws
    // around the opportunity.
    const Vec3 base = !outline.empty() && !openPath ? reference : PositionOf(*this);
    const float r = RandomFloat(1.0f, distance);
    const float a = RandomFloat(0.0f, FullTurn);
    // The angle runs from the y axis: with r = 5, angle 0 gives y + 5 and a quarter turn x - 5.
    // The height is the base's, not the ground's at the new point.
    return {base.x - r * std::sin(a), base.y + r * std::cos(a), base.z};
}

void ProcQuest::OnQuestStarted(int32_t type) {
    // The wait restarts even for an invalid type, which then leaves the tables alone. Total and
    // per-type counts rise together, so their difference stays the number of other starts.
    waitingTimeMs = 0;
    if (!ValidType(type)) return;
    typeTimersMs[size_t(type)] = 0;
    ++totalStarts;
    ++typeStarts[size_t(type)];
}
