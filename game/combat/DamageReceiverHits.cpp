// The receiver's body and the hit tests over the registry: hit parts from the definition's body
// parts, the bounding sphere, the segment and sweep tests of one receiver, and the scans of
// instant shots, projectiles and melee sweeps.
#include "game/characters/Actor.h"
#include "game/characters/BodyPartRecord.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/ImpactRotation.h"
#include "scene/collision/CollisionMath.h"
#include "scene/models/ModelInstance.h"
#include "world/WorldObject.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

constexpr float PercentToFactor = 0.01f;
// The nearest-part search and the registry scan start beyond any real distance.
constexpr float NoPartYet = 100000000.0f;
constexpr float NoReceiverYet = 999999.0f;

struct Segment {
    Vec3 direction;
    float length;
};

// The unit direction (the raw difference for a segment of length 0) and the length.
Segment Measure(const Vec3& start, const Vec3& end) {
    Segment s{Sub(end, start), 0.0f};
    s.length = std::sqrt(LengthSquared(s.direction));
    if (s.length > 0.0f) s.direction = Scale(s.direction, 1.0f / s.length);
    return s;
}

ModelInstance* ModelOf(const Entity* owner) {
    const auto* object = dynamic_cast<const WorldObject*>(owner);
    return object ? object->GetModelInstance() : nullptr;
}

// An owner the hit tests may find: enabled, shown and available.
bool IsHittable(const Entity* owner) {
    return owner && owner->IsEnabled() && (owner->GetFlags() & Entity::FlagHidden) == 0 &&
           owner->IsAvailable();
}

// A shot or a sweep passes its shooter and the mount the shooter rides: a rider fires over his
// horse's head.
bool IsShooterOrItsMount(const Entity* owner, const Entity* shooter) {
    if (owner == shooter) return true;
    // A null shooter gives no rider and excludes nobody. The rule works one way only: a mount that
    // shoots is not kept from its rider.
    const auto* rider = dynamic_cast<const Actor*>(shooter);
    return rider && rider->ridden && rider->ridden == owner;
}

const SceneNode* FindDummyNode(const ModelInstance& model, const PooledString& name) {
    if (name.IsEmpty()) return nullptr;
    const ModelDummy* dummy = model.FindDummy(name, 0);
    return dummy ? dummy->node : nullptr;
}

} // namespace

void DamageReceiver::LoadHitParts(const std::vector<BodyPartRecord>& records) {
    if (records.empty()) return;
    parts.clear();
    lastHitPart = -1;
    const ModelInstance* model = ModelOf(owner);
    const auto* character = dynamic_cast<const Actor*>(owner);
    const ActorStateCollection* states = character ? character->stateCollection : nullptr;
    for (const BodyPartRecord& record : records) {
        const SceneNode* a = model ? FindDummyNode(*model, record.dummy0) : nullptr;
        // Without its first node a part has no place to be.
        if (!a) continue;
        // Left-out records take no slot: with records 0, 1, 2 and no node for 1, record 2 becomes
        // part 1. lastHitPart and the reaction calls count parts, not records.
        HitPart& part = parts.emplace_back();
        // The part keeps pointers to the model's nodes and reads their positions at each test, so
        // it follows them as they move. The parts must be loaded again when the model is replaced.
        part.nodeA = a;
        part.nodeB = FindDummyNode(*model, record.dummy1);
        part.radius = record.radius;
        part.radiusSquared = record.radius * record.radius;
        // A record's 150 becomes 1.5, which is above HeadshotFactor and makes a hit on the part a
        // headshot.
        part.damageFactor = record.damageMult * PercentToFactor;
        if (!states) continue;
        for (int32_t i = 0; i < HitPart::ReactionCount; ++i) {
            const PooledString& label = record.reactions[i].stateLabel;
            if (label.IsEmpty()) continue;
            const ActorStateDef* state = states->FindStateByName(label);
            // The collection maps actions to states by the states' labels.
            part.reactions[i] = state ? state->stateLabel : -1;
        }
    }
}

void DamageReceiver::UpdateBounds() {
    if (parts.empty()) {
        RefreshBoundsFromModel();
        return;
    }
    Vec3 low = NodeWorldPosition(*parts[0].nodeA), high = low;
    for (const HitPart& part : parts) {
        const Vec3 a = NodeWorldPosition(*part.nodeA);
        low = Min(low, a);
        high = Max(high, a);
        if (part.nodeB) {
            const Vec3 b = NodeWorldPosition(*part.nodeB);
            low = Min(low, b);
            high = Max(high, b);
        }
    }
    // Half the diagonal of the box around the node positions; part radii are not added. Nodes at
    // (0, 0, 0) and (0, 2, 0) give radius 1 and centre (0, 1, 0).
    boundRadius = 0.5f * std::sqrt(DistanceSquared(low, high));
    boundCentre = Mid(low, high);
}

