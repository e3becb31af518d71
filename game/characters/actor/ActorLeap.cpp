// Leaps and what throws a character: knock-back, ramming, impaling projectiles, and the push
// between characters that bump into each other.
#include "engine/core/FastSqrt.h"
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/Actor.h"
#include "game/characters/CharacterDef.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationPlayer.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionQuery.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/RenderScene.h"
#include "world/World.h"

#include <algorithm>
#include <cmath>

using collision::Add;
using collision::Dot;
using collision::LengthSquared;
using collision::Rotate;
using collision::Scale;
using collision::Sub;

namespace {

constexpr float SecondsPerMs = 0.001f;
// Half of a ms² in s², for the distance a constant acceleration adds in one step.
constexpr float HalfSquaredSecondsPerMs2 = 5e-7f;
// UpdateLeap stops the fall speed here. A leap falls back at up to 4 * peak / seconds, so one with
// a peak of 2.5 over 0.7 s reaches about 14.3 and never meets the limit; only high, short leaps
// do, and they come down less far than their arc says.
constexpr float LeapFallSpeedLimit = -35.0f;
// Characters and projectiles face along negative y. UpdateLeap steps along the same local axis, so
// the two must change together.
constexpr Vec3 Forward{0.0f, -1.0f, 0.0f};
constexpr Vec3 Up{0.0f, 0.0f, 1.0f};

constexpr float KnockbackNearest = 0.8f; // the share of the radius beyond which f stays 0.2
constexpr float FullTurn = 6.2831855f;

constexpr int32_t RunAction = 18;
constexpr int32_t ChargeAction = 20;
constexpr int32_t ThrownAction = 45;
constexpr float RamMinDistance = 2.5f, RamMaxDistance = 4.5f;
constexpr float RamMinHeight = 1.5f, RamMaxHeight = 2.5f;
constexpr int32_t RamLeapMs = 700;

// The throw of an impaling projectile, by how near it still is to its launch.
constexpr float ImpaleMinLength = 0.1f, ImpaleMaxLength = 15.0f;
// These are the times the formula below gives at both ends of the length range: 200 + 20 * 0.1 =
// 202 and 200 + 20 * 15 = 500. Changing a length limit means changing its time too.
constexpr int32_t ImpaleMinMs = 202, ImpaleMaxMs = 500;
constexpr float ImpaleBaseMs = 200.0f, ImpaleMsPerUnit = 20.000002f;
constexpr float ImpaleHeightPerUp = 6.0f, ImpaleMinHeight = 0.3f, ImpaleMaxHeight = 3.0f;
constexpr int32_t ImpaledFromFrontAction = 69, ImpaledFromBehindAction = 73;
// The flight after the leap: the character keeps its last step and drops.
constexpr float ThrownDropPerSecond = 0.25f;
// A limit on the height lost in one step, not per second, because it bounds a displacement.
constexpr float ThrownMaxDrop = -1.0f;
constexpr float ThrownVisibleDistance = 60.0f;
constexpr float PinnedOffWall = 0.1f;
constexpr float SteepImpact = 0.5f;
// Pinned facing the way it flew (backward) or the other way: steeply up, steeply down, level.
constexpr int32_t PinnedBackUp = 72, PinnedBackDown = 71, PinnedBackLevel = 70;
constexpr int32_t PinnedUp = 76, PinnedDown = 75, PinnedLevel = 74;
constexpr int32_t DeathWithoutKiller = 0;

// Crowd separation.
constexpr float PushRestSquared = 0.001f;
constexpr float BodyMargin = 0.1f;
constexpr uint32_t CharacterOverlapFilter = 0x0FFFFFFF;
constexpr float PushBackShare = -0.25f;
constexpr int32_t GiveWayAction = 9;
constexpr float StandingVehicleSquared = 0.0001f;
constexpr float StandingVehicleShare = 0.1f;
constexpr float BumpMinMomentum = 0.045f;
constexpr float SmallerMassRatio = 0.8f;
constexpr float StumbleMomentum = 0.27f;
constexpr float KnockedDownMomentum = 4.8f;
// Each factor is one over the width of its momentum band, so the strength runs from 0 to 1 across
// it: 1 / (0.27 - 0.045) = 4.444, 1 / (4.8 - 0.27) = 0.2208, and 0.3125 for a band 3.2 wide that
// is full at 8.0. Moving a threshold means recomputing its factor.
constexpr float NudgeStrengthPerMomentum = 4.4444447f;
constexpr float StumbleStrengthPerMomentum = 0.22075054f;
constexpr float KnockedDownStrengthPerMomentum = 0.3125f;
constexpr int32_t NudgeAction = 46, StumbleAction = 48, KnockedDownAction = 50;
constexpr int32_t DriveActionsFirst = 44, DriveActionsLast = 46;

// Returns a reference, not a copy. A caller that needs the position from before a move has to copy
// it first, as MoveThrown does with p0.
const Vec3& PositionOf(const Actor& a) {
    const Vec3* p = a.GetPosition();
    return p ? *p : Entity::ZeroVector;
}

// A mass of 0 or less counts as 1: the mass ratios divide by it.
float MassOf(const Actor& a) {
    const float m = a.GetDefinition() ? a.GetDefinition()->mass : 1.0f;
    return m > 0.0f ? m : 1.0f;
}

float BodyRadius(const Actor& a) {
    return a.capsuleBody ? a.capsuleBody->radius : 0.0f;
}

bool IsNavigating(const ActorStateDef* s, int32_t action) {
    return s && s->stateType == ActorStateDef::Navigation && s->action == action;
}

void SetRotation(Actor& a, const Quat& q) {
    a.SetTransform(PositionOf(a), q, a.GetScale());
}

// A non-player character ignores bumps from one whose definition counts it among its allies.
bool IsAllyOf(const Actor& victim, const Actor& bumper) {
    // The relation is read one way only, from the bumper's definition towards the victim's index;
    // the victim's own relations are not asked. A bumper without an NPC definition is nobody's
    // ally.
    if (victim.GetKind() != Actor::Kind::Npc || !victim.GetDefinition()) return false;
    const auto* relations = dynamic_cast<const NPCDef*>(bumper.GetDefinition());
    return relations && relations->relations.Has(victim.GetDefinition()->GetDefinitionIndex(),
                                                 RelationTable::FriendFire);
}

// States a bump does not interrupt: melee attacks, hurt and uncontrolled states, being thrown
// from a mount, crawling and a clip's own movement; nor does a bump from an ally.
bool IgnoresBumps(const Actor& victim, const Actor& bumper) {
    if (IsAllyOf(victim, bumper)) return true;
    if (victim.IsClipDriven() || victim.GetMoveMode() == Actor::ModeCrawl) return true;
    const ActorStateDef* s = victim.currentState;
    // Without a state there is nothing to protect, so the bump goes through.
    if (!s) return false;
    const int32_t weapon = victim.weaponType;
    if (s->Has(ActorStateDef::Attack) && (weapon == 0 || weapon == 5 || weapon == 9)) return true;
    if (s->stateType == ActorStateDef::Uncontrolled || s->stateType == ActorStateDef::Hurt)
        return true;
    return s->stateType == ActorStateDef::Drive && s->action >= DriveActionsFirst &&
           s->action <= DriveActionsLast;
}

// The render scene's up axis.
Vec3 WorldUp() {
    const RenderScene* scene = RenderScene::GetCurrent();
    return scene ? scene->GetUpAxis() : Up;
}

} // namespace

