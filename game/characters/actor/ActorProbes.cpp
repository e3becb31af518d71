// The collision probes every locomotion mode shares: the ground ray, the placement test of the
// probe body, the push-out search, the horizontal obstacle clamp, gravity, and the operations
// that keep the motion records in step with the transform.
#include "engine/core/Geometry.h"
#include "engine/core/Transform.h"
#include "game/characters/Actor.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionTests.h"
#include "scene/collision/CollisionWorld.h"

#include <cmath>

using namespace collision;

namespace {

constexpr uint32_t PlayerProbeFilter = 0x5001;
constexpr uint32_t NpcProbeFilter = 0x9001;
constexpr uint32_t VehicleProbeFilter = 0x3001;
// Overlap tests stop at the first contact and hand back the triangle touched.
constexpr uint32_t OverlapModeBits = CollisionQuery::StopAtFirst | CollisionQuery::WantContact;
constexpr float GroundProbeLength = 99.0f;
// The ground ray reaches this far past the plane of the triangle stood on.
constexpr float GroundProbeMargin = 1.0f;
constexpr float SnapProbeLength = 99999.0f;
constexpr float PlaceOnGroundHeight = 15.0f;
// ApplyGravity tests only the place where a frame's fall ends, not the path to it, so this cap
// also bounds how far the body can pass through unseen geometry in one frame.
constexpr float MaxFallPerFrame = 0.5f;
constexpr int FreePositionTries = 30;
constexpr float FirstPushStep = 0.1f;
// The step length is raised after each blocked placement, so successive pushes measure 0.1, 0.1,
// 0.4, 0.7 and so on.
constexpr float PushStepGrowth = 0.3f;
constexpr float MinPushDirection = 0.01f;

// Same-side tests of (x, y) against the triangle's edges in the xy plane; a zero test value
// counts as inside.
bool InsideFromAbove(const Vec3& a, const Vec3& b, const Vec3& c, float x, float y) {
    auto side = [x, y](const Vec3& p, const Vec3& q) {
        return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
    };
    // Both signs are accepted because the winding seen from above may be either way round. For
    // (0,0), (2,0), (0,2) and the point (0.5, 0.5) the tests give 1, 2 and 1, so it lies inside;
    // the point (2, 2) gives 4, -4 and 4 and lies outside.
    const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
    return (s0 >= 0.0f && s1 >= 0.0f && s2 >= 0.0f) || (s0 <= 0.0f && s1 <= 0.0f && s2 <= 0.0f);
}

// The length of the ground ray from o: the plane of the triangle stood on plus a margin when
// the ray starts above it, else the full length.
float GroundProbeLengthOver(const CollisionHit& ground, const Vec3& o, const Vec3& direction) {
    const Vec3 &a = ground.worldA, &b = ground.worldB, &c = ground.worldC;
    const Vec3 n = FaceNormal(a, b, c);
    if (n.z > 0.0f) {
        if (!InsideFromAbove(a, b, c, o.x, o.y)) return GroundProbeLength;
        // The plane is solved for z at the ray's x and y; n.z is above zero here, so the division
        // is defined. A flat triangle at z 10 under an origin at z 11.5 gives 1.5 plus the margin,
        // a ray of 2.5.
        const float height = a.z - (n.x * (o.x - a.x) + n.y * (o.y - a.y)) / n.z;
        if (height >= o.z - GroundProbeLength && height <= o.z)
            return (o.z - height) + GroundProbeMargin;
        return GroundProbeLength;
    }
    // A triangle that does not face up has no usable height over x and y, so the ray is cut with
    // its plane instead. Only a ray running against the normal counts; the negated test also turns
    // away a NaN.
    const float along = Dot(direction, n);
    if (!(along < 0.0f)) return GroundProbeLength;
    const float t = Dot(Sub(a, o), n) / along;
    if (t < 0.0f || t > GroundProbeLength) return GroundProbeLength;
    const Vec3 meet = Add(o, Scale(direction, t));
    return PointInTriangle(a, b, c, meet) ? t + GroundProbeMargin : GroundProbeLength;
}

// The point of a triangle given in the frame of an object at (p, q) nearest to a world point.
Vec3 ClosestPointOnTriangle(const Vec3& point, const CollisionTriangle& triangle, const Vec3& p,
                            const Quat& q) {
    const Vec3 &p0 = *triangle.vertexA, &p1 = *triangle.vertexB, &p2 = *triangle.vertexC;
    // The vertices are in the object's frame, so the point is brought there once and only the
    // result is taken back to the world.
    const Vec3 local = ToLocal(point, p, q);
    Vec3 n = Cross(Sub(p1, p0), Sub(p2, p0));
    Vec3Normalize(n);
    const Vec3 projected = Sub(local, Scale(n, Dot(Sub(local, p0), n)));
    const Vec3 e0 = Sub(p2, p0), e1 = Sub(p1, p0), d = Sub(projected, p0);
    const float a = Dot(e0, e0), b = Dot(e0, e1), c = Dot(e1, e1);
    const float pe = Dot(d, e0), re = Dot(d, e1);
    const float u = re * a - pe * b, w = pe * c - re * b;
    // u and w are the barycentric weights still multiplied by the determinant a * c - b * b, so
    // comparing their sum with it saves a division. With unit legs along x and y and a projection
    // at (0.25, 0.25), both are 0.25 and their sum 0.5 is within 1: inside.
    if (u >= 0.0f && w >= 0.0f && u + w <= a * c - b * b) return ToWorld(projected, p, q);
    Vec3 best;
    float bestDistance = 0.0f;
    // Outside the face the nearest point lies on an edge, so all three are measured.
    const Vec3* edges[3][2] = {{&p0, &p1}, {&p1, &p2}, {&p2, &p0}};
    for (int i = 0; i < 3; ++i) {
        Vec3 on;
        ClosestPointOnSegment(on, Segment{*edges[i][0], *edges[i][1]}, local);
        const float distance = DistanceSquared(on, local);
        // Ties go to the later edge.
        if (i == 0 || distance <= bestDistance) {
            best = on;
            bestDistance = distance;
        }
    }
    return ToWorld(best, p, q);
}

} // namespace

