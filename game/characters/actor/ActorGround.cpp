// What the character stands on after a locomotion mode moved it: ground below or near the new
// position, steps snapped down, falling and landing states, sliding along a blocking obstacle,
// climbing and vaulting low ones, jumping down ledges and sliding down steep slopes.
#include "engine/core/Geometry.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "game/characters/Actor.h"
#include "game/characters/actor/ActorController.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"

#include <algorithm>
#include <cmath>

using namespace collision;

namespace {

// Six steps of 15 degrees, so a fan search ends at a right angle to the wanted move and never
// turns back.
constexpr int FanSteps = 6;
constexpr float FanStep = 0.2617994f; // 15 degrees
constexpr float RightAngle = 1.5707964f;
constexpr float MinFanWeight = 0.5f;
// Compared with a squared distance: a gap of up to 0.01 units counts as standing on the ground.
constexpr float GroundedEpsilon = 0.0001f;
// Both landing thresholds are compared with squared distances: 0.1 is a gap of about 0.32 units,
// and 0.25 is one of 0.5.
constexpr float LandingThreshold = 0.1f;
constexpr float RidingLandingThreshold = 0.25f;
constexpr float ObstacleSlideStep = 0.1f;
constexpr int ThrownSlideSteps = 5;
constexpr float SteepObstacleUp = 0.3f;
constexpr uint32_t NotClimbable = 0x1000;
constexpr int32_t ClimbEvent = 35;
constexpr int32_t SecondClimbEvent = 36;
constexpr int32_t VaultEvent = 37;
constexpr int32_t SlideFullSpeedEvent = 38;
constexpr int32_t SlideEndedEvent = 40;
constexpr int32_t SlideSlowingEvent = 41;
constexpr float ClimbProbeHeight = 0.3f;
constexpr float ClimbProbeLength = 1.0f;
constexpr float VaultProbeDepth = 1.5f;
constexpr float ClimbTopHeight = 1.5f;
constexpr float MinClimbHeight = 0.7f;
constexpr float MaxClimbHeight = 1.3f;
// A squared length: an obstacle up to 0.6 units thick is vaulted.
constexpr float MaxVaultThicknessSquared = 0.36f;
// Stands for an unknown thickness; it lies far above the vault limit, so such an obstacle is
// climbed and not vaulted.
constexpr float NoThickness = 999999.0f;
constexpr int32_t SecondClimbChance = 50;
// Squared as well: the jump down is for drops between 0.8 and 1.3 units.
constexpr float MinJumpDropSquared = 0.64f;
constexpr float MaxJumpDropSquared = 1.69f;
constexpr int32_t JumpDownAction = 5;
constexpr float FootprintProbeLength = 10.0f;
constexpr float FlatSlideDecay = 0.3f;
constexpr float SlideTurnShare = 0.3f;
constexpr float MinSlideAnimationSpeed = 0.3f;
constexpr float SlideStopSpeed = 0.5f;

// Actions of the states the ground code tells apart, by state type.
constexpr int32_t NavigationLandingActions[] = {18, 19, 20};
constexpr int32_t NavigationKeepsHeightAction = 9;
constexpr int32_t NavigationSlideAction = 11;
constexpr int32_t UncontrolledSlideAction = 3;
constexpr int32_t UncontrolledSlideVariantAction = 24;
constexpr int32_t UncontrolledLeapAction = 18;
constexpr int32_t DriveHoldAction = 37;
constexpr int32_t DriveJumpAction = 3;

bool IsUncontrolledSlide(const ActorStateDef* s) {
    return IsStateAction(s, ActorStateDef::Uncontrolled, UncontrolledSlideAction) ||
           IsStateAction(s, ActorStateDef::Uncontrolled, UncontrolledSlideVariantAction);
}

// v turned by angle about axis (a quaternion of half the angle about the axis).
Vec3 TurnAbout(const Vec3& axis, float angle, const Vec3& v) {
    const float s = std::sin(0.5f * angle);
    return Rotate(Quat{axis.x * s, axis.y * s, axis.z * s, std::cos(0.5f * angle)}, v);
}

// A scaled move gets shorter the further it is turned, but never below half: 15 degrees keeps 5/6
// of the length, 30 degrees 2/3, and 45 degrees or more 1/2.
float FanWeight(float angle, bool scaled) {
    return scaled ? std::max(MinFanWeight, (RightAngle - angle) / RightAngle) : 1.0f;
}

Vec3 Normalized(Vec3 v) {
    Vec3Normalize(v);
    return v;
}

} // namespace