// Chooses speeds and constant decelerations so that the leap covers the distance and is back at
// its starting height when the time is up, with the peak at half time. For distance 4, peak 2 and
// 1000 ms, both speeds start at 8, with accelerations of -8 along and -16 up: after 0.5 s the
// height is 4 - 2 = 2, after 1 s it is 8 - 8 = 0 and the way covered is 8 - 4 = 4. A duration of 0
// or less would divide by zero; it returns early and leaves a running leap as it was.
void Actor::StartLeap(const Vec3& direction, float distance, float peakHeight, int32_t durationMs) {
    if (durationMs <= 0) return;
    leapTimeMs = durationMs;
    const float t = float(durationMs) * SecondsPerMs;
    QuaternionLookRotation(leapRotation, direction, upDir);
    leapHorizontalDecel = -2.0f * distance / (t * t);
    leapVerticalAccel = -8.0f * peakHeight / (t * t);
    leapHorizontalSpeed = -leapHorizontalDecel * t;
    leapVerticalSpeed = -0.5f * t * leapVerticalAccel;
}

// Adds one frame of the leap to the pending motion without moving the character itself. It returns
// true only when no leap was running at the call, so the step that uses up the time still returns
// false and the caller learns of the end one call later.
bool Actor::UpdateLeap() {
    if (leapTimeMs <= 0) return true;
    motionReset = true;
    // Both hold the time of the same frame, in seconds and in milliseconds, and the formulas below
    // mix them.
    const float t = frameSeconds;
    const float m = frameMs;
    const float along =
        leapHorizontalSpeed * t + leapHorizontalDecel * m * m * HalfSquaredSecondsPerMs2;
    pendingMotion.position =
        Add(pendingMotion.position, Rotate(leapRotation, Vec3{0.0f, -along, 0.0f}));
    pendingMotion.position.z +=
        leapVerticalSpeed * t + leapVerticalAccel * m * m * HalfSquaredSecondsPerMs2;
    // The speeds change only after the step has been taken. The step already contains half the
    // acceleration times time squared, so using the new speeds there would count the acceleration
    // of this frame again.
    leapHorizontalSpeed += leapHorizontalDecel * m * SecondsPerMs;
    leapVerticalSpeed =
        std::max(leapVerticalSpeed + leapVerticalAccel * m * SecondsPerMs, LeapFallSpeedLimit);
    // The last step is not shortened to the time left: with 4 ms to go, a 16 ms frame still moves
    // the full 16 ms and leaves the counter at -12, which counts as ended.
    leapTimeMs = int32_t(float(leapTimeMs) - m);
    return false;
}