int32_t DamageReceiver::FindHitPart(Vec3 segment[2], Vec3& point) const {
    if (parts.empty()) return -1;
    const Vec3 start = segment[0];
    Segment s = Measure(start, segment[1]);
    // The bounding sphere may be entered just before the segment ends while the part lies deeper
    // inside, so the end moves on: length 10 and boundRadius 1 test 11. The caller's array
    // changes, which is why FindFirstHit hands over a fresh copy for each receiver.
    segment[1] = Add(segment[1], Scale(s.direction, boundRadius));
    const Vec3 end = segment[1];
    // The end moved along the unit direction; a segment without length has none and stays.
    if (s.length > 0.0f) s.length += boundRadius;
    // A first part without a factor asks for the part nearest the shot's start.
    const bool nearest = parts[0].damageFactor == 0.0f;
    float best = NoPartYet;
    int32_t found = -1;
    for (size_t i = 0; i < parts.size(); ++i) {
        const HitPart& part = parts[i];
        const Vec3 a = NodeWorldPosition(*part.nodeA);
        // A local result, so that point changes only on a hit. FindFirstHit relies on that, as it
        // passes in the point of its best hit so far.
        Vec3 hit;
        const bool touched =
            part.nodeB
                ? SegmentHitsCapsule(start, end, s.direction, s.length, a,
                                     NodeWorldPosition(*part.nodeB), part.radiusSquared, hit)
                : SegmentHitsSphere(start, s.direction, s.length, a, part.radiusSquared, hit);
        if (!touched) continue;
        // Without the nearest search the order of the parts decides: the first one touched wins
        // even if a later one is nearer the start, so the order of the definition's records
        // matters.
        if (!nearest) {
            point = hit;
            return int32_t(i);
        }
        const float distance = DistanceSquared(start, hit);
        if (distance < best) {
            best = distance;
            found = int32_t(i);
            point = hit;
        }
    }
    return found;
}

int32_t DamageReceiver::FindHitPartThick(const Vec3 segment[2], float radius, Vec3& point) const {
    const Segment s = Measure(segment[0], segment[1]);
    // The first part in order wins, not the nearest.
    for (size_t i = 0; i < parts.size(); ++i) {
        const HitPart& part = parts[i];
        // Widening the part by the sweep's radius lets the sweep be tested as a thin segment: 0.5
        // and 0.3 give 0.8.
        const float reach = radius + part.radius;
        const Vec3 a = NodeWorldPosition(*part.nodeA);
        const bool touched =
            part.nodeB
                ? SweepHitsCapsule(segment[0], s.direction, s.length, a,
                                   NodeWorldPosition(*part.nodeB), reach, point)
                : SegmentHitsSphere(segment[0], s.direction, s.length, a, reach * reach, point);
        if (touched) return int32_t(i);
    }
    return -1;
}

bool DamageReceiver::ThickBoundsTest(const Vec3 segment[2], float radius, Vec3* point) const {
    const Segment s = Measure(segment[0], segment[1]);
    // How far along the segment the point nearest the centre lies, held to the segment's ends. On
    // a segment 10 long, a centre 14 ahead gives 10 and one behind the start gives 0.
    const float t =
        std::fmin(std::fmax(Dot(Sub(boundCentre, segment[0]), s.direction), 0.0f), s.length);
    const Vec3 q = Add(segment[0], Scale(s.direction, t));
    const float reach = radius + boundRadius;
    // Touching counts: radius 1, boundRadius 2 and a centre 3 away compare 9 with 9 and pass.
    if (reach * reach < DistanceSquared(boundCentre, q)) return false;
    if (point) {
        Vec3 toward = Sub(q, boundCentre);
        Vec3Normalize(toward);
        *point = Add(boundCentre, Scale(toward, boundRadius));
    }
    return true;
}

bool DamageReceiver::SegmentEntersBounds(const Vec3 segment[2], Vec3& point) const {
    const Segment s = Measure(segment[0], segment[1]);
    const Vec3 toCentre = Sub(boundCentre, segment[0]);
    const float b = Dot(s.direction, toCentre);
    // The squared radius less the squared distance from the centre to the line; below 0 the line
    // misses. With radius 2 and the centre 10 ahead and 1 aside, b is 10, disc is 4 - 101 + 100 =
    // 3, and the entry lies at 10 - 1.73 = 8.27.
    const float disc = boundRadius * boundRadius - LengthSquared(toCentre) + b * b;
    if (disc < 0.0f) return false;
    const Vec3 entry = Add(segment[0], Scale(s.direction, b - std::sqrt(disc)));
    const float lengthSquared = s.length * s.length;
    // The entry lies on the line, so being within the length of both ends puts it between them.
    // When a segment with length starts inside the sphere, the entry lies behind the start and the
    // test fails.
    if (DistanceSquared(entry, segment[0]) > lengthSquared ||
        DistanceSquared(entry, segment[1]) > lengthSquared)
        return false;
    point = entry;
    return true;
}