// Bends a move that would leave the ground: first along the nearest edge of the triangle stood on,
// then in a fan of turned moves. On success contactResult still holds the ground FindGround found,
// which UpdateGroundContact reads right afterwards. Failed attempts write to out too, so it counts
// only when true is returned.
bool Actor::DeflectMoveToGround(const Vec3& from, const Vec3& to, Vec3& out, bool scaled,
                                bool useEdge) {
    const Vec3 m = Sub(to, from);
    float side = 0.0f;
    const CollisionHit& ground = committedMotion.groundHit;
    if (useEdge && ground.HoldsHit()) {
        const Vec3* corners[3] = {&ground.worldA, &ground.worldB, &ground.worldC};
        float distances[3];
        for (int i = 0; i < 3; ++i) {
            Vec3 on;
            ClosestPointOnSegment(on, Segment{*corners[i], *corners[(i + 1) % 3]}, to);
            distances[i] = DistanceSquared(on, to);
        }
        // The minimum is a copy of one of the three distances, so the exact comparison below finds
        // at least one edge. At a corner two edges tie and sharing becomes 2.
        const float nearest = std::min({distances[0], distances[1], distances[2]});
        int chosen = -1, sharing = 0;
        for (int i = 0; i < 3; ++i)
            if (distances[i] == nearest) {
                chosen = i;
                ++sharing;
            }
        const float length = std::sqrt(LengthSquared(m));
        // A target as near to two edges as to one follows neither; neither does a zero move.
        if (sharing == 1 && length > 0.0f) {
            const Vec3 e = Normalized(Sub(*corners[(chosen + 1) % 3], *corners[chosen]));
            // g is the cosine between edge and move. Scaled, the move is projected onto the edge:
            // length 2 at 60 degrees gives g 0.5 and an offset of 1. Unscaled, only the sign of g
            // is kept and the full length of 2 runs along the edge.
            float g = Dot(e, m) / length;
            Vec3 offset;
            if (scaled) {
                offset = Scale(e, g * length);
            } else if (g != 0.0f) {
                g = g > 0.0f ? 1.0f : -1.0f;
                offset = Scale(e, g * length);
            }
            out = Add(from, offset);
            if (FindGround(out)) return true;
            // The sign now limits the fan to one side: positive tries only the negative angles,
            // negative only the positive ones. Zero, also the value when no edge was followed,
            // tries both.
            side = g;
        }
    }
    for (int k = 1; k <= FanSteps; ++k) {
        const float angle = float(k) * FanStep;
        const float w = FanWeight(angle, scaled);
        if (side >= 0.0f) {
            out = Add(from, Scale(TurnAbout(gravityDir, -angle, m), w));
            if (FindGround(out)) return true;
            if (side > 0.0f) continue;
        }
        out = Add(from, Scale(TurnAbout(gravityDir, angle, m), w));
        if (FindGround(out)) return true;
    }
    return false;
}