// Readies the shared query for this kind of actor. The filter is written after the pending reset,
// so it holds whatever the reset leaves behind; a kind other than vehicle or NPC gets the player's
// filter.
void Actor::PrepareCollisionProbe() {
    CollisionQuery& query = *probeQuery;
    if (query.resetPending) query.ResetFilters();
    query.flagFilter = kind == Kind::Vehicle ? VehicleProbeFilter
                       : kind == Kind::Npc   ? NpcProbeFilter
                                             : PlayerProbeFilter;
}

void Actor::PlaceCapsule(CollisionBody* body, const Vec3& position, const Quat& rotation) {
    if (!body) return;
    // The body is positioned by its centre, so it is raised along upDir by half its height as well
    // as by the step offset. This keeps its lower end off the ground the actor stands on.
    const float lift = stepOffset.z + 0.5f * body->scale.z;
    body->SetPosition(Add(position, Scale(upDir, lift)));
    body->SetRotation(rotation);
    body->UpdateIfDirty();
}

// Casts a ray along gravityDir and leaves the hit in contactResult, which callers such as
// PlaceOnGround read after a true result. The flags of the nearest triangle have a say too, so
// false does not prove that nothing was hit.
bool Actor::FindGround(const Vec3& point) {
    if (!probeQuery || !collisionWorld) return false;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.cache = groundProbeCache.get();
    // Subtracting along gravity raises the origin: with gravity (0, 0, -1) it starts stepOffset.z
    // above the point.
    query.origin = Sub(point, Scale(gravityDir, stepOffset.z));
    query.direction = gravityDir;
    query.radius = 1.0f;
    query.length = GroundProbeLength;
    const CollisionHit& ground = committedMotion.groundHit;
    // The triangle from the committed ground hit shortens the ray, so the search need not run the
    // full length while the actor stays above it.
    if (ground.HoldsHit()) query.length = GroundProbeLengthOver(ground, query.origin, gravityDir);
    if (!collisionWorld->SweepTest(query, *contactResult)) return false;
    return IgnoresCollisionWith(contactResult->nearestHit.triangle.flags);
}

// True means the probe body fits at the point, and also when the actor has no query, world or
// probe body to test with. On false, contactResult holds the contact that FindFreePosition starts
// from. A caller passes prepare as false only when the query is already prepared.
bool Actor::TestMove(const Vec3& point, const Quat& rotation, bool prepare) {
    if (!probeQuery || !collisionWorld || !probeBody) return true;
    PlaceCapsule(probeBody.get(), point, rotation);
    if (prepare) PrepareCollisionProbe();
    probeQuery->flags |= OverlapModeBits;
    probeQuery->shape = probeBody.get();
    return !collisionWorld->OverlapTest(*probeQuery, *contactResult);
}

