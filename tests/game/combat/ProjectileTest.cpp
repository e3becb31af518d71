// Projectiles flown by the pool: straight and arcing flights, tracers, hits on receivers and on
// meshes of the real collision world, sticking and the retirement of the oldest stuck ones,
// mode-1 banking and the bounce, homing that loses its target, shooters that go while their
// shots fly, and the pool's fixed records.
#include "game/combat/Projectile.h"
#include "game/ai/Npc.h"
#include "game/combat/Damage.h"
#include "game/combat/DamageReceiver.h"
#include "game/combat/ImpactRotation.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/WeaponHandler.h"
#include "game/combat/projectileDef.h"
#include "scene/collision/CollisionMath.h"
#include "scene/collision/CollisionWorld.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "world/WorldObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using ground_fixture::Block;
using ground_fixture::FlatGround;
using ground_fixture::GroundLevel;

// In one step of 0.04 s a shot covers 0.4 units at speed 10, 2 at speed 50 and 4 at speed 100. The
// step counts in the tests follow from this.
constexpr int32_t StepMs = 40;
constexpr Vec3 AlongMinusY{0.0f, -1.0f, 0.0f};

void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// The rotations under test should have length 1. A degenerate look direction would show here as
// zero or NaN.
float QuatLength(const Quat& q) {
    return std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
}

// A shootable object: its receiver's sphere and every hit its damage handler took.
class Victim : public WorldObject, public DamageReceiver {
public:
    // Values are copied out at the moment of the hit, because the definition's Damage is put back
    // to rest once it has been sent.
    struct Hit {
        Entity* attacker;
        int32_t hitId;
        float attackerFactor;
        int32_t durationMs;
        const Projectile* source;
        bool headshot;
    };
    Victim(const Vec3& centre, float radius) {
        InitDamage(100.0f, 1, this);
        boundCentre = centre;
        boundRadius = radius;
        SetEnabled(true);
    }
    using WorldObject::OnDamage;
    // Takes no health off, so a victim can be hit any number of times within a test.
    void OnDamage(Entity* attacker, Damage& damage, const WeaponInstance*) override {
        hits.push_back({attacker, damage.hitId, damage.attackerFactor, damage.durationMs,
                        damage.sourceProjectile, damage.headshotEnabled});
        if (remembers) RememberHit(damage.hitId);
    }
    std::vector<Hit> hits;
    // Whether a hit's id keeps the same shot from hitting again.
    bool remembers = true;
};

// Common ground for the shots: one pool, one definition and a shooter whose owner entity counts as
// the attacker.
class ProjectileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Hit ids are static state. Ids still taken by an earlier test would otherwise carry over.
        WeaponHandler::ResetHitIds();
        damage = new Damage();
        // The definition owns the damage. The raw pointer in the fixture stays valid for as long
        // as this one is not replaced.
        def.damage.reset(damage);
        def.travelDistance = 100.0f;
        shooter.SetOwner(&shooterEntity);
    }
    void TearDown() override {
        // Live shots hold hit ids, so the pool is emptied before the ids are reset.
        pool.ClearAll();
        DamageReceiver::receivers.ClearAll();
        WeaponHandler::ResetHitIds();
    }
    // Changes the given definition in place and returns it, so that a test can set one more field
    // in the same line. Equal initial and top speeds keep the pace constant.
    static projectileDef& Straight(projectileDef& d, float speed) {
        d.projectileType = Projectile::StraightType;
        d.initialSpeed = speed;
        d.maxSpeed = speed;
        return d;
    }
    Projectile* Fire(const projectileDef& d, const Vec3& from, const Vec3& direction,
                     AimTarget* target = nullptr) {
        // Fires without a weapon slot. The result is null when the pool has no free record or the
        // model cannot be had.
        return pool.Fire(&shooter, &d, from, direction, {}, nullptr, target, nullptr);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) pool.Update(StepMs);
    }

    ProjectilePool pool;
    projectileDef def;
    Damage* damage = nullptr;
    Entity shooterEntity;
    WeaponHandler shooter;
};

} // namespace

