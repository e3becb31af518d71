#include "game/ai/paths/PathNode.h"

#include "engine/core/Random.h"
#include "game/ai/paths/PathRoadIntersection.h"
#include "game/ai/paths/PathUrban.h"
#include "game/ai/paths/PathWait.h"

#include <bit>
#include <cstdint>
#include <limits>
#include <set>
#include <unordered_set>
#include <utility>

namespace {

// Whether the object's class keeps the type index and the index was given.
bool HasTypeIndex(const Entity* object, int32_t typeIndex) {
    return object && typeIndex != 0 && object->GetTypeIndex() == typeIndex;
}

float DistanceBetween(const Entity& a, const Entity& b) {
    const Vec3& p = *a.GetPosition();
    const Vec3& q = *b.GetPosition();
    float dx = p.x - q.x, dy = p.y - q.y, dz = p.z - q.z;
    return PathNode::ApproximateDistance(dx * dx + dy * dy + dz * dz);
}

// The mark of the current FindRoute branch, shared by all nodes.
int32_t currentMark = 0;
constexpr int32_t NoHops = 9999999;

// A node being searched by FindRoute: which link comes next, its hop counter and the best
// branch so far.
struct RouteFrame {
    const PathNode* node;
    const Entity* previous;
    size_t next;
    int32_t counter;
    int32_t base;
    int32_t best;
    const PathLink* result;
};

// Calls reached with the far end of every link that can be followed from start, depth first,
// until it answers true; returns whether it did.
template <class Reached>
bool WalkLinks(const PathNode* start, Reached reached) {
    std::vector<const PathNode*> stack{start};
    // Marked when pushed, so that no node is pushed twice: the answer is the same as marking
    // when popped, and a dense network does not fill the stack with copies.
    std::unordered_set<const PathNode*> visited{start};
    while (!stack.empty()) {
        const PathNode* node = stack.back();
        stack.pop_back();
        for (const PathLink& link : node->GetPathLinks()) {
            if (reached(link.to)) return true;
            const PathNode* next = AsPathNode(link.to);
            if (next && visited.insert(next).second) stack.push_back(next);
        }
    }
    return false;
}

} // namespace

bool IsPathNode(const Entity* object) {
    return HasTypeIndex(object, PathRoadIntersection::typeIndex) ||
           HasTypeIndex(object, PathUrban::typeIndex);
}

const PathNode* AsPathNode(const Entity* object) {
    return IsPathNode(object) ? static_cast<const PathNode*>(object) : nullptr;
}

const PathLink* PathNode::FindRoute(const PathNode* goal, const Entity* previous) const {
    currentMark = RandomNext() + 1;
    if (const PathLink* direct = FindLinkTo(goal)) return direct;
    std::vector<RouteFrame> stack{{this, previous, 0, 0, 0, NoHops, nullptr}};
    // What the node searched last answered its caller.
    bool answered = false;
    const PathLink* found = nullptr;
    int32_t hops = 0;
    while (true) {
        RouteFrame& frame = stack.back();
        const bool top = stack.size() == 1;
        if (answered) {
            answered = false;
            if (found && hops < frame.best) {
                frame.best = hops;
                frame.result = &frame.node->pathLinks[frame.next - 1];
                if (!top) frame.counter = frame.base + hops;
            }
            // Every first-level branch searches with a fresh mark.
            if (top) ++currentMark;
        }
        if (frame.next == frame.node->pathLinks.size()) {
            if (top) return frame.result;
            found = frame.result;
            hops = frame.counter;
            answered = true;
            stack.pop_back();
            continue;
        }
        const PathNode* target = AsPathNode(frame.node->pathLinks[frame.next++].to);
        if (target == nullptr || target == frame.previous || target->searchMark == currentMark) {
            if (target) target->searchMark = currentMark;
            if (top) ++currentMark;
            continue;
        }
        target->searchMark = currentMark;
        if (const PathLink* direct = target->FindLinkTo(goal)) {
            found = direct;
            hops = 1;
            answered = true;
            continue;
        }
        stack.push_back({target, frame.node, 0, 1, 1, NoHops, nullptr});
    }
}

Entity* PathNode::PickWait() const {
    float best = std::numeric_limits<float>::lowest();
    Entity* chosen = nullptr;
    const int32_t count = int32_t(waits.size());
    for (Entity* wait : waits) {
        auto* spot = static_cast<PathWait*>(wait);
        float v = float(uint32_t(spot->weight) * uint32_t(RandomInt(0, count)));
        if (v > best) {
            best = v;
            chosen = wait;
        }
    }
    return chosen;
}

const PathLink* PathNode::FindLinkTo(const Entity* node) const {
    for (const PathLink& link : pathLinks)
        if (link.to == node) return &link;
    return nullptr;
}

const PathLink* PathNode::NearestChainLink(const Vec3& point) const {
    if (pathLinks.empty()) return nullptr;
    float best = std::numeric_limits<float>::max();
    const PathLink* nearest = &pathLinks.front();
    for (const PathLink& link : pathLinks)
        for (const PolyLine* inner : link.points) {
            Vec3 p = PositionOf(*inner);
            float dx = p.x - point.x, dy = p.y - point.y, dz = p.z - point.z;
            float d = dx * dx + dy * dy + dz * dz;
            if (d < best) {
                best = d;
                nearest = &link;
            }
        }
    return nearest;
}

float PathNode::ApproximateDistance(float squaredDistance) {
    const int32_t one = std::bit_cast<int32_t>(1.0f);
    int32_t bits = std::bit_cast<int32_t>(squaredDistance);
    return std::bit_cast<float>(((bits - one) >> 1) + one);
}

void PathNode::BuildLinks() {
    pathLinks.clear();
    waits.clear();
    for (uint32_t id : links) {
        Entity* object = FindLevelObject(id);
        if (HasTypeIndex(object, PolyLine::typeIndex)) {
            PathLink link;
            if (WalkChain(static_cast<PolyLine*>(object), link))
                pathLinks.push_back(std::move(link));
        } else if (IsPathNode(object)) {
            pathLinks.push_back({this, object, {}, DistanceBetween(*this, *object)});
        } else if (HasTypeIndex(object, PathWait::typeIndex)) {
            waits.push_back(object);
        }
    }
}

bool PathNode::WalkChain(PolyLine* first, PathLink& link) {
    link = {this, nullptr, {}, 0.0f};
    const Entity* previous = this;
    Entity* current = first;
    // Level data may close a loop of points: a walk that would take a step (from one point to
    // the next) a second time never arrives, and the link is dropped. A dead end's way back
    // takes its steps the other way round, so it repeats none.
    std::set<std::pair<const Entity*, const Entity*>> steps;
    while (current && steps.emplace(previous, current).second) {
        link.cost += DistanceBetween(*previous, *current);
        if (!HasTypeIndex(current, PolyLine::typeIndex)) {
            link.to = current;
            return true;
        }
        auto* point = static_cast<PolyLine*>(current);
        link.points.push_back(point);
        Entity* next = point->GetOtherLink(previous);
        previous = current;
        current = next;
    }
    return false;
}

bool PathNode::IsReachable(const PathNode* target) const {
    if (target == this) return true;
    return WalkLinks(this, [target](const Entity* to) { return to == target; });
}

void PathNode::CollectReachable(std::unordered_set<const Entity*>& reached) const {
    reached.insert(this);
    WalkLinks(this, [&reached](const Entity* to) {
        reached.insert(to);
        return false;
    });
}