// Returns 1 when there is ground at the wanted position, 2 when the move was deflected to reach
// some, and 4 when it was cancelled and the position went back to the committed one. Falling and
// landing are not in the code; they go through requestedMoveState or the controller.
int32_t Actor::UpdateGroundContact() {
    Vec3& p = pendingMotion.position;
    const Vec3& c = committedMotion.position;
    int32_t code = 1;
    bool hit = FindGround(p);
    if (!hit) {
        Vec3 out;
        if (DeflectMoveToGround(c, p, out, true, true)) {
            p = out;
            code = 2;
            hit = true;
        } else {
            p = c;
            code = 4;
        }
    }
    // Without a hit the pending ground keeps its earlier values, and the heights below are
    // measured against those.
    if (hit) {
        pendingMotion.groundPoint = contactResult->point;
        pendingMotion.groundObject = contactResult->nearestObject;
        pendingMotion.groundHit = contactResult->nearestHit;
    }
    const Vec3 g = pendingMotion.groundPoint;
    // The sign of e tells on which side of the ground the position lies, positive being the side
    // stepOffset points to. f is the squared distance to it, hence the comparisons with squared
    // limits.
    const float e = Dot(Sub(p, g), stepOffset);
    const float f = DistanceSquared(g, p);
    const float step = stepOffset.z;
    const ActorStateDef* st = currentState;
    const bool airborne = st && st->Has(ActorStateDef::Airborne);

    if (!airborne && !IsLeaping() && !SuppressesFalling()) {
        if (e > 0.0f && f > GroundedEpsilon && moveMode != ModeCrawl) {
            // A gap smaller than the step height is a stair or kerb and is snapped down: with a
            // step of 0.4, that is f below 0.16. A larger one becomes a jump down if possible,
            // else the fall state, and without such a state the actor sinks one unit per second.
            if (f < step * step) {
                p = g;
            } else if (!TryJumpDown(g, f)) {
                const int32_t fall = stateCollection ? stateCollection->fallState : -1;
                if (fall == -1)
                    p.z -= frameSeconds;
                else
                    requestedMoveState = fall;
            }
        }
        // The opposite case: a position slightly under the ground is lifted onto it. A crawling
        // actor sticks to its surface whatever the distance.
        if ((e < 0.0f && f < step * step) || moveMode == ModeCrawl) p = g;
        return code;
    }

    // These states leave before the landing test, so reaching the ground does not end them here.
    if (IsStateAction(st, ActorStateDef::Drive, DriveHoldAction) ||
        (IsStateAction(st, ActorStateDef::Uncontrolled, UncontrolledLeapAction) && IsLeaping()))
        return code;
    // Only a position above the ground has to come within the threshold; one at or below it goes
    // straight on to the next test.
    if (e > 0.0f) {
        const float threshold = IsStateAction(st, ActorStateDef::Drive, DriveJumpAction)
                                    ? RidingLandingThreshold
                                    : LandingThreshold;
        if (f >= threshold) return code;
    }
    // With no downward speed and a gap that has not shrunk since the committed position, the actor
    // is taking off and must not land at once. A squared gap going from 0.09 to 0.04 is shrinking
    // and goes on to the landing.
    if (pendingMotion.fallVelocity.z >= 0.0f &&
        DistanceSquared(committedMotion.groundPoint, c) <= f)
        return code;

    const bool quietLanding =
        IsUncontrolledSlide(st) ||
        (st && st->stateType == ActorStateDef::Navigation &&
         std::find(std::begin(NavigationLandingActions), std::end(NavigationLandingActions),
                   st->action) != std::end(NavigationLandingActions));
    if (IsStateAction(st, ActorStateDef::Navigation, NavigationKeepsHeightAction)) {
        committedMotion.position.z = g.z;
    } else if (!quietLanding) {
        // The fall is measured along gravity from where it started, so sideways travel does not
        // add to it. This must happen before p is snapped to the ground below.
        const float height = std::fabs(Dot(Sub(p, fallStartPosition), gravityDir));
        // The controller answers first. The idle state is requested only when it took no
        // transition, so it cannot override a landing or death state chosen there.
        const bool taken = controller && controller->OnLanded(height);
        if (!taken && !dead && !IsLeaping())
            requestedMoveState = stateCollection ? stateCollection->idleState : -1;
    }
    p = g;
    pendingMotion.fallVelocity = {};
    return code;
}

// Only the player jumps down. False means nothing was started, and UpdateGroundContact then falls
// back to the fall state.
bool Actor::TryJumpDown(const Vec3& groundPoint, float squaredDrop) {
    if (kind != Kind::Player || !capsuleBody || !probeBody || !collisionWorld) return false;
    // The landing place lies one facing vector beyond the ground point, clear of the ledge, and
    // must be lower than the ground last stood on.
    const Vec3 t = Add(groundPoint, facingDir);
    const Quat* rotation = GetRotation();
    if (!(committedMotion.groundPoint.z > t.z) || !(squaredDrop > MinJumpDropSquared) ||
        !(squaredDrop < MaxJumpDropSquared) ||
        !TestMove(t, rotation ? *rotation : IdentityRotation, true))
        return false;
    const Vec3 start = capsuleBody->position;
    // The way is measured to probeBody as TestMove left it, so that test has to come first.
    const Vec3 way = Sub(probeBody->position, start);
    const float distance = std::sqrt(LengthSquared(way));
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = start;
    query.direction = distance > 0.0f ? Scale(way, 1.0f / distance) : gravityDir;
    // Lengthened by the radius, so that the sweep also covers the front of the capsule at the
    // landing place.
    query.length = distance + capsuleBody->radius;
    if (collisionWorld->SweepTest(query, *contactResult)) return false;
    return PlayAction(JumpDownAction) != 0;
}

