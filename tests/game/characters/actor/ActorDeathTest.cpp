/*
 * Runs an actor through death, revival, saving and loading, with a small state machine and a real
 * collision world. Build has to come first in a test, because the actor is null until then.
 * LifeActor logs its Die and Revive calls, so a test can compare the path taken as well as the
 * resulting flags, health and registration in the world. For the load tests, a second actor writes
 * a record with Save, and its bytes are fed to Load on the actor under test.
 */
#include "engine/core/MemoryStream.h"
#include "engine/core/StateMachineData.h"
#include "game/characters/NPCDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "platform/AndroidLog.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/SceneNode.h"
#include "tests/game/characters/actor/ActorStateFixture.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

namespace {

// Differs from the health values the tests set by hand, so finding it after a revive shows that it
// came from the definition.
constexpr float FullHealth = 80.0f;

// Counts the entries instead of looking for one, so a body registered twice shows up as 2.
int Registered(const CollisionWorld& world, const CollisionBody* body) {
    const auto& list = world.GetRegisteredObjects();
    return int(std::count(list.begin(), list.end(), body));
}

// An actor that notes which of the life operations ran.
class LifeActor : public TestActor {
public:
    // The call is noted before the base class runs, so calls made from inside it would follow in
    // order. Die(1) adds "die1 ".
    void Die(int32_t kind) override {
        calls += "die" + std::to_string(kind) + " ";
        TestActor::Die(kind);
    }
    void Revive() override {
        calls += "revive ";
        TestActor::Revive();
    }
    std::string calls;
};

class ActorDeathTest : public ActorStateTest {
protected:
    // Idle first (the revive action 1 is every state's default label), then a death state
    // (flag 0x1000 through the uncontrolled action 6), a corpse, or both.
    void Build(bool death, bool corpse) {
        // Idle and Walk are part of every machine, and Idle has to stay first because Revive is
        // expected to end there.
        std::vector<W::State> states{State("Idle"), State("Walk")};
        if (death)
            states.push_back(State("Death", {{"StateType", 4}, {"uncontrolledTypeList", 6}}));
        if (corpse)
            states.push_back(State("Corpse", {{"StateType", 4}, {"uncontrolledTypeList", 30}}));
        Load(std::move(states));
        definition.maxHealth = FullHealth;
        actor = std::make_unique<LifeActor>();
        actor->definition = &definition;
        actor->InitStateMachine(registry.GetMachine(0));
        actor->forceStateChange = true;
        // The actor starts in Walk, not in the first state. Walk after Die then means that no
        // state was entered, and Idle after Revive means that one was.
        actor->SetStateByLabel(PooledString("Walk"));
        actor->forceStateChange = false;
        actor->capsuleBody =
            std::make_unique<CollisionBody>(0, 0x20000, Vec3{}, Quat{}, Vec3{0.4f, 0.4f, 0.9f});
        // InWorld is 1 and motionReset is false from here on, so the 0 and the true checked after
        // Die are its own doing.
        world.AddObject(actor->capsuleBody.get());
        actor->motionReset = false;
    }
    const char* Current() const {
        return actor->currentState ? actor->currentState->GetData()->name->c_str() : "";
    }
    int InWorld() const { return Registered(world, actor->capsuleBody.get()); }