// Keeps what earlier steps already added to the pending motion; the next UpdateLeap reports that
// no leap runs.
void Actor::CancelLeap() {
    leapVerticalSpeed = leapHorizontalSpeed = leapVerticalAccel = leapHorizontalDecel = 0.0f;
    leapTimeMs = 0;
}

// Throws the character away from a point, weaker with horizontal distance. With strength 10,
// height 2 and radius 5, a character 2 away has a ratio of 0.4 and f = 0.6, so it flies 3 to 6 far
// and 1.2 high. Beyond the radius it is still thrown, with f = 0.2, so a caller that wants a limit
// has to test the distance itself.
void Actor::ApplyKnockback(const Vec3& from, float strength, float height, float radius,
                           int32_t durationMs) {
    const Vec3& p = PositionOf(*this);
    const float dx = p.x - from.x, dy = p.y - from.y;
    const float e = std::sqrt(dx * dx + dy * dy);
    Vec3 direction;
    float distance = strength, rise = height;
    if (e > 0.0f) {
        // A radius of 0 or less counts as an infinite ratio, and so the weakest throw.
        const float ratio = radius > 0.0f ? e / radius : KnockbackNearest;
        const float f = 1.0f - std::min(ratio, KnockbackNearest);
        distance = RandomFloat(f * strength * 0.5f, f * strength);
        direction = {dx / e, dy / e, 0.0f};
        rise = f * height;
    } else {
        // Straight above, below or on the point there is no direction to flee in, so a random one
        // is drawn, with full strength and height. Headings cover the whole circle, so the sign of
        // the half angle does not matter.
        const float heading = RandomFloat(0.0f, FullTurn);
        const Quat aboutZ{0.0f, 0.0f, -std::sin(0.5f * heading), std::cos(0.5f * heading)};
        direction = Rotate(aboutZ, Forward);
    }
    StartLeap(direction, distance, rise, durationMs);
}