// Leaves the point alone when the body fits there, otherwise lets FindFreePosition move it. False
// means no free place was found and the point is unchanged; fallback is only the start of the
// deflected moves, never the result itself.
bool Actor::EnsureFreeAt(Vec3& point, const Vec3& fallback) {
    if (!probeQuery || !collisionWorld || !probeBody || !capsuleBody) return true;
    const Quat rotation = capsuleBody->rotation;
    PlaceCapsule(probeBody.get(), point, rotation);
    PrepareCollisionProbe();
    probeQuery->cache = placementCache.get();
    probeQuery->flags |= OverlapModeBits;
    probeQuery->shape = probeBody.get();
    if (!collisionWorld->OverlapTest(*probeQuery, *contactResult)) return true;
    return FindFreePosition(fallback, point, rotation);
}

// Averages the ways out of the current contacts into one horizontal unit direction, or zero when
// there is none. It reads the contacts of the last overlap test and the centre of the query's
// shape, so both must belong to the same placement.
Vec3 Actor::ComputePushOutDirection() const {
    Vec3 sum;
    const Vec3 centre = probeQuery && probeQuery->shape ? probeQuery->shape->worldCentre
                        : probeBody                     ? probeBody->worldCentre
                                                        : Vec3{};
    for (const CollisionContact& contact : contactResult->contacts) {
        const CollisionObject* object = contact.object;
        if (!object || !contact.value) continue;
        if ((object->typeBits & (CollisionObject::TypeBox | CollisionObject::TypeMesh)) == 0)
            continue;
        const CollisionTriangle& t = *contact.value;
        Vec3 n = Rotate(object->rotation, FaceNormal(*t.vertexA, *t.vertexB, *t.vertexC));
        const Vec3 nearest = ClosestPointOnTriangle(centre, t, object->position, object->rotation);
        Vec3 d = Sub(centre, nearest);
        Vec3NormalizeFast(d);
        // The face normal may point away from the body, so it is turned to the side the centre is
        // on before the two are averaged. A normal (1, 0, 0) and a direction (0.6, 0.8, 0) add
        // (0.8, 0.4, 0).
        if (Dot(n, d) < 0.0f) n = Scale(n, -1.0f);
        sum = Add(sum, Scale(Add(n, d), 0.5f));
    }
    sum.z = 0.0f;
    const float horizontal = std::sqrt(sum.x * sum.x + sum.y * sum.y);
    // Contacts on opposite sides can cancel out, and dividing by such a tiny length would give a
    // meaningless direction. A sum of (0.3, 0.4, 0.9) has the horizontal length 0.5 and becomes
    // (0.6, 0.8, 0).
    if (!(horizontal > MinPushDirection)) return {};
    return Scale(sum, 1.0f / horizontal);
}

// Pushes the body out of its contacts step by step until it fits over ground. It must follow a
// failed overlap test of the probe body, whose contacts give the first direction. The point is
// written only on success, so a caller can still fall back to its own position.
bool Actor::FindFreePosition(const Vec3& from, Vec3& point, const Quat& rotation) {
    if (!probeQuery || !collisionWorld || !probeBody) return false;
    PrepareCollisionProbe();
    probeQuery->flags |= OverlapModeBits;
    probeQuery->shape = probeBody.get();
    Vec3 step = Scale(ComputePushOutDirection(), FirstPushStep);
    if (step.x == 0.0f && step.y == 0.0f && step.z == 0.0f) return false;
    float scale = FirstPushStep;
    Vec3 t = point;
    for (int attempt = 0; attempt < FreePositionTries; ++attempt) {
        t = Add(t, step);
        if (!FindGround(t)) {
            Vec3 deflected;
            // Without ground below, the move from the start is deflected towards ground; if that
            // fails too, the same step is added again and one try is used up.
            if (!DeflectMoveToGround(from, t, deflected, true, true)) continue;
            t = deflected;
        }
        // The ground probes reset the query's mode; the placement test sets it again.
        PlaceCapsule(probeBody.get(), t, rotation);
        probeQuery->flags |= OverlapModeBits;
        probeQuery->shape = probeBody.get();
        if (!collisionWorld->OverlapTest(*probeQuery, *contactResult)) {
            point = t;
            return true;
        }
        // The blocked test has just renewed the contacts, so the direction is worked out afresh
        // for the new place.
        step = Scale(ComputePushOutDirection(), scale);
        scale += PushStepGrowth;
    }
    return false;
}