// Returns 1 when the move is free or a climb took over, and 2 when the actor slid along the
// obstacle or stayed where it was.
int32_t Actor::ResolveBlockedMove() {
    Vec3& p = pendingMotion.position;
    const Vec3 c = committedMotion.position;
    if (TestMove(p, pendingMotion.rotation, true)) return 1;
    // Cleared before the contact is read: if no triangle was touched, the normal stays zero, and
    // SlideAlongObstacle then skips its steps that need a plane and relies on turned or shortened
    // moves.
    obstacleTriangle.Reset();
    obstacleNormal = {};
    obstacleD = 0.0f;
    if (!contactResult->contacts.empty()) {
        const CollisionContact& first = contactResult->contacts.front();
        if (first.object && first.value) {
            obstacleTriangle.hitObject = first.object;
            obstacleTriangle.sourceTriangle = first.value;
            obstacleTriangle.Fill();
            const Vec3 &c1 = obstacleTriangle.worldA, &c2 = obstacleTriangle.worldB,
                       &c3 = obstacleTriangle.worldC;
            // Together these describe the triangle's plane: Dot(obstacleNormal, x) + obstacleD is
            // the signed distance of a point x from it, and 0 on it.
            obstacleNormal = Normalized(Cross(Sub(c3, c1), Sub(c2, c1)));
            obstacleD = -Dot(obstacleNormal, c1);
        }
    }
    // The climb has to be tried before the slide: it reads the contacts of the blocked move from
    // contactResult, which the slide's own tests reuse, and it needs the wanted position the slide
    // would replace.
    if (TryClimbObstacle(p, c)) return 1;
    if (SlideAlongObstacle(c, p, pendingMotion.rotation, true) && FindGround(p)) {
        // Ground higher than the new position lifts it; lower ground is left for
        // UpdateGroundContact to deal with.
        if (contactResult->point.z > p.z) p = contactResult->point;
        return 2;
    }
    p = c;
    return 2;
}

// Tries a short step along the obstacle's plane, then turned moves (or shortened ones when
// thrown), and last a push away from a steep face. The target changes only when true is returned.
bool Actor::SlideAlongObstacle(const Vec3& from, Vec3& to, const Quat& rotation, bool scaled) {
    const Vec3 m = Sub(to, from);
    const Vec3& n = obstacleNormal;
    const float lengthSquared = LengthSquared(m);
    if (lengthSquared > 0.0f) {
        const Vec3 u = Scale(m, 1.0f / std::sqrt(lengthSquared));
        const float un = Dot(u, n);
        if (un != 0.0f) {
            // The move is followed to the plane and lifted back by the distance to it, which
            // leaves a direction along the wall. Half a unit from a wall with normal (0, 1), a
            // move along (0.6, -0.8) gives t = 0.625, the point (0.375, -0.5) and, with 0.5 added
            // along the normal, (0.375, 0): straight along x.
            const float above = Dot(n, from) + obstacleD;
            const float t = -above / un;
            const float h = above / Dot(n, n);
            const Vec3 w = Normalized(Add(Scale(u, t), Scale(n, h)));
            const Vec3 candidate = Add(from, Scale(w, ObstacleSlideStep));
            if (TestMove(candidate, rotation, true)) {
                to = candidate;
                return true;
            }
        }
        if (moveMode == ModeThrown) {
            // A thrown actor keeps its line and only stops shorter: at 4/5, 3/5, 2/5 and 1/5 of
            // the move, and finally back at its start.
            const Vec3 back = Scale(m, 1.0f / float(ThrownSlideSteps));
            Vec3 candidate = to;
            for (int i = 0; i < ThrownSlideSteps; ++i) {
                candidate = Sub(candidate, back);
                if (TestMove(candidate, rotation, true)) {
                    to = candidate;
                    return true;
                }
            }
        } else {
            bool remembered = false;
            Vec3 sideways;
            for (int k = 1; k <= FanSteps; ++k) {
                const float angle = float(k) * FanStep;
                const float w = FanWeight(angle, scaled);
                // Both sides are tried at each angle before a wider one, so the smallest turn that
                // fits wins. The turn is horizontal and keeps the target's height.
                for (const float a : {angle, -angle}) {
                    const float cs = std::cos(a), sn = std::sin(a);
                    const float x = m.x * cs - m.y * sn, y = m.x * sn + m.y * cs;
                    const Vec3 candidate{from.x + w * x, from.y + w * y, to.z};
                    if (!TestMove(candidate, rotation, true)) continue;
                    if (x * m.x + y * m.y > 0.0f) {
                        to = candidate;
                        return true;
                    }
                    // A place that makes no headway is only remembered, and used when no turned
                    // move that still goes forward fits.
                    if (!remembered) {
                        remembered = true;
                        sideways = candidate;
                    }
                }
            }
            if (remembered) {
                to = sideways;
                return true;
            }
        }
    }
    const float nn = Dot(n, n);
    // Last resort against walls and overhangs, whose normal is more than about 72 degrees from up.
    // The actor is set beside its foot point on the plane, half the horizontal diagonal of its box
    // away: a box of 0.6 by 0.8 gives 0.5.
    if (Dot(n, upDir) < SteepObstacleUp && nn > 0.0f && probeBody) {
        const Vec3 foot = Sub(from, Scale(n, (Dot(n, from) + obstacleD) / nn));
        Vec3 away = Sub(from, foot);
        away.z = 0.0f;
        Vec3Normalize(away);
        const Vec3& size = probeBody->scale;
        const Vec3 candidate =
            Add(foot, Scale(away, 0.5f * std::sqrt(size.x * size.x + size.y * size.y)));
        if (TestMove(candidate, rotation, true)) {
            to = candidate;
            return true;
        }
    }
    return false;
}

