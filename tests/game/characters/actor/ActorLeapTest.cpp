/*
 * Checks how characters are moved by something other than their own walking: leaps, blasts,
 * ramming, impaling projectiles and crowding neighbours. Actors are built directly with a fixed
 * frame time, one event is applied, and the resulting leap numbers, state name, facing or push are
 * compared with hand-worked values. Tests that expect a reaction state load a small state machine
 * first, whose state names carry the action number, so the name alone shows which reaction was
 * chosen. Flights are stepped frame by frame until the character lands, dies or runs out of
 * allowed steps. Random throws are seeded and checked against ranges.
 */
#include "engine/core/Quat.h"
#include "engine/core/Random.h"
#include "game/ai/Npc.h"
#include "game/ai/paths/GroupManager.h"
#include "game/characters/NPCDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/Projectile.h"
#include "game/combat/ProjectilePool.h"
#include "game/combat/projectileDef.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/collision/CollisionBody.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The frame length in milliseconds that placed actors get. Expected speeds depend on it: 0.1 units
// a frame is 2.5 units a second.
constexpr float StepMs = 40.0f;

// An unrotated model faces along -y, so the facing is that axis turned by the rotation.
Vec3 FacingOf(const Quat& q) {
    Vec3 out;
    QuaternionRotateVector(out, q, Vec3{0.0f, -1.0f, 0.0f});
    return out;
}