// Returns true only if the character was really thrown. The rammer must be a character whose
// navigation state is running or charging.
bool Actor::ReactToRammingCharacter(Entity* rammer) {
    Actor* other = IsCharacter(rammer) ? dynamic_cast<Actor*>(rammer) : nullptr;
    if (!other) return false;
    if (!IsNavigating(other->currentState, RunAction) &&
        !IsNavigating(other->currentState, ChargeAction))
        return false;
    // The action comes before the leap: if it is refused, no leap starts and a running one is left
    // alone.
    if (!PlayAction(ThrownAction)) return false;
    Vec3 direction = Sub(PositionOf(*this), PositionOf(*other));
    // Standing in the same spot, the character falls back from where it faces.
    if (LengthSquared(direction) == 0.0f) direction = Scale(facingDir, -1.0f);
    Vec3Normalize(direction);
    const float distance = RandomFloat(RamMinDistance, RamMaxDistance);
    const float height = RandomFloat(RamMinHeight, RamMaxHeight);
    StartLeap(direction, distance, height, RamLeapMs);
    return true;
}

// The pool decides which projectiles are live, so impalingProjectile is checked after the removal.
// Otherwise it could go on pointing at a projectile the pool has just taken back.
void Actor::RemoveStuckProjectiles() {
    ProjectilePool* pool = ProjectilePool::GetInstance();
    if (!pool) return;
    pool->RemoveStuckTo(this);
    if (impalingProjectile && !pool->IsLive(impalingProjectile)) impalingProjectile = nullptr;
}

// Begins the throw of a character killed by a projectile; the death itself follows in MoveThrown,
// when the flight ends. A hit that is not lethal, or on a character that cannot be impaled, only
// leaves the projectile stuck, and an invulnerable character does not even keep that. Earlier
// projectiles are removed first, so the new one is not swept away with them.
void Actor::ImpaleByProjectile(Projectile* projectile, bool lethal) {
    RemoveStuckProjectiles();
    if (isInvulnerable || !CanBeImpaled() || !lethal) {
        if (projectile && !isInvulnerable) projectile->StickTo(this, GetModel(), nullptr);
        return;
    }
    // Set before the null test, so a lethal call without a projectile clears the pointer, and
    // MoveThrown then does nothing.
    impalingProjectile = projectile;
    if (!projectile) return;

    AnimatedModelInstance* model = GetModel();
    // A rider's place is read from the root node of its model, before it leaves the mount. Without
    // a model or root node, the transform's position has to do.
    if (IsRiding()) {
        Vec3 at = PositionOf(*this);
        if (SceneNode* root = model ? model->GetNode(0) : nullptr) {
            root->RefreshWorldMatrix();
            at = {root->worldMatrix.m[12], root->worldMatrix.m[13], root->worldMatrix.m[14]};
        }
        const World* world = World::GetInstance();
        if (GetKind() == Kind::Npc) {
            if (GroupManager* groups = world ? world->GetGroupManager() : nullptr)
                groups->RemoveMember(*this);
        } else {
            OnDismounted();
        }
        SetTransform(at, *GetRotation(), GetScale());
        // UpdateLeap adds its steps to this position, so without it the flight would begin from
        // the pending position of the ride.
        pendingMotion.position = at;
    }
    SetMoveMode(ModeThrown);
    shadowHidden = true;
    impaleDirection = Rotate(projectile->rotation, Forward);

    // Nearer its launch, the projectile throws farther; at half its range and beyond, least.
    const float range = projectile->GetRange();
    // Runs from 1 at the launch down to 0 at half the range. With a range of 40 and 10 travelled
    // it is 1 - 10 / 20 = 0.5, which gives a length of 7.5 and 350 ms. A range of 0 or less gives
    // -1 and so the shortest throw.
    const float nearness = range > 0.0f ? 1.0f - projectile->travelled / (0.5f * range) : -1.0f;
    float length = ImpaleMinLength;
    int32_t ms = ImpaleMinMs;
    if (nearness >= 1.0f) {
        length = ImpaleMaxLength;
        ms = ImpaleMaxMs;
    } else if (nearness >= 0.0f) {
        const float w = ImpaleMaxLength * nearness;
        if (w >= ImpaleMaxLength) {
            length = ImpaleMaxLength;
            ms = ImpaleMaxMs;
        } else if (w >= ImpaleMinLength) {
            length = w;
            ms = int32_t(ImpaleBaseMs + ImpaleMsPerUnit * w);
        }
    }
    // An upward component of 0.25 gives a peak of 1.5. Level and downward hits keep the minimum of
    // 0.3, and from 0.5 upward the peak stays at 3.
    const float peak = std::clamp(ImpaleHeightPerUp * Dot(impaleDirection, WorldUp()),
                                  ImpaleMinHeight, ImpaleMaxHeight);
    StartLeap(impaleDirection, length, peak, ms);

    // Hit from the front the character faces the projectile, from behind it faces away.
    const bool fromFront = Dot(impaleDirection, facingDir) < 0.0f;
    // Stays raised over the action and the turn, and is lowered below. An early return added in
    // between would leave it set.
    forceStateChange = true;
    PlayAction(fromFront ? ImpaledFromFrontAction : ImpaledFromBehindAction);
    Quat facing;
    QuaternionLookRotation(facing, fromFront ? Scale(impaleDirection, -1.0f) : impaleDirection,
                           upDir);
    SetRotation(*this, facing);
    forceStateChange = false;

    // The pose of the new action is evaluated before the projectile is attached, so that it sticks
    // to the body as it now stands and not to the pose from before the hit.
    if (model && model->player) model->EvaluatePose(true);
    projectile->StickTo(this, GetModel(), nullptr);
}