TEST_F(ProjectileTest, AStraightShotMovesItsSpeedTimesTheStepAndEndsAtItsRange) {
    // Without a detonation the end finishes in its own step; a detonation passes on to
    // finishing in its step and the record is freed in the next.
    struct Case {
        bool detonateAtEnd;
        int32_t endState;
    } cases[] = {{false, Projectile::Free}, {true, Projectile::Finishing}};
    for (const Case& k : cases) {
        // The definition is passed by address and ends with each pass of the loop, by which time
        // the shot has been freed.
        projectileDef d;
        // At 0.4 per step, the range of 1.0 is passed in the third step of flight.
        Straight(d, 10.0f).travelDistance = 1.0f;
        d.detonateAtEnd = k.detonateAtEnd;
        Projectile* p = Fire(d, {0, 0, 1}, AlongMinusY);
        ASSERT_NE(p, nullptr);
        Step(); // launched: the flight starts with the next step
        EXPECT_EQ(p->state, Projectile::Flying);
        Step(2);
        ExpectNear(p->position, {0, -0.8f, 1}, 1e-5f, "two steps");
        EXPECT_NEAR(p->travelled, 0.8f, 1e-5f);
        EXPECT_EQ(p->state, Projectile::Flying);
        Step(); // 1.2 of 1.0: at its end
        EXPECT_EQ(p->state, k.endState) << k.detonateAtEnd;
        Step();
        EXPECT_TRUE(p->IsFree());
        // A freed record gives up its hit id.
        EXPECT_EQ(p->hitId, -1);
    }
}

TEST_F(ProjectileTest, AnArcFallsWithGravityBelowItsLaunchLine) {
    projectileDef d;
    d.projectileType = Projectile::ArcType;
    d.initialSpeed = 20.0f;
    d.maxSpeed = 20.0f;
    d.gravity = 10.0f;
    // Far beyond the 20 units flown here, so the range does not end the flight.
    d.travelDistance = 1000.0f;
    // A unit vector, so the speed of 20 splits into 12 along x and 16 along y.
    const Vec3 along{0.6f, 0.8f, 0.0f};
    Projectile* p = Fire(d, {1, 2, 50}, along);
    Step();
    // 25 steps of 40 ms. In that second, gravity lowers the shot by half of 10 times 1 squared,
    // which is 5.
    Step(25); // one second of flight
    EXPECT_NEAR(p->flightTime, 1.0f, 1e-4f);
    ExpectNear(p->position, {1 + 12.0f, 2 + 16.0f, 50 - 5.0f}, 2e-3f, "20 along, 5 lower");
}

TEST_F(ProjectileTest, AShotThatMeetsAReceiverDamagesItOnceWithItsOwnFields) {
    // The sphere's near side is at y = -4.5. After the launch step the shot stands at -2, -4 and
    // then -6, so it hits in the fourth step.
    Victim victim({0, -5, 1}, 0.5f);
    def.enableHeadShoot = true;
    def.overTimeMs = 300;
    Straight(def, 50.0f);
    damage->attackerFactor = 7.0f; // left by an earlier sender: the shot's own factor counts
    Projectile* p = Fire(def, {0, 0, 1}, AlongMinusY);
    p->attackerFactor = 1.5f;
    // Kept aside, because the record loses its id when it is freed.
    const int32_t id = p->hitId;
    Step(4);
    ASSERT_EQ(victim.hits.size(), 1u);
    const Victim::Hit& hit = victim.hits[0];
    EXPECT_EQ(hit.attacker, &shooterEntity);
    EXPECT_EQ(hit.hitId, id);
    EXPECT_FLOAT_EQ(hit.attackerFactor, 1.5f);
    EXPECT_EQ(hit.durationMs, 300);
    EXPECT_EQ(hit.source, p);
    EXPECT_TRUE(hit.headshot);
    // The definition's copy is back at rest for the next sender.
    EXPECT_EQ(damage->sourceProjectile, nullptr);
    // Back at the neutral 1, neither the 7 set above nor the shot's 1.5.
    EXPECT_FLOAT_EQ(damage->attackerFactor, 1.0f);
    EXPECT_EQ(damage->durationMs, 0);
    Step(3);
    EXPECT_TRUE(p->IsFree());
    EXPECT_FALSE(WeaponHandler::IsHitIdTaken(id));
}

TEST_F(ProjectileTest, ADelayedImpactRunsOnceAndWaitsForItsTimer) {
    // The near side is at y = -2.5, which the shot crosses in its second step of flight, the third
    // step overall.
    Victim victim({0, -3, 1}, 0.5f);
    Straight(def, 50.0f).impactTimerMs = 200;
    Projectile* p = Fire(def, {0, 0, 1}, AlongMinusY);
    Step(3);
    ASSERT_EQ(p->state, Projectile::ImpactPending);
    ASSERT_EQ(victim.hits.size(), 1u);
    int steps = 0;
    // The bound of 20 steps keeps a shot that never leaves the state from hanging the test.
    while (p->state == Projectile::ImpactPending && steps < 20) {
        Step();
        ++steps;
    }
    EXPECT_EQ(steps, 4); // 40 ms in the hit's step, then 80, 120, 160, 200
    EXPECT_EQ(victim.hits.size(), 1u);
}