Entity* DamageReceiver::FindFirstHit(const Vec3& start, const Vec3& end, Vec3& point,
                                     Quat& rotation, int32_t& impactMask, const Entity* shooter,
                                     int32_t hitId) {
    const Segment s = Measure(start, end);
    // Set before the first return, so the caller gets a rotation even when nothing is hit.
    LookAlongHorizontal(rotation, s.direction, Scale(s.direction, -1.0f));
    // A segment without length crosses nothing.
    if (!(s.length > 0.0f)) return nullptr;
    const Vec3 middle = Mid(start, end);
    const float lengthSquared = s.length * s.length;
    float best = NoReceiverYet;
    Entity* found = nullptr;
    for (DamageReceiver* receiver : receivers.Items()) {
        Entity* owner = receiver->owner;
        if (!IsHittable(owner) || IsShooterOrItsMount(owner, shooter) ||
            (hitId >= 0 && !receiver->CanBeHitBy(hitId)))
            continue;
        const float r = receiver->boundRadius;
        const Vec3& centre = receiver->boundCentre;
        if ((s.length + r) * (s.length + r) < DistanceSquared(middle, centre)) continue;
        // Where the shot enters the bounding sphere; a start inside enters at once.
        const Vec3 toCentre = Sub(centre, start);
        const float b = Dot(s.direction, toCentre);
        const float disc = r * r - LengthSquared(toCentre) + b * b;
        if (disc < 0.0f) continue;
        const float t = std::fmax(b - std::sqrt(disc), 0.0f);
        const Vec3 entry = Add(start, Scale(s.direction, t));
        const float entryDistance = DistanceSquared(entry, start);
        if (entryDistance > lengthSquared || DistanceSquared(entry, end) > lengthSquared) continue;
        // Spheres compete by where the shot enters them, not by the part inside, so the part test
        // runs only for a receiver that could become the new best.
        if (!(entryDistance < best)) continue;
        int32_t part = -1;
        if (!receiver->parts.empty()) {
            Vec3 segment[2] = {start, end};
            part = receiver->FindHitPart(segment, point);
            if (part < 0) continue;
        } else {
            point = entry;
        }
        receiver->lastHitPart = part;
        best = entryDistance;
        // The low 16 bits, with bit 15 as the sign: a mask of 0x8000 comes out as -32768, so
        // callers should test bits, not the sign.
        impactMask = int16_t(receiver->impactMask & 0xFFFFu);
        found = owner;
    }
    return found;
}

bool DamageReceiver::HitAllInSweep(const Vec3& start, const Vec3& end, float radius,
                                   const Entity* sweeper, int32_t hitId, const SweepHit& onHit) {
    const Segment s = Measure(start, end);
    Quat rotation;
    QuaternionLookRotation(rotation, Vec3{0.0f, -1.0f, 0.0f}, Scale(s.direction, -1.0f));
    const Vec3 segment[2] = {start, end};
    struct Touch {
        DamageReceiver* receiver;
        Vec3 point;
    };
    // The callbacks run after the scan: a hit may kill and remove a receiver from the registry.
    std::vector<Touch> touched;
    for (DamageReceiver* receiver : receivers.Items()) {
        if (!IsHittable(receiver->owner) || IsShooterOrItsMount(receiver->owner, sweeper) ||
            !receiver->CanBeHitBy(hitId))
            continue;
        Vec3 point;
        if (!receiver->ThickBoundsTest(segment, radius, &point)) continue;
        // For a receiver without parts this returns -1 and leaves the sphere's surface point,
        // which then serves as the hit point.
        const int32_t part = receiver->FindHitPartThick(segment, radius, point);
        if (part < 0 && !receiver->parts.empty()) continue;
        // Stored before the callbacks run, so a callback that applies damage with usePart finds
        // the part of this sweep.
        receiver->lastHitPart = part;
        touched.push_back({receiver, point});
    }
    for (const Touch& touch : touched) {
        // Looked up afresh for each touch and compared by address only, since the receiver may no
        // longer exist.
        const auto& live = receivers.Items();
        if (std::find(live.begin(), live.end(), touch.receiver) == live.end()) continue;
        if (onHit) onHit(touch.receiver->owner, touch.point, rotation);
    }
    // Counts touches, so it is true even when a callback was skipped or onHit is empty.
    return !touched.empty();
}