// One step of an impaled character's flight: first the leap, then a glide with the last
// displacement, until it hits something or leaves view. Then it gets its final pose and dies. The
// result is 0 on every path, and the time comes from the frame fields, not from the parameter.
int32_t Actor::MoveThrown(int32_t /*ms*/) {
    if (!impalingProjectile) return 0;
    const bool backward = Dot(impaleDirection, facingDir) < 0.0f;
    const Vec3 p0 = PositionOf(*this);
    Vec3& pending = pendingMotion.position;
    Vec3& d = pendingMotion.displacement;

    // Once the leap is over, d still holds the displacement of the previous step, and the glide
    // builds on it.
    bool done = UpdateLeap();
    if (!done) {
        d = Sub(pending, p0);
        // A step without height flies on as after the leap.
        if (d.z == 0.0f) done = true;
    }
    if (done) {
        // Only the height changes. At 0.02 s a frame each step drops 0.005 more than the one
        // before, while the horizontal part stays the same per step.
        d.z = std::max(d.z - ThrownDropPerSecond * frameSeconds, ThrownMaxDrop);
        pending = Add(pending, d);
    }
    // Read after UpdateLeap has counted down, so it is already false on the step that finishes the
    // leap, and the view test below applies from that step on.
    const bool leapRuns = leapTimeMs > 0;

    // The body follows its flight arc, its back first when it was hit from the front.
    if (LengthSquared(d) > 0.0f) {
        // The up direction is carried along with the body, so the next step turns on from the
        // present attitude instead of from a fixed upright one. A step of zero length has no
        // direction and keeps the old rotation.
        QuaternionLookRotation(pendingMotion.rotation, backward ? Scale(d, -1.0f) : d, upDir);
        upDir = Rotate(pendingMotion.rotation, Up);
    }
    SetTransform(pending, pendingMotion.rotation, GetScale());
    ResolveBlockedMove();
    PlaceCapsule(capsuleBody.get(), pending, pendingMotion.rotation);
    PrepareCollisionProbe();

    bool hit = false;
    const float length = std::sqrt(LengthSquared(d));
    if (length > 0.0f && probeQuery && contactResult && collisionWorld) {
        CollisionQuery& query = *probeQuery;
        // The sweep starts where the step began, so a thin wall between the old and the new
        // position is found too. The body's radius is added to the length, so a surface just ahead
        // of the body counts as hit.
        query.origin = p0;
        query.direction = Scale(d, 1.0f / length);
        query.length = length + BodyRadius(*this);
        hit = collisionWorld->SweepTest(query, *contactResult);
    }
    if (!hit) {
        if (leapRuns) return 0;
        // Out of the flight, the character flies on while it stays fully in view and near.
        const AnimatedModelInstance* m = GetModel();
        if (m && m->cullState == Renderable::Inside && m->cameraDistance <= ThrownVisibleDistance)
            return 0;
    }

    // Decides the final pose below; without a displacement the direction of the projectile stands
    // in.
    Vec3 heading = length > 0.0f ? Scale(d, 1.0f / length) : impaleDirection;
    if (hit && contactResult->nearestHit.HoldsHit()) {
        // Pinned to what it hit, just off its surface.
        const CollisionHit& wall = contactResult->nearestHit;
        const Vec3& n = wall.normal;
        Vec3 at = PositionOf(*this);
        // Slides the body along its flight line onto the plane of the surface. With the wall at x
        // = 5, its normal along -x, and the body at x = 2 flying along +x, that is -3 / -1 = 3
        // forward, and the offset then puts it at 4.9. A flight parallel to the surface never
        // meets the plane, and the test keeps that from dividing by zero.
        if (const float along = Dot(n, heading); along != 0.0f)
            at = Add(at, Scale(heading, Dot(n, Sub(wall.worldA, at)) / along));
        at = Add(at, Scale(n, PinnedOffWall));
        Quat pinned;
        QuaternionLookRotation(pinned, backward ? n : Scale(n, -1.0f), upDir);
        SetTransform(at, pinned, GetScale());
        // From here the surface decides the pose, not the flight: on a floor this points straight
        // down, which chooses a downward action even after a flat flight.
        heading = Scale(n, -1.0f);
    }

    // The sine of the angle above level, so the threshold of 0.5 separates at 30 degrees up or
    // down.
    const float v = Dot(heading, WorldUp());
    int32_t action = backward ? PinnedBackLevel : PinnedLevel;
    if (v > SteepImpact) action = backward ? PinnedBackUp : PinnedUp;
    if (v < -SteepImpact) action = backward ? PinnedBackDown : PinnedDown;
    forceStateChange = true;
    PlayAction(action);
    // With the pointer cleared, the next call returns at once, so the character dies only once.
    impalingProjectile = nullptr;
    Die(DeathWithoutKiller);
    const AnimationPlayer* player = GetAnimationPlayer();
    // Set after Die, so the length of the playing range replaces any time Die may have put there.
    deathTimerMs = player ? player->rangeEnd - player->rangeStart : 0;
    forceStateChange = false;
    if (!hit) {
        // Carried out of sight: the body is gone.
        SetDeathStage(3);
        SetHidden(true);
        deathTimerMs = 0;
    }
    return 0;
}