TEST_F(ProjectileTest, ADelayedImpactSplashesOnce) {
    GroundLevel level({Block(-5.0f, 4.0f, 1.0f)});
    // The shot passes along x = 0 while this sphere starts at x = 0.5, so there is no direct hit.
    // From the wall at y = -5 to the centre is about 1.41, well inside the splash radius of 3.
    Victim near({1, -4, 1}, 0.5f);
    near.remembers = false; // every splash that reaches it counts
    // Makes slot 0 exist, which the shot is then fired from.
    shooter.AllocateSlots(1);
    Straight(def, 50.0f).impactTimerMs = 200;
    def.splashDamage = std::make_unique<Damage>();
    def.splashRadius = 3.0f;
    def.overTimeMs = 500;
    Projectile* p =
        pool.Fire(&shooter, &def, {0, 0, 1}, AlongMinusY, {}, shooter.GetSlot(0), nullptr, nullptr);
    p->attackerFactor = 2.0f;
    for (int i = 0; i < 20 && !p->IsFree(); ++i) Step();
    EXPECT_TRUE(p->IsFree());
    // One splash and its burn over time, both with the shot's factor.
    ASSERT_EQ(near.hits.size(), 2u);
    // The splash itself comes first and has no duration; the burn follows with the definition's
    // 500 ms.
    EXPECT_EQ(near.hits[0].durationMs, 0);
    EXPECT_EQ(near.hits[1].durationMs, 500);
    for (const Victim::Hit& hit : near.hits) {
        EXPECT_FLOAT_EQ(hit.attackerFactor, 2.0f);
        EXPECT_EQ(hit.attacker, &shooterEntity);
    }
    EXPECT_EQ(def.splashDamage->sourceProjectile, nullptr);
    EXPECT_EQ(def.damage->durationMs, 0);
}

TEST_F(ProjectileTest, ATracerResolvesAtOnceAndEndsAtItsRangeWhenItMeetsNothing) {
    def.projectileType = Projectile::TracerType;
    def.travelDistance = 30.0f;
    Projectile* miss = Fire(def, {0, 0, 1}, AlongMinusY);
    Step();
    // Nothing met: at the ray's end, finishing without its entry actions.
    EXPECT_EQ(miss->state, Projectile::Finishing);
    ExpectNear(miss->position, {0, -30, 1}, 1e-4f, "the ray's end");
    Step();
    EXPECT_TRUE(miss->IsFree());

    // Placed after the miss has ended. The ray enters the sphere at y = -10 + 0.5 = -9.5.
    Victim victim({0, -10, 1}, 0.5f);
    def.impactTimerMs = 100;
    Projectile* hit = Fire(def, {0, 0, 1}, AlongMinusY);
    // The ray hits in the first step. After the second at most 80 of the 100 ms have passed, so
    // the impact is still waiting.
    Step(2);
    ASSERT_EQ(victim.hits.size(), 1u);
    EXPECT_NEAR(hit->position.y, -9.5f, 1e-3f);
    EXPECT_EQ(hit->state, Projectile::ImpactPending);
    Step(3);
    EXPECT_EQ(hit->state, Projectile::Finishing);
    EXPECT_EQ(victim.hits.size(), 1u);
}

TEST_F(ProjectileTest, AShotStandingStillInsideAReceiverHitsNothing) {
    Victim victim({0, 0, 1}, 2.0f);
    // At speed 0 the path of a step has no length. Being inside the sphere is not enough for a
    // hit.
    Straight(def, 0.0f);
    Projectile* p = Fire(def, {0, 0, 1}, AlongMinusY);
    Step(5);
    EXPECT_TRUE(victim.hits.empty());
    EXPECT_EQ(p->state, Projectile::Flying);
}