// Must run right after a failed TestMove, whose contacts it reads before its own sweeps reuse
// contactResult. True means that a climb or vault event was raised; the target found here only
// serves to check that there is room.
bool Actor::TryClimbObstacle(const Vec3& to, const Vec3& from) {
    if (!collisionWorld || !probeBody || contactResult->contacts.empty()) return false;
    // The touched triangle's flags say whether it can be climbed (a box's triangles carry the
    // box's flags), so one marked part of a level mesh does not make the whole mesh unclimbable.
    const CollisionContact& first = contactResult->contacts.front();
    const uint32_t flags = first.value    ? first.value->flags
                           : first.object ? first.object->collisionFlags
                                          : 0;
    if ((flags & NotClimbable) != 0 || IsAiming() || !currentState ||
        !currentState->HasTimedTransition(ClimbEvent))
        return false;
    // The wall is probed again with a ray 0.3 units above the feet, because the climb needs the
    // hit point and normal on that line, not just the triangle touched.
    const Vec3 dir = Normalized(Sub(to, from));
    PrepareCollisionProbe();
    CollisionQuery& query = *probeQuery;
    query.origin = Add(from, Vec3{0.0f, 0.0f, ClimbProbeHeight});
    query.direction = dir;
    query.length = ClimbProbeLength;
    if (!collisionWorld->SweepTest(query, *contactResult)) return false;
    const Vec3 h = contactResult->point;
    const Vec3 n = contactResult->nearestHit.normal;
    const float depth = probeBody->scale.y;

    Vec3 target;
    float height = 0.0f;
    float thicknessSquared = NoThickness;
    bool found = false;
    if (currentState->HasTimedTransition(VaultEvent)) {
        PrepareCollisionProbe();
        // Looks for the far side: the ray starts 1.5 units behind the hit and runs back along the
        // normal toward the actor. If it meets a back face 0.4 units behind the front, the squared
        // thickness is 0.16, thin enough to vault.
        query.origin = Sub(h, Scale(n, VaultProbeDepth));
        query.direction = n;
        query.length = 2.0f * VaultProbeDepth;
        if (collisionWorld->SweepTest(query, *contactResult)) {
            const Vec3 h2 = contactResult->point;
            thicknessSquared = DistanceSquared(h2, h);
            Vec3 middle = Mid(h, h2);
            // Starts 1.5 units above the mean height of the two hits, midway between the faces, so
            // that FindGround meets the obstacle's top.
            middle.z = h.z + ClimbTopHeight + 0.5f * (h2.z - h.z);
            if (!FindGround(middle)) return false;
            target = Add(contactResult->point, Scale(n, depth));
            height = contactResult->point.z - to.z;
            found = true;
        }
    }
    if (!found) {
        // Without a measured thickness the top is looked for from above, one body depth ahead of
        // the wanted position.
        const Vec3 top = Add(Add(to, Vec3{0.0f, 0.0f, ClimbTopHeight}), Scale(facingDir, depth));
        if (!FindGround(top)) return false;
        target = contactResult->point;
        height = target.z - to.z;
        thicknessSquared = NoThickness;
    }
    const Quat* rotation = GetRotation();
    // The top must be between 0.7 and 1.3 units above the wanted position. WantsToClimb is asked
    // last, only when the climb is otherwise possible.
    if (!(height > MinClimbHeight && height < MaxClimbHeight) ||
        !TestMove(target, rotation ? *rotation : IdentityRotation, true) || !WantsToClimb(n))
        return false;
    OnClimbStarted();
    if (thicknessSquared <= MaxVaultThicknessSquared) {
        // Turned to face the wall (a face without a horizontal normal gives no heading).
        if (n.x != 0.0f || n.y != 0.0f) {
            Quat facing;
            QuaternionLookRotation(facing, Vec3{-n.x, -n.y, 0.0f}, upDir);
            pendingMotion.rotation = facing;
            const Vec3* position = GetPosition();
            SetTransform(position ? *position : ZeroVector, facing, GetScale());
        }
        TriggerControllerEvent(VaultEvent);
    } else if (currentState->HasTimedTransition(SecondClimbEvent) &&
               RandomInt(0, 100) <= SecondClimbChance) {
        TriggerControllerEvent(SecondClimbEvent);
    } else {
        TriggerControllerEvent(ClimbEvent);
    }
    return true;
}