    // The actor is declared last and therefore destroyed first, while the definition it points to
    // and the world its body was added to still exist.
    CollisionWorld world;
    NPCDef definition;
    std::unique_ptr<LifeActor> actor;
};

// The sequence leaves the state alone, marks the actor dead and starts the timer at 3000. Entering
// Corpse has the same effect on the flag and the timer, while Death leaves the actor dying but not
// yet dead. In every case the body leaves the world at once.
TEST_F(ActorDeathTest, TheDeathKindChoosesBetweenTheSequenceAndTheStates) {
    struct Case {
        const char* what;
        bool death, corpse;
        int32_t kind;
        const char* state; // after Die
        bool dead;
        int32_t timerMs;
    } cases[] = {
        {"kind 0 runs the sequence although Death exists", true, true, 0, "Walk", true, 3000},
        {"kind 1 plays Death; the state decides when the body is dead", true, true, 1, "Death",
         false, 0},
        {"kind 1 without Death enters Corpse", false, true, 1, "Corpse", true, 3000},
        {"kind 1 with neither runs the sequence", false, false, 1, "Walk", true, 3000},
    };
    for (const Case& k : cases) {
        Build(k.death, k.corpse);
        actor->Die(k.kind);
        EXPECT_STREQ(Current(), k.state) << k.what;
        EXPECT_TRUE(actor->dying) << k.what;
        EXPECT_EQ(actor->dead, k.dead) << k.what;
        EXPECT_EQ(actor->deathTimerMs, k.timerMs) << k.what;
        EXPECT_FALSE(actor->forceStateChange) << k.what;
        EXPECT_TRUE(actor->motionReset) << k.what;
        EXPECT_EQ(InWorld(), 0) << k.what;
        // The next pass loads its own states, so these are destroyed only after the last check
        // that reads the current one.
        ActorStateCollection::DestroyAll();
    }
}

TEST_F(ActorDeathTest, DyingDropsADelayedTransition) {
    Build(true, false);
    const StateTransition pending{};
    actor->controller->pendingTransition = &pending;
    // Die must forget the waiting transition as well as enter Death, or it could later lead out of
    // that state.
    actor->Die(1);
    EXPECT_EQ(actor->controller->pendingTransition, nullptr);
}

TEST_F(ActorDeathTest, ReviveRestoresHealthTheFirstStateAndOneBodyInTheWorld) {
    Build(true, true);
    actor->health = 0.0f;
    actor->maxHealth = 10.0f;
    actor->pendingDeath = true;
    actor->randomSoundsMuted = true;
    SceneNode dummy;
    actor->mountDummy = &dummy;
    // Kind 0 takes the body out of the world, so the count goes from 1 to 0 here and back to 1
    // with Revive.
    actor->Die(0);
    actor->Revive();
    EXPECT_FALSE(actor->dying);
    EXPECT_FALSE(actor->dead);
    EXPECT_FLOAT_EQ(actor->health, FullHealth);
    EXPECT_FLOAT_EQ(actor->maxHealth, FullHealth);
    EXPECT_STREQ(Current(), "Idle");
    EXPECT_FALSE(actor->pendingDeath);
    EXPECT_FALSE(actor->randomSoundsMuted);
    EXPECT_EQ(actor->mountDummy, nullptr);
    EXPECT_EQ(InWorld(), 1);
    // Reviving the living does not register the body twice.
    actor->Revive();
    EXPECT_EQ(InWorld(), 1);
}

// The record a character of these flags writes, its health after the flag byte.
std::vector<uint8_t> SavedBy(LifeActor& a) {
    MemoryStream out;
    a.Save(out);
    const ByteBuffer& b = out.GetBuffer();
    // The bytes are copied because the buffer belongs to the local stream and ends with it.
    return std::vector<uint8_t>(b.Data(), b.Data() + b.Size());
}

// Byte 0 holds the flags, dying as 1 and dead as 2, so both together give 3. The maximum health
// follows in bytes 1 to 4 and the current health in bytes 5 to 8.
TEST_F(ActorDeathTest, TheRecordStartsWithTheDeathFlagsAndBothHealthValues) {
    Build(true, true);
    actor->maxHealth = 120.0f;
    actor->health = 45.5f;
    struct Case {
        bool dying, dead;
        uint8_t flags;
    } cases[] = {{false, false, 0}, {true, false, 1}, {true, true, 3}};
    for (const Case& k : cases) {
        actor->dying = k.dying;
        actor->dead = k.dead;
        const std::vector<uint8_t> bytes = SavedBy(*actor);
        ASSERT_GT(bytes.size(), 9u);
        EXPECT_EQ(bytes[0], k.flags);
        float values[2];
        // The floats start at offset 1, which is not aligned for them, so they are copied and not
        // read through a pointer.
        std::memcpy(values, &bytes[1], sizeof values);
        EXPECT_FLOAT_EQ(values[0], 120.0f);
        EXPECT_FLOAT_EQ(values[1], 45.5f);
    }
}

// Nothing is called when the saved flags equal the current ones. Otherwise the actor is revived if
// the record says alive or if it is both dying and dead already, and Die(1) runs in the remaining
// cases. For example, saved 3 on an actor that is only dying gives "die1 ", while saved 1 on a
// fully dead one gives "revive ".
TEST_F(ActorDeathTest, LoadingBringsTheCharacterToTheSavedLifeOrDeath) {
    struct Case {
        uint8_t saved;
        bool dying, dead; // before the load
        const char* calls;
    } cases[] = {
        {0, false, false, ""},      {1, false, false, "die1 "},  {3, false, false, "die1 "},
        {1, true, true, "revive "}, {1, true, false, ""},        {3, true, false, "die1 "},
        {3, true, true, ""},        {2, false, false, "die1 "},  {2, true, true, "revive "},
        {2, false, true, ""},       {0, true, false, "revive "}, {0, false, true, "revive "},
    };
    for (const Case& k : cases) {
        Build(true, true);
        LifeActor source;
        source.dying = (k.saved & 1) != 0;
        source.dead = (k.saved & 2) != 0;
        source.maxHealth = 50.0f;
        source.health = 20.0f;
        const std::vector<uint8_t> bytes = SavedBy(source);
        // The flags are set directly, not through Die, so the log is still empty when Load starts.
        actor->dying = k.dying;
        actor->dead = k.dead;
        actor->motionReset = false;
        actor->pendingDeath = true;
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        EXPECT_TRUE(actor->Load(in)) << int(k.saved) << k.dying << k.dead;
        EXPECT_EQ(actor->calls, k.calls) << int(k.saved) << k.dying << k.dead;
        EXPECT_TRUE(actor->motionReset);
        EXPECT_FALSE(actor->pendingDeath);
        // Load must consume exactly what Save wrote, or whatever follows in a stream would be read
        // from the wrong place.
        EXPECT_EQ(in.Tell(), bytes.size());
        ActorStateCollection::DestroyAll();
    }
}

TEST_F(ActorDeathTest, ASavedDeathPlaysTheDeathStateAndKeepsTheSavedHealth) {
    Build(true, true);
    LifeActor source;
    source.dying = true;
    source.maxHealth = 50.0f;
    source.health = 0.0f;
    const std::vector<uint8_t> bytes = SavedBy(source);
    MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
    ASSERT_TRUE(actor->Load(in));
    EXPECT_STREQ(Current(), "Death");
    EXPECT_TRUE(actor->dying);
    // The saved maximum of 50 wins over the 80 of the definition, and dying does not disturb the
    // restored values.
    EXPECT_FLOAT_EQ(actor->maxHealth, 50.0f);
    EXPECT_FLOAT_EQ(actor->health, 0.0f);
    EXPECT_EQ(InWorld(), 0);
}

// Seven bytes end inside the second float, and the other record has a NaN as its current health.
// Both say dying and dead, which would call Die on this living actor, so the empty log shows that
// the values are checked before anything is applied. That also lets both passes share one actor.
TEST_F(ActorDeathTest, AShortOrDamagedRecordFailsAndChangesNothing) {
    Build(true, true);
    LifeActor source;
    source.dying = source.dead = true;
    source.maxHealth = 50.0f;
    source.health = 20.0f;
    const std::vector<uint8_t> whole = SavedBy(source);
    std::vector<uint8_t> notANumber = whole;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::memcpy(&notANumber[5], &nan, sizeof nan);
    for (const std::vector<uint8_t>& bytes :
         {std::vector<uint8_t>(whole.begin(), whole.begin() + 7), notANumber}) {
        actor->health = actor->maxHealth = 10.0f;
        // Cleared on each pass so that the message found below comes from this load.
        AndroidLogClearCapture();
        MemoryStream in(bytes.data(), uint32_t(bytes.size()), PooledString("save"));
        EXPECT_FALSE(actor->Load(in));
        EXPECT_EQ(actor->calls, "");
        EXPECT_FALSE(actor->dying);
        EXPECT_FLOAT_EQ(actor->health, 10.0f);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "health"));
    }
}

} // namespace