TEST_F(ProjectileTest, NineStuckProjectilesStayAndATenthRetiresTheOldest) {
    GroundLevel level({Block(-5.0f, 4.0f, 1.0f)});
    Straight(def, 100.0f).stickOnCollisions = true;
    std::vector<Projectile*> shots;
    for (int i = 0; i < 10; ++i) {
        // Each shot lands 0.3 beside the last, from x = -1.5 to 1.2.
        shots.push_back(Fire(def, {float(i) * 0.3f - 1.5f, 0, 1}, AlongMinusY));
        // After the launch step the shot moves 4 units per step and meets the wall at y = -5 in
        // its second step of flight.
        Step(4);
        ASSERT_TRUE(shots.back()->stuck) << i;
        EXPECT_NEAR(shots.back()->position.y, -5.0f, 1e-3f) << i;
    }
    // The tenth has already stuck. The oldest is gone after this further step.
    Step();
    EXPECT_EQ(pool.GetLiveCount(), 9);
    EXPECT_TRUE(shots[0]->IsFree()); // the oldest went
    for (int i = 1; i < 10; ++i) EXPECT_EQ(shots[size_t(i)]->state, Projectile::Finishing) << i;
    EXPECT_EQ(pool.GetShared().stuckCount, 9);

    // Clearing also sets the sequence numbers back, so the next stuck shot counts from the start
    // again.
    pool.ClearAll();
    EXPECT_EQ(pool.GetShared().stuckCount, 0);
    EXPECT_EQ(pool.GetShared().nextStuckSequence, 0);
    EXPECT_EQ(pool.GetShared().oldestStuckSequence, 0);
}

TEST_F(ProjectileTest, AModeOneShotWithoutTargetFliesTheArcAndBanksLevel) {
    def.projectileType = Projectile::ArcType;
    def.homing = 1;
    def.initialSpeed = def.maxSpeed = 10.0f;
    Projectile* p = Fire(def, {0, 0, 10}, AlongMinusY);
    // Mode 1 alone does not make a shot home; it also needs a target.
    EXPECT_FALSE(p->homingActive);
    Step(2);
    ExpectNear(p->position, {0, -0.4f, 10}, 1e-4f, "the plain arc");
    Vec3 angles;
    QuaternionToEuler(p->rotation, angles);
    EXPECT_NEAR(angles.y, 1.5707963f, 1e-3f) << "rolled a quarter turn at launch";
    // With the one step of flight before, this makes 14 steps or 560 ms.
    Step(13); // past half a second
    QuaternionToEuler(p->rotation, angles);
    // An angle just under a full turn also counts as level. For 6.283, adding 0.1 gives 6.383, the
    // remainder is about 0.0998, and taking 0.1 off again leaves nearly 0.
    EXPECT_NEAR(std::fmod(angles.y + 0.1f, 6.2831853f) - 0.1f, 0.0f, 1e-3f) << "level";
    EXPECT_FLOAT_EQ(p->bankRamp, 1.0f);
}

TEST_F(ProjectileTest, AModeOneShotBouncesOffAWallWhileItsTargetLives) {
    GroundLevel level({Block(-5.0f, 10.0f, 1.0f)});
    Npc prey;
    // Behind the wall at y = -5, so the shot meets the wall long before its target.
    prey.SetTransform({0, -20, 0}, Quat{}, Vec3{1, 1, 1});
    prey.SetupAimTarget(&prey);
    def.projectileType = Projectile::ArcType;
    def.homing = 1;
    def.initialSpeed = def.maxSpeed = 100.0f;
    // Without turning, the bounce is what changes the direction.
    def.turningSpeed = 0.0f;
    def.maxTurningSpeed = 0.0f;
    const Vec3 slant{0.6f, -0.8f, 0.0f};
    Projectile* p = Fire(def, {0, 0, 1.3f}, slant, &prey);
    ASSERT_TRUE(p->homingActive);
    p->direction = slant; // no launch spread
    // One step to launch, then two of 4 units: y goes to -3.2 and would reach -6.4, past the wall.
    // The mean of (0.6, -0.8) and the normal (0, 1) is (0.3, 0.1).
    Step(3);
    EXPECT_EQ(p->state, Projectile::Flying);
    EXPECT_FALSE(p->stuck);
    // Halfway from the flight to the wall's normal (+y).
    ExpectNear(p->direction, {0.3f, 0.1f, 0.0f}, 0.01f, "bounced");
}