// Stores the ground's normal and slope, updates slideVelocity from them and moves the position by
// it. The slide states also turn the body and raise events as the slide slows down or ends.
// UpdateShadow reads the stored normal too.
void Actor::AlignToGround(Vec3& position) {
    const CollisionHit& ground = committedMotion.groundHit;
    Vec3 n = ground.normal;
    Vec3 corners[3] = {ground.worldA, ground.worldB, ground.worldC};
    if (probeGroundUnderFootprint && probeBody && collisionWorld) {
        const float ex = probeBody->halfExtents.x, ey = probeBody->halfExtents.y;
        const Vec3* placed = GetPosition();
        const Vec3 b = Add(placed ? *placed : ZeroVector, upDir);
        // Three points around the footprint, one ahead and two behind to the sides, raised along
        // the up vector so that the rays start above the ground. They give a plane averaged over
        // the whole body instead of the one triangle under its centre.
        const Vec3 probes[3] = {Add(b, Scale(facingDir, ey)),
                                Sub(Add(b, Scale(sideDir, ex)), Scale(facingDir, ey)),
                                Sub(Sub(b, Scale(sideDir, ex)), Scale(facingDir, ey))};
        const Vec3 stood[3] = {ground.worldA, ground.worldB, ground.worldC};
        for (int i = 0; i < 3; ++i) {
            PrepareCollisionProbe();
            CollisionQuery& query = *probeQuery;
            query.cache = groundProbeCache.get();
            query.origin = probes[i];
            query.direction = gravityDir;
            query.length = FootprintProbeLength;
            // A ray that finds nothing keeps its own x and y but takes the height of a corner of
            // the triangle stood on, so a footprint hanging over an edge still gives a usable
            // plane.
            corners[i] = probes[i];
            if (collisionWorld->SweepTest(query, *contactResult))
                corners[i] = contactResult->point;
            else
                corners[i].z = stood[i].z;
        }
        n = Normalized(Cross(Sub(corners[2], corners[0]), Sub(corners[1], corners[0])));
    }
    slideNormal = n;
    // 0 on level ground and 1 on a vertical face; a slope of 45 degrees gives about 0.29.
    currentSlope = 1.0f - std::fabs(n.z);
    const ActorStateDef* st = currentState;
    // Without a ground triangle (no normal) there is no slope to slide down.
    if (currentSlope <= slideStartSlope || LengthSquared(n) == 0.0f) {
        // Each call on ground too flat to slide on keeps only 30 percent of the speed, so a slide
        // dies out within a few frames.
        slideVelocity = Scale(slideVelocity, FlatSlideDecay);
    } else {
        const Vec3 face = FaceNormal(corners[0], corners[1], corners[2]);
        const Vec3 centre = Scale(Add(Add(corners[0], corners[1]), corners[2]), 1.0f / 3.0f);
        // A point one unit below the centre, projected back onto the plane, lies straight
        // downhill. For the normal (0.6, 0, 0.8) the offset from the centre is (0.48, 0, -0.36),
        // which normalises to (0.8, 0, -0.6).
        const Vec3 below = Sub(centre, Vec3{0.0f, 0.0f, 1.0f});
        const Vec3 onPlane = Sub(below, Scale(face, Dot(face, below) - Dot(face, corners[0])));
        Quat downhill;
        QuaternionLookRotation(downhill, Normalized(Sub(onPlane, centre)), Vec3{0.0f, 0.0f, 1.0f});
        // Data whose full-slide slope is not above the start slope slides fully past the start.
        const float span = slideFullSlope - slideStartSlope;
        // Acceleration grows evenly from the start slope to the full one: with 0.2 and 0.6, a
        // slope of 0.3 gives 0.25.
        const float f =
            span > 0.0f ? std::clamp((currentSlope - slideStartSlope) / span, 0.0f, 1.0f) : 1.0f;
        // Forward is the negative y axis, so this adds speed in the downhill direction.
        slideVelocity =
            Add(slideVelocity, Rotate(downhill, Vec3{0.0f, -slideAcceleration * f, 0.0f}));
        if (!IsUncontrolledSlide(st)) {
            const float speed = std::sqrt(LengthSquared(slideVelocity));
            // The limit shortens the velocity without turning it. Uncontrolled slides are left out
            // and may go faster.
            if (speed > maxSlideSpeed) {
                slideVelocity = Scale(slideVelocity, maxSlideSpeed / speed);
                TriggerControllerEvent(SlideFullSpeedEvent);
            }
        }
    }
    position = Add(position, Scale(slideVelocity, frameSeconds));
    // Drag takes a share equal to the frame time, 2 percent in a frame of 0.02 seconds. It comes
    // after the move, so the position advanced at the undamped speed.
    slideVelocity = Sub(slideVelocity, Scale(slideVelocity, frameSeconds));

    const bool uncontrolled = IsUncontrolledSlide(st);
    // Other states still drift with slideVelocity, but they keep their heading and raise none of
    // the events below.
    if (!uncontrolled && !IsStateAction(st, ActorStateDef::Navigation, NavigationSlideAction))
        return;
    // Level ground has no downhill heading to turn to.
    if (slideNormal.x != 0.0f || slideNormal.y != 0.0f) {
        Quat look;
        QuaternionLookRotation(look, slideNormal, upDir);
        Vec3 angles;
        QuaternionToEuler(look, angles);
        Quat heading;
        // Only the turn about z is kept, so the body faces downhill but stays upright instead of
        // tilting with the slope.
        QuaternionFromEuler(heading, 0.0f, 0.0f, angles.z);
        Quat blended;
        // Covers 30 percent of the remaining turn per call: a body 90 degrees off is 63 degrees
        // off after one call and about 44 after two.
        QuaternionSlerp(blended, pendingMotion.rotation, heading, SlideTurnShare);
        pendingMotion.rotation = blended;
    }
    const float speed = std::sqrt(LengthSquared(slideVelocity));
    if (uncontrolled)
        if (AnimatedModelInstance* m = GetModel())
            m->EnsureMaterialPlayer()->speed =
                std::max(MinSlideAnimationSpeed, std::min(1.0f, speed / maxSlideSpeed));
    // While fast enough, the velocity is pointed along the body's new heading at the same speed,
    // so the slide follows the turn. An uncontrolled slide at a third of the maximum speed or less
    // raises the slowing event instead and keeps its direction.
    if (speed > SlideStopSpeed) {
        if (uncontrolled && speed <= maxSlideSpeed / 3.0f)
            TriggerControllerEvent(SlideSlowingEvent);
        else
            slideVelocity = Rotate(pendingMotion.rotation, Vec3{0.0f, -speed, 0.0f});
    } else {
        // At 0.5 units per second or less the slide counts as over. The remaining velocity is not
        // cleared here; it fades through the drag and the flat-ground decay.
        TriggerControllerEvent(SlideEndedEvent);
    }
}