void Actor::ClampMoveToObstacle(Vec3& point, const Vec3& from) {
    const float dx = point.x - from.x, dy = point.y - from.y;
    const float g = std::sqrt(dx * dx + dy * dy);
    if (!(g > 0.0f) || !probeQuery || !collisionWorld || !capsuleBody) return;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = Add(from, stepOffset);
    query.direction = {dx / g, dy / g, 0.0f};
    query.length = g + 0.5f * capsuleBody->radius;
    // The ray reaches half a radius past the move, but only a hit nearer than the move itself
    // cancels it, height included. With a move of 0.2 and a radius of 0.4, a hit at 0.1 sends the
    // point back to the start and one at 0.3 leaves it.
    if (collisionWorld->SweepTest(query, *contactResult) && contactResult->distanceSquared < g * g)
        point = from;
}

// Integrates one frame of falling and commits the resulting position. The return value tells that
// the fall met something, even when a free place was then found beside it.
bool Actor::ApplyGravity() {
    float v = pendingMotion.fallVelocity.z - GetGravity() * frameSeconds;
    float dz = v * frameSeconds;
    if (dz < -MaxFallPerFrame) {
        // The speed is cut along with the distance, so it cannot go on building up behind the cap.
        // A zero frame time gives a zero dz and never reaches this division.
        v = -MaxFallPerFrame / frameSeconds;
        dz = -MaxFallPerFrame;
    }
    pendingMotion.fallVelocity.z = v;
    // dz is negative while falling, so subtracting gravityDir times dz moves the position along
    // gravity.
    pendingMotion.position = Sub(pendingMotion.position, Scale(gravityDir, dz));
    bool blocked = false;
    if (!TestMove(pendingMotion.position, pendingMotion.rotation, true)) {
        blocked = true;
        if (!FindFreePosition(committedMotion.position, pendingMotion.position,
                              pendingMotion.rotation))
            pendingMotion.position = committedMotion.position;
    }
    committedMotion.position = pendingMotion.position;
    return blocked;
}

void Actor::SetStandingObject(CollisionObject* object) {
    if (object != committedMotion.groundObject) committedMotion.groundObject = object;
}

// Unlike FindGround it takes the nearest hit whatever its flags and does not shorten the ray by
// the ground held. Without a hit the transform stays where it was.
bool Actor::SnapToGroundBelow(const Vec3& point) {
    if (!probeQuery || !collisionWorld) return false;
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.cache = groundProbeCache.get();
    query.origin = Add(point, stepOffset);
    query.direction = gravityDir;
    query.length = SnapProbeLength;
    if (!collisionWorld->SweepTest(query, *contactResult)) return false;
    MoveTransformTo(contactResult->point);
    return true;
}

void Actor::PlaceOnGround(const Vec3& point) {
    Vec3 target = point;
    // The search starts above the point, so ground somewhat higher than the point is found as
    // well. Without ground the point itself is used, not the raised one.
    if (FindGround(Add(point, Vec3{0.0f, 0.0f, PlaceOnGroundHeight})))
        target = contactResult->point;
    MoveTransformTo(target);
    // The position is read back from the transform, and both records get it, so the next frame
    // sees no difference between them as movement.
    const Vec3* placed = GetPosition();
    committedMotion.position = pendingMotion.position = placed ? *placed : target;
}

void Actor::MoveTransformTo(const Vec3& position) {
    const Quat* rotation = GetRotation();
    SetTransform(position, rotation ? *rotation : IdentityRotation, GetScale());
}

// Restarts the committed record from the transform with no displacement or fall speed;
// pendingMotion is not touched here.
void Actor::ResetMotion() {
    const Transform* t = GetTransform();
    committedMotion.position = t ? t->position : Vec3{};
    committedMotion.rotation = t ? t->rotation : Quat{};
    committedMotion.displacement = {};
    committedMotion.fallVelocity = {};
    if (AnimatedModelInstance* m = GetModel()) m->fadeEnabled = 0;
    motionReset = true;
}

void Actor::SyncSceneNode(int flag) {
    // Held by the player camera, the deco keeps the rotation it had.
    const Quat keptRotation = targetRotation;
    Deco::SyncSceneNode(flag);
    const Transform* t = GetTransform();
    const Vec3& position = t ? t->position : ZeroVector;
    const Quat& rotation = t ? t->rotation : IdentityRotation;
    committedMotion.position = position;
    committedMotion.rotation = rotation;
    // The model faces along its local -y axis with its side along -x, so an unrotated actor gets
    // (0, -1, 0) and (-1, 0, 0).
    facingDir = Rotate(rotation, Vec3{0.0f, -1.0f, 0.0f});
    sideDir = Rotate(rotation, Vec3{-1.0f, 0.0f, 0.0f});
    if (moveMode == ModeCameraHold) targetRotation = keptRotation;
    if (AnimatedModelInstance* m = GetModel()) m->UpdateHierarchyAndBounds();
}