TEST_F(ProjectileTest, AHomingShotThatLosesItsTargetArcsOnFromWhereItIs) {
    Npc prey;
    prey.SetTransform({0, -50, 0}, Quat{}, Vec3{1, 1, 1});
    prey.SetupAimTarget(&prey);
    def.projectileType = Projectile::ArcType;
    def.homing = 2;
    def.initialSpeed = def.maxSpeed = 10.0f;
    def.turningSpeed = 1.0f;
    def.maxTurningSpeed = 0.5f;
    // An arc timed from the launch would by the last step, at 0.44 s, lie about 0.97 below its
    // launch line.
    def.gravity = 10.0f;
    Projectile* p = Fire(def, {0, 0, 1.3f}, {1, 0, 0}, &prey);
    // The launch and ten steps of flight, about 4 units, which leaves the target at y = -50 far
    // out of reach.
    Step(11);
    const Vec3 before = p->position;
    const float flown = p->travelled;
    // Clears the pointer in the shots that aim at it, so they do not follow a target that has
    // gone.
    pool.ForgetTarget(&prey);
    EXPECT_EQ(p->target, nullptr);
    Step();
    // One step on from where it was, not a jump to the arc from its launch.
    const Vec3 moved = collision::Sub(p->position, before);
    // Speed 10 for 40 ms.
    EXPECT_NEAR(std::sqrt(collision::LengthSquared(moved)), 0.4f, 0.05f);
    EXPECT_GT(p->travelled, flown);
    EXPECT_NEAR(p->travelled, flown + 0.4f, 0.05f);
}

TEST_F(ProjectileTest, AShooterThatGoesLeavesItsShotsFlyingWithoutIt) {
    // Held by pointer so that it can be destroyed while its shots are under way.
    auto gone = std::make_unique<WeaponHandler>();
    Entity owner;
    gone->SetOwner(&owner);
    gone->AllocateSlots(1);
    Victim victim({0, -6, 1}, 0.5f);
    Straight(def, 50.0f).impactTimerMs = 80;
    projectileDef tracer;
    tracer.projectileType = Projectile::TracerType;
    tracer.travelDistance = 20.0f;
    Projectile* flying =
        pool.Fire(gone.get(), &def, {0, 0, 1}, AlongMinusY, {}, gone->GetSlot(0), nullptr, nullptr);
    // Three units to the side, so the ray passes the victim and the single hit below is the other
    // shot's.
    Projectile* ray = pool.Fire(gone.get(), &tracer, {3, 0, 1}, AlongMinusY, {}, gone->GetSlot(0),
                                nullptr, nullptr);
    // Saved now, because freed records no longer hold them.
    const int32_t ids[] = {flying->hitId, ray->hitId};
    Step();
    // The handler's end has to detach its shots: shooter, weapon and the owner of the travel sound
    // all become null.
    gone.reset();
    EXPECT_EQ(flying->shooter, nullptr);
    EXPECT_EQ(flying->weapon, nullptr);
    EXPECT_EQ(flying->travelSoundPlayer.GetOwner(), nullptr);
    Step(10);
    ASSERT_EQ(victim.hits.size(), 1u);
    // The hit still happens, but without an attacker, since that came from the shooter.
    EXPECT_EQ(victim.hits[0].attacker, nullptr);
    EXPECT_TRUE(flying->IsFree());
    EXPECT_TRUE(ray->IsFree());
    for (int32_t id : ids) EXPECT_FALSE(WeaponHandler::IsHitIdTaken(id)) << id;
}

TEST_F(ProjectileTest, AWeaponSlotThatGoesIsForgotten) {
    WeaponHandler handler;
    handler.AllocateSlots(2);
    Straight(def, 1.0f);
    Projectile* p =
        pool.Fire(&handler, &def, {}, AlongMinusY, {}, handler.GetSlot(1), nullptr, nullptr);
    // Shrinking from two slots to one removes slot 1, from which the shot was fired. The shooter
    // remains, so that link is kept.
    handler.AllocateSlots(1);
    EXPECT_EQ(p->weapon, nullptr);
    EXPECT_EQ(p->shooter, &handler);
}

TEST_F(ProjectileTest, FiftyLiveProjectilesLeaveNoRecordUntilOneIsFreed) {
    Straight(def, 1.0f);
    projectileDef tracer;
    tracer.projectileType = Projectile::TracerType;
    tracer.travelDistance = 5.0f;
    // Takes the first record, and the loop from 1 fills the rest. The slow shots outlast the test,
    // so the tracer's record is the one that comes free.
    Projectile* quick = Fire(tracer, {}, AlongMinusY);
    for (int i = 1; i < ProjectilePool::RecordCount; ++i)
        ASSERT_NE(Fire(def, {}, AlongMinusY), nullptr);
    EXPECT_EQ(Fire(def, {}, AlongMinusY), nullptr);
    EXPECT_EQ(pool.FindFreeSlot(), -1);
    Step(); // the tracer resolves
    // A finishing shot still occupies its record.
    EXPECT_EQ(Fire(def, {}, AlongMinusY), nullptr);
    Step(); // it finishes and the pool takes its models back
    EXPECT_EQ(Fire(def, {}, AlongMinusY), quick) << "the freed record";
    EXPECT_EQ(pool.Fire(&shooter, nullptr, {}, AlongMinusY, {}, nullptr, nullptr, nullptr),
              nullptr);
}