// Compares axis by axis, so the tolerance bounds each component and not the length of the
// difference. A tolerance of 0 asks for exact equality.
void ExpectNear(const Vec3& a, const Vec3& b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Turns the actor to face dir (horizontal), as its rotation and its facing.
void Face(Actor& a, const Vec3& dir) {
    Quat q;
    QuaternionLookRotation(q, dir, Vec3{0.0f, 0.0f, 1.0f});
    // The rotation and facingDir are separate fields, so both are set here. Setting only one would
    // leave the actor turned one way and reacting as if it faced another.
    a.SetTransform(*a.GetPosition(), q, a.GetScale());
    a.facingDir = dir;
}

// The distance a leap covers, from its starting speed and time.
float LeapDistance(const Actor& a, float ms) {
    // The horizontal speed falls evenly to zero over the leap, so the average is half the starting
    // speed. A start of 8 units a second over 1000 ms covers 4 units.
    return 0.5f * a.leapHorizontalSpeed * ms * 0.001f;
}
float LeapPeak(const Actor& a, float ms) {
    // The climb takes half the time at half the starting speed on average, hence a quarter. A
    // start of 8 units a second over 1000 ms peaks at 2 units.
    return 0.25f * a.leapVerticalSpeed * ms * 0.001f;
}

// An actor that stands somewhere, with a collision body of a walker's size there.
template <class Base>
class Placed : public Base {
public:
    // Members of Base need this-> because Base is a template parameter and its names are not
    // looked up otherwise.
    explicit Placed(Vec3 at = {}, float mass = 1.0f) {
        def.mass = mass;
        // The actor points at the def inside this same object, so a copied Placed would still
        // refer to the source's definition. Build it in place or behind a unique_ptr.
        this->definition = &def;
        this->SetTransform(at, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        // The box is centred 0.9 above the position, half its height of 1.8, so its underside is
        // level with the actor's feet.
        this->capsuleBody = std::make_unique<CollisionBody>(
            0, 0x20000u, Vec3{at.x, at.y, at.z + 0.9f}, Quat{}, Vec3{0.8f, 0.8f, 1.8f});
        this->SetEnabled(true);
        // Both forms of the frame time must agree. A test that changes one has to change the other
        // as well.
        this->frameMs = StepMs;
        this->frameSeconds = StepMs * 0.001f;
    }
    NPCDef def;
};

// Differs from a plain TestActor only in its kind, which is enough for the bump rules that tell
// vehicles and players apart.
class TestVehicle : public TestActor {
public:
    TestVehicle() : TestActor(Kind::Vehicle) {}
};
class TestPlayer : public TestActor {
public:
    TestPlayer() : TestActor(Kind::Player) {}
};

// The body of StartLeap's worked example: 4 units along x and 2 up over a second.
TEST(ActorLeapTest, ALeapPeaksHalfwayAndLandsAtItsStartHeightWhateverTheStep) {
    // The result must not depend on the step. With 40 ms no step ends at exactly 500 ms, so that
    // case checks only the landing; the other three also check the peak.
    for (const float stepMs : {40.0f, 50.0f, 100.0f, 250.0f}) {
        TestActor a;
        a.frameMs = stepMs;
        a.frameSeconds = stepMs * 0.001f;
        a.pendingMotion.position = {1.0f, 1.0f, 5.0f};
        a.StartLeap({1.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 1000);
        EXPECT_TRUE(a.IsLeaping());
        float t = 0.0f;
        // UpdateLeap returns true only on the call that finds the time used up. With steps of 250
        // ms it returns false four times, bringing t to 1000, and true on the fifth call.
        while (!a.UpdateLeap()) {
            t += stepMs;
            if (std::fabs(t - 500.0f) < 1e-3f)
                ExpectNear(a.pendingMotion.position, {4.0f, 1.0f, 7.0f}, 2e-4f, "halfway");
        }
        EXPECT_FLOAT_EQ(t, 1000.0f) << stepMs;
        ExpectNear(a.pendingMotion.position, {5.0f, 1.0f, 5.0f}, 2e-4f, "landed");
        EXPECT_FALSE(a.IsLeaping());
        EXPECT_TRUE(a.motionReset);
    }
}

TEST(ActorLeapTest, AFallingLeapIsHeldAtThirtyFiveUnitsASecond) {
    TestActor a;
    a.frameMs = 100.0f;
    a.frameSeconds = 0.1f;
    // Rising 10 units within 100 ms takes a start of 400 units a second, so one step of 100 ms
    // would end at -400. The limit turns that into -35.
    a.StartLeap({0.0f, 1.0f, 0.0f}, 1.0f, 10.0f, 100);
    a.UpdateLeap();
    EXPECT_FLOAT_EQ(a.leapVerticalSpeed, -35.0f);
}

TEST(ActorLeapTest, LeapsOfNoTimeAreIgnoredAndAFlatLeapDoesNotCount) {
    TestActor a;
    // A time of zero or less must leave every leap field untouched, since the speeds are worked
    // out by dividing by the time.
    a.StartLeap({1.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 0);
    a.StartLeap({1.0f, 0.0f, 0.0f}, 4.0f, 2.0f, -20);
    EXPECT_EQ(a.leapTimeMs, 0);
    EXPECT_EQ(a.leapHorizontalSpeed, 0.0f);
    // With no leap under way UpdateLeap reports that it is finished, so a caller waiting for the
    // end does not hang.
    EXPECT_TRUE(a.UpdateLeap());

    // A running leap goes on when a leap of no time is asked for.
    a.StartLeap({1.0f, 0.0f, 0.0f}, 4.0f, 2.0f, 1000);
    a.StartLeap({0.0f, 1.0f, 0.0f}, 9.0f, 9.0f, 0);
    EXPECT_EQ(a.leapTimeMs, 1000);
    // 4 units in one second need a start of 2 x 4 / 1 = 8 units a second. A value of 18 would mean
    // that the ignored request for 9 units had got through.
    EXPECT_FLOAT_EQ(a.leapHorizontalSpeed, 8.0f);

    // A leap of no height still runs its time and moves the actor, but IsLeaping answers false for
    // it.
    a.StartLeap({1.0f, 0.0f, 0.0f}, 4.0f, 0.0f, 500);
    EXPECT_EQ(a.leapTimeMs, 500);
    EXPECT_FALSE(a.IsLeaping());
    a.CancelLeap();
    EXPECT_EQ(a.leapTimeMs, 0);
    EXPECT_EQ(a.leapHorizontalSpeed + a.leapHorizontalDecel + a.leapVerticalAccel, 0.0f);
}

// The strength is 1 - distance / radius and never under 0.2. At 9 of 10 units the bare result is
// 0.1 and is raised to 0.2; a radius of zero or less also gives 0.2.
TEST(ActorLeapTest, KnockBackWeakensWithDistanceWithinTheRadius) {
    struct Case {
        const char* what;
        Vec3 from;
        float radius;
        float f;
    } cases[] = {
        {"at 0.9 of the radius", {-9.0f, 0.0f, 0.0f}, 10.0f, 0.2f},
        {"at half the radius", {0.0f, -5.0f, 3.0f}, 10.0f, 0.5f},
        {"beyond the radius", {30.0f, 40.0f, 0.0f}, 10.0f, 0.2f},
        {"a radius of 0", {-1.0f, 0.0f, 0.0f}, 0.0f, 0.2f},
        {"a negative radius", {-1.0f, 0.0f, 0.0f}, -4.0f, 0.2f},
    };
    // The distance is drawn at random, so the seed makes each run draw the same values.
    RandomSeed(7);
    for (const Case& k : cases) {
        Placed<TestActor> a;
        // The distance is measured in the horizontal plane. For the blast at (0, -5, 3) that is 5
        // of 10 units, giving 0.5, while the full distance of 5.83 would give about 0.42.
        a.ApplyKnockback(k.from, 10.0f, 5.0f, k.radius, 700);
        EXPECT_EQ(a.leapTimeMs, 700) << k.what;
        EXPECT_NEAR(LeapPeak(a, 700.0f), k.f * 5.0f, 1e-4f) << k.what;
        // The throw covers between half and all of the scaled length, while the height is not
        // random. At strength 0.5 that is 2.5 to 5 units along and a peak of 2.5.
        const float d = LeapDistance(a, 700.0f);
        EXPECT_GE(d, k.f * 10.0f * 0.5f - 1e-4f) << k.what;
        EXPECT_LT(d, k.f * 10.0f) << k.what;
        // Straight away from the blast, in the horizontal plane.
        Vec3 away{-k.from.x, -k.from.y, 0.0f};
        Vec3Normalize(away);
        ExpectNear(FacingOf(a.leapRotation), away, 1e-4f, k.what);
    }
}

TEST(ActorLeapTest, KnockBackFromTheActorsOwnSpotGoesFullLengthSomeWay) {
    RandomSeed(3);
    Placed<TestActor> a({2.0f, 3.0f, 0.0f});
    // The blast is 9 units above but has no horizontal offset, so there is no direction to throw
    // along. The actor then gets a random horizontal heading, full strength and the whole length
    // without the random shortening.
    a.ApplyKnockback({2.0f, 3.0f, 9.0f}, 6.0f, 3.0f, 10.0f, 700);
    EXPECT_NEAR(LeapDistance(a, 700.0f), 6.0f, 1e-4f);
    EXPECT_NEAR(LeapPeak(a, 700.0f), 3.0f, 1e-4f);
    const Vec3 heading = FacingOf(a.leapRotation);
    // Which way it goes is left open; only a level heading of unit length is required.
    EXPECT_NEAR(heading.z, 0.0f, 1e-5f);
    EXPECT_NEAR(heading.x * heading.x + heading.y * heading.y, 1.0f, 1e-4f);
}

// A small machine with the states that throwing, impaling and bumping ask for by action.
class ActorThrowTest : public ActorStateTest {
protected:
    // The type indices are registered after the reset, as a reset following them would undo the
    // registration. The states are loaded last, once the object classes and indices are in place.
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        TypeIndexMap::Instance().ResetForTest();
        World::RegisterBuiltinTypeIndices();
        // Idle has no attributes, so it is the neutral state that a character stays in when
        // nothing reacts.
        std::vector<W::State> states{State("Idle")};
        states.push_back(State("Run", {{"navigationActionList", 18}}));
        states.push_back(State("Charge", {{"navigationActionList", 20}}));
        states.push_back(State("GiveWay", {{"navigationActionList", 9}}));
        states.push_back(State("Hurt", {{"StateType", 10}}));
        for (int action : {45, 46, 47, 48, 49, 50, 51, 69, 70, 71, 72, 73, 74, 75, 76})
            states.push_back(State("Action" + std::to_string(action), {{"StateLabel", action}}));
        Load(std::move(states));
    }
    template <class T>
    void Start(T& a, const char* state = "Idle") {
        // The machine has to be set before the state, because the state is chosen by its index
        // within that machine.
        a.InitStateMachine(registry.GetMachine(0));
        a.SetState(Index(state), true);
    }
    static std::string StateOf(const Actor& a) {
        // An actor without a current state gives an empty name, so a comparison fails with a
        // readable message instead of following a null pointer.
        return a.currentState ? a.currentState->GetData()->name->c_str() : "";
    }
};

TEST_F(ActorThrowTest, RunningOrChargingCharactersThrowOthersAway) {
    struct Case {
        const char* rammerState;
        bool thrown;
    } cases[] = {{"Run", true}, {"Charge", true}, {"Idle", false}, {"GiveWay", false}};
    RandomSeed(11);
    for (const Case& k : cases) {
        Placed<Npc> rammer({0.0f, 0.0f, 0.0f});
        // The offset (3, 0, 4) has length 5, so the direction away from the rammer is (0.6, 0,
        // 0.8). Unlike a blast, ramming keeps the vertical part of the direction.
        Placed<Npc> victim({3.0f, 0.0f, 4.0f});
        Start(rammer, k.rammerState);
        Start(victim);
        EXPECT_EQ(victim.ReactToRammingCharacter(&rammer), k.thrown) << k.rammerState;
        if (!k.thrown) {
            EXPECT_EQ(StateOf(victim), "Idle") << k.rammerState;
            // A refused ram must leave no trace: neither a state change nor a leap left running.
            EXPECT_EQ(victim.leapTimeMs, 0) << k.rammerState;
            continue;
        }
        EXPECT_EQ(StateOf(victim), "Action45");
        EXPECT_EQ(victim.leapTimeMs, 700);
        const float d = LeapDistance(victim, 700.0f), h = LeapPeak(victim, 700.0f);
        // The length is drawn from 2.5 up to 4.5 units and the height from 1.5 up to 2.5, the
        // upper ends not included.
        EXPECT_TRUE(d >= 2.5f - 1e-4f && d < 4.5f) << d;
        EXPECT_TRUE(h >= 1.5f - 1e-4f && h < 2.5f) << h;
        // Away from the rammer in three dimensions.
        ExpectNear(FacingOf(victim.leapRotation), {0.6f, 0.0f, 0.8f}, 1e-4f, k.rammerState);
    }
}

TEST_F(ActorThrowTest, RammingNeedsACharacterAndAThrownState) {
    Placed<Npc> victim({3.0f, 0.0f, 0.0f});
    Start(victim);
    // A plain Entity is no character, so it cannot ram. A null rammer is refused in the same way.
    Entity thing;
    EXPECT_FALSE(victim.ReactToRammingCharacter(&thing));
    EXPECT_FALSE(victim.ReactToRammingCharacter(nullptr));

    // A rammer standing where the victim stands throws it back from where it faces.
    Placed<Npc> rammer({3.0f, 0.0f, 0.0f});
    Start(rammer, "Run");
    Face(victim, {0.0f, 1.0f, 0.0f});
    ASSERT_TRUE(victim.ReactToRammingCharacter(&rammer));
    ExpectNear(FacingOf(victim.leapRotation), {0.0f, -1.0f, 0.0f}, 1e-4f, "same spot");

    Placed<Npc> plain;
    // Without a state machine there is no thrown state to enter. The ram must then be refused
    // before the leap starts, or the character would slide about in its old state.
    plain.InitStateMachine(nullptr);
    EXPECT_FALSE(plain.ReactToRammingCharacter(&rammer));
    EXPECT_EQ(plain.leapTimeMs, 0);
}

// Holds one impalable character facing +y and a projectile definition of range 20, whose half, 10
// units, is where the throw has shrunk to its least.
class ImpaleTest : public ActorThrowTest {
protected:
    // A projectile of range 20 flying along heading (its rotation's facing).
    Projectile& Fire(float travelled, const Quat& heading = Quat{}) {
        Projectile& p =
            *pool.Fire(nullptr, &bolt, {}, {0.0f, -1.0f, 0.0f}, {}, nullptr, nullptr, nullptr);
        // The distance flown and the rotation are set by hand, so no flight has to be simulated.
        // The impale code takes the heading from the rotation, not from the direction passed to
        // Fire.
        p.travelled = travelled;
        p.rotation = heading;
        return p;
    }
    void SetUp() override {
        ActorThrowTest::SetUp();
        bolt.travelDistance = 20.0f;
        npc.def.enableImpaler = true;
        Start(npc);
        Face(npc, {0.0f, 1.0f, 0.0f});
    }

    projectileDef bolt;
    // The order of these members matters. They are destroyed in reverse, so the character goes
    // first and can still return the projectiles stuck in it to the pool, and the pool goes before
    // the definition its projectiles use.
    ProjectilePool pool;
    Placed<Npc> npc;
};

// The length is 15 x (1 - travelled / half the range), at least 0.1, and the time is 200 ms plus
// 20 ms a unit. With 5 of 20 travelled this gives 15 x 0.5 = 7.5 units and 350 ms.
TEST_F(ImpaleTest, TheThrowShrinksWithTheDistanceTheProjectileFlew) {
    struct Case {
        float travelled, range, length;
        int32_t ms;
    } cases[] = {
        {0.0f, 20.0f, 15.0f, 500},      // just fired
        {0.001f, 20.0f, 14.9985f, 499}, // nearly 15 units, about 500 ms
        {5.0f, 20.0f, 7.5f, 350},       // halfway to half its range
        {9.99f, 20.0f, 0.1f, 202},      // under 0.1 units
        {10.0f, 20.0f, 0.1f, 202},      // half its range
        {30.0f, 20.0f, 0.1f, 202},      // beyond
        {0.0f, 0.0f, 0.1f, 202},        // a definition without a range
    };
    for (const Case& k : cases) {
        Placed<Npc> a;
        a.def.enableImpaler = true;
        Start(a);
        // The range is read from the shared definition, so it has to be set before the projectile
        // of this case is used.
        bolt.travelDistance = k.range;
        a.ImpaleByProjectile(&Fire(k.travelled), true);
        EXPECT_EQ(a.leapTimeMs, k.ms) << k.travelled << " of " << k.range;
        EXPECT_NEAR(LeapDistance(a, float(k.ms)), k.length, 1e-3f) << k.travelled;
        EXPECT_EQ(a.GetMoveMode(), Actor::ModeThrown);
        EXPECT_TRUE(a.shadowHidden);
    }
}

TEST_F(ImpaleTest, TheCharacterFacesTheProjectileFromTheFrontAndTurnsAwayFromBehind) {
    // Identity flies along -y: against the facing +y it comes from the front.
    Projectile& front = Fire(0.0f);
    npc.ImpaleByProjectile(&front, true);
    EXPECT_EQ(StateOf(npc), "Action69");
    // From the front the character is turned against the flight, while impaleDirection keeps the
    // flight itself, so the two point opposite ways.
    ExpectNear(FacingOf(*npc.GetRotation()), {0.0f, 1.0f, 0.0f}, 1e-4f, "faces the shot");
    ExpectNear(npc.impaleDirection, {0.0f, -1.0f, 0.0f}, 1e-5f, "flight");
    EXPECT_EQ(npc.impalingProjectile, &front);
    EXPECT_TRUE(front.IsStuckTo(&npc));
    // A level shot throws at the least height.
    EXPECT_NEAR(LeapPeak(npc, 500.0f), 0.3f, 1e-4f);

    Placed<Npc> other;
    other.def.enableImpaler = true;
    Start(other);
    Face(other, {0.0f, 1.0f, 0.0f});
    // Flying along the facing and steeply up: from behind, and high.
    Quat steep;
    // The rotation alone carries the climb of 0.8. Its horizontal part agrees with the facing +y,
    // which makes this a hit from behind and selects Action73 in place of Action69.
    QuaternionLookRotation(steep, {0.0f, 0.6f, 0.8f}, {0.0f, 0.0f, 1.0f});
    other.ImpaleByProjectile(&Fire(0.0f, steep), true);
    EXPECT_EQ(StateOf(other), "Action73");
    ExpectNear(other.impaleDirection, {0.0f, 0.6f, 0.8f}, 1e-4f, "up and along +y");
    // From behind, the character takes the whole flight direction as its facing, upward tilt
    // included, and is not merely turned about the vertical.
    ExpectNear(FacingOf(*other.GetRotation()), other.impaleDirection, 1e-4f, "faces away");
    EXPECT_NEAR(LeapPeak(other, 500.0f), 3.0f, 1e-4f);
}

// Two outcomes are kept apart: a hit that may not throw still leaves the projectile stuck in the
// body, but an invulnerable character does not even take the projectile.
TEST_F(ImpaleTest, WithoutALethalHitOrTheSwitchTheProjectileOnlySticks) {
    struct Case {
        const char* what;
        bool lethal, impaler, invulnerable, sticks;
    } cases[] = {
        {"not lethal", false, true, false, true},
        {"the definition forbids it", true, false, false, true},
        {"invulnerable", true, true, true, false},
    };
    for (const Case& k : cases) {
        Placed<Npc> a;
        a.def.enableImpaler = k.impaler;
        a.isInvulnerable = k.invulnerable;
        Start(a);
        Projectile& p = Fire(0.0f);
        a.ImpaleByProjectile(&p, k.lethal);
        EXPECT_EQ(p.IsStuckTo(&a), k.sticks) << k.what;
        EXPECT_EQ(a.impalingProjectile, nullptr) << k.what;
        EXPECT_EQ(a.GetMoveMode(), Actor::ModeGround) << k.what;
        EXPECT_EQ(a.leapTimeMs, 0) << k.what;
    }
    // The base character is never impaled.
    Placed<TestActor> plain;
    EXPECT_FALSE(plain.CanBeImpaled());
    // A null projectile is accepted and changes nothing.
    npc.ImpaleByProjectile(nullptr, true);
    EXPECT_EQ(npc.GetMoveMode(), Actor::ModeGround);
}

TEST_F(ImpaleTest, EarlierProjectilesInTheCharacterGoAndNoPointerToThemStays) {
    Projectile& first = Fire(0.0f);
    npc.ImpaleByProjectile(&first, true);
    Placed<Npc> bystander;
    // A projectile in somebody else, there to show that the clean-up touches only those stuck in
    // the character being hit.
    Fire(0.0f).StickTo(&bystander, nullptr, nullptr);
    ASSERT_EQ(pool.GetLiveCount(), 2);

    // A second, harmless hit frees the first projectile and forgets it.
    Projectile& second = Fire(0.0f);
    // The first projectile goes back to the pool here, so impalingProjectile must be cleared with
    // it or it would point at a slot the pool may hand out again.
    npc.ImpaleByProjectile(&second, false);
    EXPECT_FALSE(pool.IsLive(&first));
    EXPECT_EQ(npc.impalingProjectile, nullptr);
    EXPECT_TRUE(second.IsStuckTo(&npc));
    EXPECT_EQ(pool.GetLiveCount(), 2); // the bystander's and the second

    // The projectiles in a character go with it.
    {
        Placed<Npc> gone;
        // The inner block ends the character's life while the pool lives on. The count rises to 3
        // and must fall back to 2 when the character is destroyed.
        Fire(0.0f).StickTo(&gone, nullptr, nullptr);
    }
    EXPECT_EQ(pool.GetLiveCount(), 2);
}

TEST_F(ImpaleTest, AnImpaledRiderGetsOffItsMount) {
    struct Rider : Placed<TestPlayer> {
        bool CanBeImpaled() const override { return true; }
        // Clears ridden as well as counting, so the rider is really off its mount when the throw
        // goes on. The count shows that the dismount is asked for exactly once.
        void OnDismounted() override {
            ++dismounts;
            ridden = nullptr;
        }
        int dismounts = 0;
    };
    Entity horse;
    Rider rider;
    Start(rider);
    rider.ridden = &horse;
    rider.ImpaleByProjectile(&Fire(0.0f), true);
    EXPECT_EQ(rider.dismounts, 1);
    EXPECT_EQ(rider.GetMoveMode(), Actor::ModeThrown);
}

// A rider leaving the group stays mounted only on a character that is itself in no group. A mount
// that is no character, or one still in a group, makes it get off.
TEST_F(ActorThrowTest, LeavingAConvoyGetsARiderOffAMountThatIsNotFree) {
    struct Rider : Placed<Npc> {
        // Only counts and leaves ridden set, so the mount is still known after the rider has left.
        void OnDismounted() override { ++dismounts; }
        int dismounts = 0;
    };
    struct Case {
        const char* what;
        bool rides, mountIsCharacter, mountInGroup;
        int dismounts;
    } cases[] = {
        {"on foot", false, false, false, 0},
        {"on a cart that is no character", true, false, false, 1},
        {"on a vehicle of the convoy", true, true, true, 1},
        {"on a free vehicle", true, true, false, 0},
    };
    for (const Case& k : cases) {
        GroupManager groups;
        Rider rider;
        Vehicle vehicle;
        Entity cart;
        Entity* mount = k.mountIsCharacter ? static_cast<Entity*>(&vehicle) : &cart;
        if (k.rides) rider.ridden = mount;
        groups.AddMember(0, &rider);
        if (k.mountInGroup) groups.AddMember(1, mount);
        groups.RemoveMember(rider);
        EXPECT_FALSE(groups.IsMember(&rider)) << k.what;
        EXPECT_EQ(rider.dismounts, k.dismounts) << k.what;
        // A departing object leaves every group.
        groups.Forget(mount);
        EXPECT_FALSE(groups.IsMember(mount)) << k.what;
    }
}

// An impalable character of the ground tests whose deaths are recorded.
class ThrownActor : public ground_fixture::GroundActor {
public:
    // This end of the animation range is the value the pinned test later expects in deathTimerMs.
    ThrownActor() { player.rangeEnd = 800; }
    bool CanBeImpaled() const override { return true; }
    // Records the death in place of carrying it out, so tests can check how often it was asked for
    // and with which kind.
    void Die(int32_t kind) override { deaths.push_back(kind); }
    std::vector<int32_t> deaths;
};

// Thrown characters fly through a level of flat ground; a wall stands 3 units along -y, the
// way a projectile of identity rotation flies.
class ThrownTest : public ActorThrowTest {
protected:
    void SetUp() override {
        ActorThrowTest::SetUp();
        bolt.travelDistance = 20.0f;
    }
    Projectile& Fire(float travelled) {
        Projectile& p =
            *pool.Fire(nullptr, &bolt, {}, {0.0f, -1.0f, 0.0f}, {}, nullptr, nullptr, nullptr);
        p.travelled = travelled;
        return p;
    }
    // Steps the flight until the character dies, at most frames steps; the steps taken.
    static int Fly(ThrownActor& a, int frames) {
        // Reaching the full number of steps can mean a death on the last step or none at all, so
        // callers also look at deaths.
        int n = 0;
        while (n < frames && a.deaths.empty()) {
            a.UpdateMovement(int32_t(StepMs));
            ++n;
        }
        return n;
    }

    projectileDef bolt;
    ProjectilePool pool;
};

TEST_F(ThrownTest, AThrownCharacterIsPinnedToTheWallItHitsAndDies) {
    ground_fixture::GroundLevel level{ground_fixture::FlatGround(),
                                      ground_fixture::Block(-3.0f, 5.0f, 1.0f)};
    ThrownActor a;
    Start(a);
    // The quaternion is a half turn about z, which takes the default facing -y to +y.
    a.Place({0.0f, 0.0f, 0.0f}, Quat{0.0f, 0.0f, -1.0f, 0.0f}); // facing +y, toward the shot
    Projectile& shot = Fire(0.0f);
    a.ImpaleByProjectile(&shot, true);
    ASSERT_EQ(a.GetMoveMode(), Actor::ModeThrown);
    const int frames = Fly(a, 20);
    // 15 units in 500 ms start at 60 units a second. The first step covers about 2.3 units and two
    // would cover about 4.4, so the wall at 3 is met on the second step.
    EXPECT_LE(frames, 3);
    ASSERT_EQ(a.deaths, std::vector<int32_t>{0});
    // Its back to the wall, 0.1 off the face, in the level pinned state.
    const Vec3& at = *a.GetPosition();
    EXPECT_NEAR(at.y, -2.9f, 1e-3f);
    EXPECT_NEAR(at.x, 0.0f, 1e-3f);
    ExpectNear(FacingOf(*a.GetRotation()), {0.0f, 1.0f, 0.0f}, 1e-3f, "faces off the wall");
    EXPECT_EQ(StateOf(a), "Action70");
    EXPECT_EQ(a.impalingProjectile, nullptr);
    EXPECT_EQ(a.deathTimerMs, 800);
    EXPECT_FALSE(a.deathStage3);
    // Once dead nothing carries it any more.
    a.UpdateMovement(int32_t(StepMs));
    EXPECT_EQ(a.deaths.size(), 1u);
}

TEST_F(ThrownTest, AFlightThatHitsNothingGoesOnInViewAndEndsOutOfIt) {
    ground_fixture::GroundLevel level;
    level.Build();
    AnimatedModelInstance model(nullptr);
    // Being inside the view at a distance of 30 keeps the flight alive after its leap has run out;
    // only the distance is changed later to end it.
    model.cullState = Renderable::Inside;
    model.cameraDistance = 30.0f;
    ThrownActor a;
    a.SetModel(&model);
    Start(a);
    a.Place({0.0f, 0.0f, 10.0f}, Quat{0.0f, 0.0f, -1.0f, 0.0f});
    // A third of the way to half its range: 10 units in 400 ms, ten whole steps.
    a.ImpaleByProjectile(&Fire(10.0f / 3.0f), true);
    EXPECT_EQ(a.leapTimeMs, 400);
    // Ten of the steps are the leap and ten come after it, so this goes past the end of the leap
    // without a death.
    EXPECT_EQ(Fly(a, 20), 20);
    EXPECT_TRUE(a.deaths.empty());
    // After the leap it keeps its last step and drops ever faster, at most 1 unit a step.
    const float z0 = a.GetPosition()->z;
    a.UpdateMovement(int32_t(StepMs));
    const float z1 = a.GetPosition()->z;
    a.UpdateMovement(int32_t(StepMs));
    const float z2 = a.GetPosition()->z;
    EXPECT_LT(z2 - z1, z1 - z0);
    EXPECT_LT(z1, z0);
    // The leap starts at 50 units a second and slows by 125 a second each second, so its last 40
    // ms cover 0.1 units. That drift goes on for ten steps and then two more: -10 - 1 - 0.2 =
    // -11.2.
    EXPECT_NEAR(a.GetPosition()->y, -10.0f - 10 * 0.1f - 2 * 0.1f, 1e-2f);

    model.cameraDistance = 61.0f;
    a.UpdateMovement(int32_t(StepMs));
    ASSERT_EQ(a.deaths, std::vector<int32_t>{0});
    // Unlike a pinned character, one lost from view is hidden at once and gets no time for a death
    // animation, hence the timer of 0.
    EXPECT_TRUE(a.deathStage3);
    EXPECT_NE(a.GetFlags() & Entity::FlagHidden, 0u);
    EXPECT_EQ(a.deathTimerMs, 0);
    // Falling steeply, its back first.
    EXPECT_EQ(StateOf(a), "Action71");
    a.SetModel(nullptr);
}

// Two characters whose bodies overlap, 0.5 apart along x; `self` is the one that moves.
TEST(ActorCrowdTest, EachGetsItsOwnPushAndAQuarterOfTheOthersByMass) {
    struct Case {
        const char* what;
        float selfMass, otherMass;
        bool selfIsVehicle;
        float selfShare, otherShare;
    } cases[] = {
        {"equal masses", 1.0f, 1.0f, false, 1.0f, -0.25f},
        {"twice as heavy", 2.0f, 1.0f, false, 0.5f, -0.25f},
        {"half as heavy", 1.0f, 2.0f, false, 1.0f, -0.125f},
        {"a mass of 0 counts as 1", 0.0f, 1.0f, false, 1.0f, -0.25f},
        {"a negative mass counts as 1", 1.0f, -3.0f, false, 1.0f, -0.25f},
        // The vehicle's own push step is the vehicle-to-vehicle push.
        {"a vehicle neither pushes nor is pushed by a character", 1.0f, 1.0f, true, 0.0f, 0.0f},
    };
    for (const Case& k : cases) {
        std::unique_ptr<Actor> self;
        if (k.selfIsVehicle)
            self = std::make_unique<Placed<Vehicle>>(Vec3{0.5f, 0.0f, 0.0f}, k.selfMass);
        else
            self = std::make_unique<Placed<TestActor>>(Vec3{0.5f, 0.0f, 0.0f}, k.selfMass);
        Placed<TestActor> other({0.0f, 0.0f, 0.0f}, k.otherMass);
        // Only the mover is updated. The neighbour would take its own full push when its own turn
        // comes, which is why it gets just a share here.
        self->SeparateFromCharacters();
        // The expected push shrinks as the two move apart. It is worked out from the body's actual
        // radius, so the test still holds if the way the radius is derived changes.
        const float a = self->capsuleBody->radius + 0.1f;
        const float push = a - 0.5f / (2.0f * a);
        ExpectNear(self->pushVelocity, {k.selfShare * push, 0.0f, 0.0f}, 1e-3f, k.what);
        ExpectNear(other.pushVelocity, {k.otherShare * push, 0.0f, 0.0f}, 1e-3f, k.what);
    }
}

TEST(ActorCrowdTest, ThePushFadesAndStopsForCharactersThatAreNotSolid) {
    Placed<TestActor> alone;
    alone.pushVelocity = {1.0f, 0.0f, 0.0f};
    alone.SeparateFromCharacters();
    ExpectNear(alone.pushVelocity, {0.32f, 0.0f, 0.0f}, 1e-5f, "1.7 x 40 ms x 0.01 of it goes");
    alone.pushVelocity = {0.03f, 0.0f, 0.0f};
    // Fading alone would leave 0.0096, but so small a push is set to exactly zero, so a character
    // comes to rest and does not creep on.
    alone.SeparateFromCharacters();
    ExpectNear(alone.pushVelocity, {}, 0.0f, "below the rest speed");

    // A dead character neither is pushed nor pushes.
    Placed<TestActor> dead({0.3f, 0.0f, 0.0f});
    dead.dead = true;
    dead.pushVelocity = {1.0f, 0.0f, 0.0f};
    dead.SeparateFromCharacters();
    ExpectNear(dead.pushVelocity, {}, 0.0f, "dead");
    alone.SeparateFromCharacters();
    ExpectNear(alone.pushVelocity, {}, 0.0f, "not pushed by the dead");
}

class ActorBumpTest : public ActorThrowTest {
protected:
    // With a mass of 100, a displacement of 0.1 per 40 ms frame is 2.5 units a second and a
    // momentum of 0.25 on the scale of the thresholds. The displacement stands in for a frame of
    // walking.
    template <class T>
    std::unique_ptr<Placed<T>> Make(Vec3 at, Vec3 displacement, Vec3 facing) {
        auto a = std::make_unique<Placed<T>>(at, 100.0f);
        Start(*a);
        a->pendingMotion.displacement = displacement;
        Face(*a, facing);
        return a;
    }
};

// The reaction strengths above each threshold of the combined momentum.
constexpr float Nudge(float p) {
    // Rises from 0 at 0.045 to 1 at 0.27, where the stumble takes over. A momentum of 0.25 gives
    // about 0.91.
    return (p - 0.045f) * 4.4444447f;
}
constexpr float Stumble(float p) {
    // Starts again from 0 at 0.27 and reaches 1 at 4.8, so a bump just over the threshold is a
    // weak stumble and not a strong nudge. A momentum of 1.25 gives about 0.22.
    return (p - 0.27f) * 0.22075054f;
}
constexpr float Down(float p) {
    // Runs from 0 at 4.8 to 1 at 8. A momentum of 6.25 gives about 0.45.
    return (p - 4.8f) * 0.3125f;
}

TEST_F(ActorBumpTest, TheOneBumpedIntoReactsByTheMomentumOfBoth) {
    // Inside this test these names hide the game's classes Npc and Vehicle, so the actors are made
    // from the Test types.
    enum Kind { Npc, Player, Vehicle };
    enum Victim { None, Self, Other };
    // The mover stands at +0.5 and the other at 0, so a negative speed of the mover and a positive
    // one of the other both close the gap. A stopped vehicle counts for a tenth: walking into it
    // at 1.25 gives 0.125.
    struct Case {
        const char* what;
        Kind selfKind, otherKind;
        float selfSpeed, otherSpeed; // units per 40 ms frame along x
        Vec3 victimFacing;
        Victim victim;
        const char* state;
        float strength;
    } cases[] = {
        {"a light touch", Npc, Npc, -0.017f, 0.0f, {0, 1, 0}, None, "Idle", 1.0f},
        {"a walk nudges", Npc, Npc, -0.1f, 0.0f, {0, 1, 0}, Other, "Action46", Nudge(0.25f)},
        {"from behind", Npc, Npc, -0.1f, 0.0f, {-1, 0, 0}, Other, "Action47", Nudge(0.25f)},
        {"a run: stumble", Npc, Npc, -0.5f, 0.0f, {1, 0, 0}, Other, "Action48", Stumble(1.25f)},
        {"a player is not bumped", Npc, Player, -0.5f, 0.0f, {1, 0, 0}, None, "Idle", 1.0f},
        {"stopped cart", Npc, Vehicle, -0.5f, 0.0f, {-1, 0, 0}, Self, "Action46", Nudge(0.125f)},
        {"a fast vehicle", Npc, Vehicle, 0.0f, 2.5f, {-1, 0, 0}, Self, "Action50", Down(6.25f)},
        {"from behind", Npc, Vehicle, 0.0f, 2.5f, {1, 0, 0}, Self, "Action51", Down(6.25f)},
        {"a player too", Player, Vehicle, 0.0f, 2.5f, {1, 0, 0}, Self, "Action51", Down(6.25f)},
        {"a slow vehicle", Player, Vehicle, 0.0f, 0.5f, {1, 0, 0}, None, "Idle", 1.0f},
    };
    for (const Case& k : cases) {
        const auto make = [&](Kind kind, Vec3 at, float speed,
                              Vec3 facing) -> std::unique_ptr<Actor> {
            const Vec3 d{speed, 0.0f, 0.0f};
            if (kind == Player) return Make<TestPlayer>(at, d, facing);
            if (kind == Vehicle) return Make<TestVehicle>(at, d, facing);
            return Make<TestActor>(at, d, facing);
        };
        const Vec3 neutral{0.0f, 1.0f, 0.0f};
        std::unique_ptr<Actor> self = make(k.selfKind, {0.5f, 0.0f, 0.0f}, k.selfSpeed,
                                           k.victim == Self ? k.victimFacing : neutral);
        std::unique_ptr<Actor> other = make(k.otherKind, {0.0f, 0.0f, 0.0f}, k.otherSpeed,
                                            k.victim == Other ? k.victimFacing : neutral);
        // Copied before the update, because a reaction may turn the actor and the player's heading
        // has to be compared with the old one.
        const Quat selfTurn = *self->GetRotation(), otherTurn = *other->GetRotation();
        self->SeparateFromCharacters();
        Actor* victim = k.victim == Self ? self.get() : k.victim == Other ? other.get() : nullptr;
        for (Actor* a : {self.get(), other.get()}) {
            if (a == victim) continue;
            EXPECT_EQ(StateOf(*a), "Idle") << k.what;
            EXPECT_FLOAT_EQ(a->rootMotionScale, 1.0f) << k.what;
        }
        if (!victim) continue;
        EXPECT_EQ(StateOf(*victim), k.state) << k.what;
        // The strength reaches the victim as the scale of its root motion, capped at 1.
        EXPECT_NEAR(victim->rootMotionScale, std::min(k.strength, 1.0f), 1e-3f) << k.what;
        // A character turns to face the one that bumped it; the player keeps its heading.
        const Vec3 toBumper{victim == self.get() ? -1.0f : 1.0f, 0.0f, 0.0f};
        if (victim->GetKind() == Actor::Kind::Player)
            ExpectNear(FacingOf(*victim->GetRotation()),
                       FacingOf(victim == self.get() ? selfTurn : otherTurn), 1e-5f, k.what);
        else
            ExpectNear(FacingOf(*victim->GetRotation()), toBumper, 1e-4f, k.what);
    }
}

TEST_F(ActorBumpTest, NoBumpOnTheFirstUpdateOrInStatesThatIgnoreIt) {
    struct Case {
        const char* what;
        const char* victimState;
        float frameMs;
        int32_t moveMode;
    } cases[] = {
        {"no frame time yet", "Idle", 0.0f, Actor::ModeGround},
        {"hurt", "Hurt", StepMs, Actor::ModeGround},
        {"crawling", "Idle", StepMs, Actor::ModeCrawl},
    };
    for (const Case& k : cases) {
        // At 0.5 units a frame this bump would make the neighbour stumble, so each unchanged state
        // is due to the condition under test and not to a weak hit.
        auto self = Make<TestActor>({0.5f, 0.0f, 0.0f}, {-0.5f, 0.0f, 0.0f}, {0, 1, 0});
        auto other = Make<TestActor>({0.0f, 0.0f, 0.0f}, {}, {0, 1, 0});
        Start(*other, k.victimState);
        other->SetMoveMode(k.moveMode);
        self->frameMs = k.frameMs;
        self->frameSeconds = k.frameMs * 0.001f;
        self->SeparateFromCharacters();
        EXPECT_EQ(StateOf(*other), k.victimState) << k.what;
        // With a frame time of 0 the speed cannot be had by dividing the displacement by it. An
        // infinite or undefined result must not leak into the push.
        EXPECT_TRUE(std::isfinite(self->pushVelocity.x)) << k.what;
        // The push itself does not need the frame time.
        EXPECT_GT(self->pushVelocity.x, 0.0f) << k.what;
    }
}

TEST_F(ActorBumpTest, ACharacterIgnoresBumpsFromOnesThatCountItAnAlly) {
    struct Case {
        const char* what;
        uint8_t relation;
        const char* victimState;
    } cases[] = {
        {"an ally", RelationTable::FriendFire, "Idle"},
        {"another relation", RelationTable::JoinAttack, "Action46"},
    };
    for (const Case& k : cases) {
        auto bumper = Make<TestActor>({0.5f, 0.0f, 0.0f}, {-0.1f, 0.0f, 0.0f}, {0, 1, 0});
        auto victim = Make<TestActor>({0.0f, 0.0f, 0.0f}, {}, {0, 1, 0});
        // The relation is marked in the bumper's definition, under the victim's index. It is the
        // bumper's view of the victim that decides, not the reverse.
        bumper->def.relations.Mark(victim->def.GetDefinitionIndex(), k.relation);
        bumper->SeparateFromCharacters();
        EXPECT_EQ(StateOf(*victim), k.victimState) << k.what;
        // The push between the two is the same either way.
        EXPECT_GT(bumper->pushVelocity.x, 0.0f) << k.what;
    }
}

TEST_F(ActorBumpTest, ACharacterGivingWayIsPushedOnlyByVehicles) {
    auto self = Make<TestActor>({0.5f, 0.0f, 0.0f}, {}, {0, 1, 0});
    Start(*self, "GiveWay");
    {
        // This walker lives only inside the block. Left alive, it would share the spot with the
        // cart and take part in the second check.
        auto walker = Make<TestActor>({0.0f, 0.0f, 0.0f}, {}, {0, 1, 0});
        self->SeparateFromCharacters();
        ExpectNear(self->pushVelocity, {}, 0.0f, "a walker");
        // The exemption works both ways: a character giving way does not push the walker either.
        ExpectNear(walker->pushVelocity, {}, 0.0f, "a walker");
    }
    auto cart = Make<TestVehicle>({0.0f, 0.0f, 0.0f}, {}, {0, 1, 0});
    self->SeparateFromCharacters();
    EXPECT_GT(self->pushVelocity.x, 0.0f);
}

} // namespace
