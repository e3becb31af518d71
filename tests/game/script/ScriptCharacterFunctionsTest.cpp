// The object functions as they act on characters and followers: the player's swim speed, the
// forced state switch, a move that grounds the character and restarts its moved action while
// the player's reference position follows, and particle systems and sound emitters that follow
// a node of a model until the node goes.
#include "game/characters/Player.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/ParticleSystem.h"
#include "game/objects/Trigger.h"
#include "game/script/LuaManager.h"
#include "scene/graph/SceneNode.h"
#include "sound/SoundEmitter.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/world/LevelFixture.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

void ExpectAt(const Vec3& actual, const Vec3& expected, const char* what) {
    EXPECT_EQ(actual.x, expected.x) << what;
    EXPECT_EQ(actual.y, expected.y) << what;
    EXPECT_EQ(actual.z, expected.z) << what;
}

// The flags a state request found raised, and a player whose animation the test owns.
struct SeenFlags {
    bool forced;
    bool restart;
    bool operator==(const SeenFlags&) const = default;
};

class RecordingPlayer : public Player {
public:
    int32_t SetState(int32_t index, bool force) override {
        seen.push_back({forceStateChange, restartSameState});
        return Actor::SetState(index, force);
    }
    AnimationPlayer* GetAnimationPlayer() override { return &animation; }
    void PlayStateAnimation(const PooledString&, bool, int32_t, bool) override {
        animation.Restart(1000);
    }

    AnimationPlayer animation;
    std::vector<SeenFlags> seen;
};

class ScriptCharacterFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        level.scene.strings.reserve(64);
        // The player counts as a character by its type's index, whatever the map held before.
        registeredPlayerType = Player::typeIndex;
        Player::typeIndex = TypeIndexMap::Instance().IndexOf(PooledString("player"));
        W writer;
        writer.machines.push_back(W::Machine{
            "character",
            {},
            {State("idle", {{"StateLabel", 1}}), State("act", {{"navigationActionList", 12}})}});
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
        ASSERT_TRUE(registry.LoadStream(stream));
        player = Make<RecordingPlayer>(7001, "Hero");
        level.scene.SetPlayer(player);
        player->InitStateMachine(registry.GetMachine(0));
        RegisterScriptFunctions(host);
    }
    void TearDown() override {
        ActorStateCollection::DestroyAll();
        Player::typeIndex = registeredPlayerType;
    }

    template <class T>
    T* Make(int32_t id, const char* name) {
        return level.ReadNamed<T>(id, name);
    }
    int32_t Index(const char* name) const {
        return registry.GetMachine(0)->FindState(PooledString(name));
    }
    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }

    BasicLevelFixture<World> level;
    StateDataRegistry registry;
    std::vector<uint8_t> bytes;
    LuaManager host;
    RecordingPlayer* player = nullptr;
    int32_t registeredPlayerType = 0;
};

} // namespace

TEST_F(ScriptCharacterFunctionsTest, OnlyTheSwimSpeedIsAGlobalParameter) {
    struct Case {
        const char* call;
        float speed;
    } cases[] = {
        {"SetGlobalParam('SwimSpeed', 2.5)", 2.5f}, {"SetGlobalParam('sWiMsPeEd', 3)", 3.0f},
        {"SetGlobalParam('SwimSpeedX', 9)", 3.0f},  {"SetGlobalParam('Speed', 4)", 3.0f},
        {"SetGlobalParam(nil, 4)", 3.0f},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Run(c.call)) << c.call;
        EXPECT_FLOAT_EQ(player->swimSpeed, c.speed) << c.call;
    }
}

TEST_F(ScriptCharacterFunctionsTest, AScriptsStateSwitchLeavesAStateThatRefusesInterruption) {
    ASSERT_EQ(player->SetState(Index("act"), true), 1);
    ASSERT_EQ(player->SetStateByLabel(PooledString("idle")), 0); // refused without the flag
    player->seen.clear();
    ASSERT_TRUE(Run("SetState('Hero', 'anything.idle')"));
    EXPECT_EQ(player->stateIndex, Index("idle"));
    EXPECT_EQ(player->seen, (std::vector<SeenFlags>{{true, false}}));
    EXPECT_FALSE(player->forceStateChange); // lowered again
}

TEST_F(ScriptCharacterFunctionsTest, AMovedCharacterRestartsItsActionAndThePlayerIsFollowed) {
    Entity* box = Make<Entity>(7002, "box");
    ASSERT_TRUE(Run("Move('box', 4, 5, 6)"));
    ASSERT_EQ(player->SetStateByLabel(PooledString("idle")), 1);
    player->motionReset = false;
    player->seen.clear();
    Player::globalPosition = {-1.0f, -1.0f, -1.0f};
    Trigger::ReferencePoint = {-1.0f, -1.0f, -1.0f};

    // No ground below without a collision world: the character stands at the point itself.
    ASSERT_TRUE(Run("Move('Hero', 1, 2, 3)"));
    ExpectAt(*player->GetPosition(), {1.0f, 2.0f, 3.0f}, "position");
    ExpectAt(player->committedMotion.position, {1.0f, 2.0f, 3.0f}, "committed motion");
    EXPECT_TRUE(player->motionReset);
    // The moved action restarts the idle state the character already plays.
    EXPECT_EQ(player->seen, (std::vector<SeenFlags>{{false, true}}));
    EXPECT_FALSE(player->restartSameState);
    ExpectAt(Player::globalPosition, {1.0f, 2.0f, 3.0f}, "reference after the move");
    // A move to a position is a step the crossing triggers see.
    ExpectAt(Trigger::ReferencePoint, {-1.0f, -1.0f, -1.0f}, "crossing start after the move");

    // A call that moves nothing still refreshes the reference position.
    player->SetTransform({7.0f, 8.0f, 9.0f}, Entity::IdentityRotation, player->GetScale());
    ASSERT_TRUE(Run("Move('box', 1, 2)"));
    ExpectAt(*box->GetPosition(), {4.0f, 5.0f, 6.0f}, "box");
    ExpectAt(Player::globalPosition, {7.0f, 8.0f, 9.0f}, "reference after no move");
    ExpectAt(Trigger::ReferencePoint, {7.0f, 8.0f, 9.0f}, "crossing start after no move");

    // Turning a character resets its motion too.
    player->motionReset = false;
    ASSERT_TRUE(Run("Rotate('Hero', 90)"));
    EXPECT_TRUE(player->motionReset);
}