TEST_F(ProjectileTest, AFlyingModelThatCannotBeHadLeavesTheRecordFree) {
    // Firing fails as a whole: no shot is returned and no record stays in use.
    def.model = PooledString("no_such_model.bmdl");
    EXPECT_EQ(Fire(def, {}, AlongMinusY), nullptr);
    EXPECT_EQ(pool.GetLiveCount(), 0);
}

TEST_F(ProjectileTest, TheNearestIgnoresTheAskersOwnAndFarShots) {
    Npc asker;
    asker.SetTransform({0, 0, 0}, Quat{}, Vec3{1, 1, 1});
    Straight(def, 0.0f);
    // Closer to the asker than the shot that is found later, so it would win if the asker's own
    // shots counted. Speed 0 keeps the distances fixed.
    Projectile* own =
        pool.Fire(&asker, &def, {1, 0, 0}, AlongMinusY, {}, nullptr, nullptr, nullptr);
    Projectile* far = Fire(def, {1000, 0, 0}, AlongMinusY);
    EXPECT_EQ(pool.FindNearest(&asker), nullptr);
    Projectile* near = Fire(def, {0, 5, 0}, AlongMinusY);
    EXPECT_EQ(pool.FindNearest(&asker), near);
    EXPECT_NE(own, nullptr);
    EXPECT_NE(far, nullptr);
}

TEST_F(ProjectileTest, RemovingStuckOnesLeavesThoseStillFlyingAtTheTarget) {
    Npc prey;
    Straight(def, 1.0f);
    Projectile* stuckIn = Fire(def, {}, AlongMinusY);
    // Stuck in the target but not aimed at it, while the next shot is aimed at it but not stuck.
    // This separates the two links.
    stuckIn->StickTo(&prey, nullptr, nullptr);
    Projectile* coming = Fire(def, {}, AlongMinusY, &prey);
    pool.RemoveStuckTo(&prey);
    EXPECT_TRUE(stuckIn->IsFree());
    EXPECT_FALSE(coming->IsFree());
    EXPECT_EQ(coming->target, &prey);
}

TEST(ImpactRotation, LooksWithoutAHorizontalPartStayUnitRotations) {
    // Flat ground, a ceiling and walls: the look has no side axis of its own.
    const Vec3 normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0, -1, 0}};
    for (const Vec3& n : normals) {
        Quat q;
        // The same vector serves as look and as normal, which is the hardest case for finding a
        // side axis.
        LookAlongHorizontal(q, n, n);
        EXPECT_NEAR(QuatLength(q), 1.0f, 1e-4f) << n.x << " " << n.y << " " << n.z;
        // Its up axis is the normal.
        ExpectNear(collision::Rotate(q, Vec3{0, 0, 1}), n, 1e-4f, "up");
    }
    // A slope has a horizontal part to look along, so this is the ordinary case beside the
    // degenerate ones.
    Quat slope;
    LookAlongHorizontal(slope, {0.6f, 0, 0.8f}, {0.6f, 0, 0.8f});
    EXPECT_NEAR(QuatLength(slope), 1.0f, 1e-4f);
    // Without any direction the result is the identity rotation.
    Quat none;
    LookAlongHorizontal(none, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(none.w, 1.0f);
}

TEST(ImpactRotation, AVerticalShotThroughAReceiverGivesAUnitRotation) {
    Entity owner;
    DamageReceiver receiver;
    receiver.InitDamage(100.0f, 1, &owner);
    receiver.boundCentre = {0, 0, 1};
    receiver.boundRadius = 0.5f;
    Vec3 point;
    Quat rotation;
    int32_t mask = 0;
    // The ray runs straight down through the sphere. What comes back is the receiver's owner, not
    // the receiver.
    ASSERT_EQ(
        DamageReceiver::FindFirstHit({0, 0, 10}, {0, 0, -10}, point, rotation, mask, nullptr, -1),
        &owner);
    EXPECT_NEAR(QuatLength(rotation), 1.0f, 1e-4f);
    // This test has no fixture to clean up after it, and the static list would keep the local
    // receiver.
    DamageReceiver::receivers.ClearAll();
}