// Works from this character's side only, but changes the push of both characters of a pair and may
// make either of them react. Pushes add up over all neighbours that overlap. A character that is
// not solid or is playing a clip loses its push at once.
void Actor::SeparateFromCharacters() {
    if (!IsSolidForCharacters() || (GetFlags() & FlagClipPlaying) != 0) {
        pushVelocity = {};
        return;
    }
    // Only vehicles push a character that is giving way. The test covers this character alone; one
    // passed over here can still push it in its own turn.
    const bool givesWay = IsNavigating(currentState, GiveWayAction);
    // Riders are never solid, so the transform is where both characters of a pair stand.
    const Vec3 p = PositionOf(*this);

    // The old push fades before new ones are added, and a remainder shorter than about 0.03 is set
    // to zero so that it does not creep on. This comes before the capsule test, so the push also
    // fades without a capsule.
    const float k = StepDamping();
    pushVelocity = Sub(pushVelocity, Scale(pushVelocity, k));
    if (LengthSquared(pushVelocity) < PushRestSquared) pushVelocity = {};
    if (!capsuleBody) return;

    const float ownMass = MassOf(*this);
    const float a = BodyRadius(*this) + BodyMargin;
    const std::vector<Actor*>& actors = allActors.Items();
    // By index: a reaction never adds or removes characters, but the list may grow meanwhile.
    for (size_t i = 0; i < actors.size(); ++i) {
        Actor& r = *actors[i];
        const bool isVehicle = r.GetKind() == Kind::Vehicle;
        if (&r == this || !r.IsSolidForCharacters() || (r.GetFlags() & FlagClipPlaying) != 0 ||
            (!isVehicle && givesWay) || !r.capsuleBody)
            continue;
        const Vec3& rp = PositionOf(r);
        const float b = BodyRadius(r) + BodyMargin;
        const Vec3 apart = Sub(p, rp);
        const float dist = std::sqrt(LengthSquared(apart));
        // The cheap distance test spares most pairs the capsule overlap test.
        if (a + b < dist) continue;
        if (!capsuleBody->OverlapWith(*r.capsuleBody, nullptr, CharacterOverlapFilter)) continue;

        Vec3 n = apart;
        // Two characters in exactly the same spot leave n at zero, and the pair adds no push of
        // its own.
        if (const float s = LengthSquared(n); s > 0.0f) n = Scale(n, FastInvSqrt(s));
        const Vec3 pushed = Add(pushVelocity, Scale(n, std::max(a, b) - dist / (a + b)));
        const float otherMass = MassOf(r);
        pushVelocity = Scale(pushed, GetPushFactor(int32_t(r.GetKind())) *
                                         std::clamp(otherMass / ownMass, 0.0f, 1.0f));
        // The other gets at most a quarter, in the opposite direction, and less if it is heavier.
        // With masses of 40 here and 80 there, the mass ratio leaves this character its whole push
        // and gives the other 0.25 * 0.5 = 0.125 of it.
        r.pushVelocity =
            Add(r.pushVelocity,
                Scale(pushed, PushBackShare * std::clamp(ownMass / otherMass, 0.0f, 1.0f)));

        // The bump reaction needs a frame time: none yet on a character's first update.
        if (frameMs <= 0.0f) continue;
        // Momentum is mass times distance per millisecond, summed as vectors: two characters
        // meeting head-on with equal momentum cancel out and neither reacts. A mass of 80 moving
        // 0.05 in 20 ms has 0.2, enough for a nudge.
        const Vec3 mo = Scale(pendingMotion.displacement, ownMass / frameMs);
        const Vec3 mr = Scale(r.pendingMotion.displacement, otherMass / frameMs);
        const Vec3 total = Add(mo, mr);
        float momentum = std::sqrt(LengthSquared(total));
        // Against a vehicle that hardly moves only a tenth counts, so walking into it takes a
        // momentum above 0.45 before anything happens.
        if (isVehicle && LengthSquared(mr) <= StandingVehicleSquared)
            momentum *= StandingVehicleShare;
        if (momentum <= BumpMinMomentum) continue;

        // The victim is the one moving less, or the lighter one moving against the other.
        const bool selfIsVictim =
            isVehicle ||
            ((ownMass / otherMass < SmallerMassRatio || Dot(total, Sub(rp, p)) < 0.0f) &&
             LengthSquared(mo) < LengthSquared(mr));
        Actor& victim = selfIsVictim ? *this : r;
        // After this, n points from the victim to the bumper in both cases, and the facing tests
        // below rely on that.
        if (selfIsVictim) n = Scale(n, -1.0f);
        if (IgnoresBumps(victim, selfIsVictim ? r : *this)) continue;

        const bool fromBehind = Dot(n, victim.facingDir) < 0.0f;
        int32_t action = NudgeAction;
        // A momentum of 0.2 gives 0.155 * 4.444, about 0.69. Each stronger action starts again
        // near 0 at its own threshold.
        float strength = (momentum - BumpMinMomentum) * NudgeStrengthPerMomentum;
        if (momentum > StumbleMomentum) {
            action = StumbleAction;
            strength = (momentum - StumbleMomentum) * StumbleStrengthPerMomentum;
            if (isVehicle && momentum > KnockedDownMomentum) {
                action = KnockedDownAction;
                strength = (momentum - KnockedDownMomentum) * KnockedDownStrengthPerMomentum;
            }
        }
        // A player reacts only to being knocked down by a vehicle; the pushes above have been
        // applied all the same.
        if (victim.GetKind() == Kind::Player && action != KnockedDownAction) continue;
        if (!victim.PlayAction(action + (fromBehind ? 1 : 0))) continue;
        if (victim.GetKind() != Kind::Player) {
            // The height is dropped so that the victim turns on the level and does not tilt
            // towards a bumper standing higher or lower.
            Vec3 toBumper{n.x, n.y, 0.0f};
            Vec3Normalize(toBumper);
            Quat facing;
            QuaternionLookRotation(facing, toBumper, upDir);
            SetRotation(victim, facing);
        }
        victim.rootMotionScale = std::clamp(strength, 0.0f, 1.0f);
    }
}
