// The camera, cinematic, fade and world-visual functions as scripts call them: what reaches the
// gameplay state with missing and mistyped arguments, the look-at blends, the sway presets,
// camera objects, and the player turned to look.
#include "game/characters/PlayerController.h"
#include "game/level/GameScriptFunctions.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/LuaManager.h"
#include "game/script/ScriptGameplay.h"
#include "gui/GuiLevel.h"
#include "tests/world/LevelFixture.h"
#include "world/Deco.h"
#include "world/TypeIndexMap.h"
#include "world/World.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each gameplay call as a line of text.
class RecordingGameplay : public ScriptGameplay {
public:
    explicit RecordingGameplay(std::vector<std::string>& calls) : calls(calls) {}

    void SetCinematic(bool on, bool skippable, bool noFastForward) override {
        Add("SetCinematic " + Bits({on, skippable, noFastForward}));
    }
    void StartFade(int32_t kind, int32_t durationMs, float strength) override {
        Add("StartFade " + std::to_string(kind) + " " + std::to_string(durationMs) + " " +
            Number(strength));
    }
    bool IsFadeFinished() const override { return fadeFinished; }
    void SetPSCutoff(bool on) override { Add("SetPSCutoff " + Bits({on})); }
    void SetDofEnabled(bool on) override { Add("SetDofEnabled " + Bits({on})); }
    void DofFocusOnEntity(Entity* entity, float strength) override {
        Add("DofFocusOnEntity " + std::to_string(entity->GetId()) + " " + Number(strength));
    }
    void DofFocusOnDistance(float distance, float strength) override {
        Add("DofFocusOnDistance " + Number(distance) + " " + Number(strength));
    }
    void SetScreenEffectParameter(const std::string& name, const std::string& value) override {
        Add("SetScreenEffectParameter " + name + " " + value);
    }

    bool fadeFinished = false;

private:
    void Add(const std::string& call) { calls.push_back(call); }
    // One digit is written for each flag in the order given, so "SetCinematic 100" means on, with
    // the other two flags false.
    static std::string Bits(std::initializer_list<bool> flags) {
        std::string text;
        for (bool flag : flags) text += flag ? '1' : '0';
        return text;
    }
    static std::string Number(float value) {
        char text[32];
        // %g drops trailing zeros, so 1.0f is written as "1" and 0.25f as "0.25", the form the
        // expected lines use.
        snprintf(text, sizeof(text), "%g", double(value));
        return text;
    }

    std::vector<std::string>& calls;
};

// A rider: a character whose place for others is its mount's.
class Rider : public Deco {
public:
    int GetTypeIndex() const override {
        return TypeIndexMap::Instance().IndexOf(PooledString("npc"));
    }
    // Far from the transform the test gives the rider, (50, 60, 0) against (1, 2, 0), so a result
    // shows which of the two places a function read.
    const Vec3& GetEffectivePosition() const override { return mount; }
    Vec3 mount{50.0f, 60.0f, 0.0f};
};

class ScriptCameraFunctionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterScriptFunctions(host);
        auto recording = std::make_unique<RecordingGameplay>(calls);
        // The recorder is moved away on the next line, so the plain pointer is taken first; it is
        // borrowed and good until TearDown installs null.
        gameplay = recording.get();
        ScriptGameplay::Install(std::move(recording));
        // The look and shake functions act on the camera manager's state, so a first camera goes
        // in before a script runs. It also gives the one controller that the SetCamera test starts
        // from.
        cameras.SetCamera(&firstCamera, 0, 1.0f, -1, false);
    }
    void TearDown() override {
        // The installed gameplay is shared beyond this fixture, and the recorder writes into the
        // fixture's vector, so it has to go before the fixture's members do.
        ScriptGameplay::Install(nullptr);
        // The HUD switch also outlasts a test, and the last test here leaves it off.
        SetHudEnabled(true);
    }

    template <class T = Entity>
    T* Add(int32_t id, const Vec3& position = {}) {
        T* entity = level.AddNew<T>(id);
        entity->SetTransform(position, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        return entity;
    }

    bool Run(const std::string& text) { return host.RunChunk(text, "test"); }
    // The calls a script made.
    std::vector<std::string> CallsOf(const std::string& text) {
        calls.clear();
        EXPECT_TRUE(Run(text)) << text;
        return calls;
    }

    BasicLevelFixture<World> level;
    LuaManager host;
    std::vector<std::string> calls;
    RecordingGameplay* gameplay = nullptr;
    CameraManager cameras{nullptr};
    CameraSettings firstCamera;
};

} // namespace

TEST_F(ScriptCameraFunctionsTest, GameplayCallsTakeTheirDefaults) {
    Add(300);
    using Calls = std::vector<std::string>;
    // The third script argument of SetCinematic is a fade-in request and does not reach the
    // gameplay call as a flag: with (true, false, true) the third digit stays 0 and a StartFade
    // follows. Times lose their fraction, 250.7 becoming 250, and a strength, time or distance of
    // the wrong type takes the same default as a missing one. An empty list means the script ran
    // without reaching the gameplay.
    const struct {
        const char* script;
        Calls calls;
    } cases[] = {
        {"_FadeIn()", {"StartFade 1 1500 1"}},
        {"_FadeIn(0)", {"StartFade 1 0 1"}},
        {"_FadeOut('500')", {"StartFade 2 1500 1"}}, // a text is no time
        {"_FadeOut(250.7)", {"StartFade 2 250 1"}},
        {"SetCinematic(true, false, true)", {"SetCinematic 100", "StartFade 1 1500 1"}},
        {"SetCinematic(true, false)", {"SetCinematic 100"}},
        {"SetCinematic(false, true, 1)", {"SetCinematic 010"}}, // only a boolean fades in
        {"SetCinematic()", {"SetCinematic 000"}},
        {"EnablePSCutoff() DisablePSCutoff()", {"SetPSCutoff 1", "SetPSCutoff 0"}},
        {"EnableDof() DisableDof()", {"SetDofEnabled 1", "SetDofEnabled 0"}},
        {"DofFocusOnEntity(300)", {"DofFocusOnEntity 300 1"}},
        {"DofFocusOnEntity(300, 0.25)", {"DofFocusOnEntity 300 0.25"}},
        {"DofFocusOnEntity(300, 'x')", {"DofFocusOnEntity 300 1"}},
        {"DofFocusOnEntity(301, 2) DofFocusOnEntity()", {}}, // nothing to follow
        {"DofFocusOnDistance()", {"DofFocusOnDistance 1 1"}},
        {"DofFocusOnDistance(12.5, {})", {"DofFocusOnDistance 12.5 1"}},
        {"DofFocusOnDistance('far', 3)", {"DofFocusOnDistance 1 3"}},
        {"EnableCCMap('ccMap', 'dusk')", {"SetScreenEffectParameter ccMap dusk"}},
        {"EnableCCMap('ccMap') EnableCCMap(nil, 'dusk')", {}},
        {"EnableAstralView() DisableAstralView()", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(CallsOf(c.script), c.calls) << c.script;

    // a and b are Lua globals, so they last from one chunk to the next. Comparing with false also
    // catches a function that returns nothing, since nil is not equal to false.
    ASSERT_TRUE(Run("a = IsFadeFinished()"));
    gameplay->fadeFinished = true;
    ASSERT_TRUE(Run("b = IsFadeFinished()"));
    EXPECT_TRUE(Run("assert(a == false and b == true)"));
}

TEST_F(ScriptCameraFunctionsTest, LookAtsBlendByTheirTime) {
    Add<Deco>(400, {10.0f, 20.0f, 3.0f});
    Add<Rider>(401, {1.0f, 2.0f, 0.0f});
    Add<Entity>(402);
    CameraController& active = *cameras.GetActiveController();
    // CameraLookAt turns its time into a factor of 100 / ms: 50 gives 2, 200 gives 0.5, and a zero
    // or negative time gives 1. LookAt takes the factor itself, 1 when it is missing or negative,
    // leaves the countdown at 0 and locks the look.
    const struct {
        const char* script;
        Vec3 point;
        int32_t countdownMs;
        float factor;
        bool locked;
    } cases[] = {
        {"CameraLookAt(400, 0)", {10.0f, 20.0f, 3.0f}, 0, 1.0f, false},
        {"CameraLookAt(400, 50)", {10.0f, 20.0f, 3.0f}, 50, 2.0f, false},
        {"CameraLookAt(400, -20)", {10.0f, 20.0f, 3.0f}, -20, 1.0f, false},
        {"CameraLookAt(401, 200)", {50.0f, 60.0f, 0.0f}, 200, 0.5f, false}, // the mount's place
        {"CameraLookAt(402, 100)", {}, 100, 1.0f, false},
        {"LookAt(400, 0.25)", {10.0f, 20.0f, 3.0f}, 0, 0.25f, true},
        {"LookAt(401)", {1.0f, 2.0f, 0.0f}, 0, 1.0f, true}, // its own place
        {"LookAt(400, -3)", {10.0f, 20.0f, 3.0f}, 0, 1.0f, true},
    };
    for (const auto& c : cases) {
        // Each look starts from the same view, so that a blend makes progress and is kept.
        active.lookLocked = false;
        active.lookCountdownMs = 0;
        active.SetRotation(Quat{});
        // No target stands at (-1, -1, -1), so a call that fails to write the point cannot pass,
        // not even for entity 402 at the origin.
        active.lookPoint = {-1.0f, -1.0f, -1.0f};
        ASSERT_TRUE(Run(c.script)) << c.script;
        EXPECT_EQ(active.lookPoint.x, c.point.x) << c.script;
        EXPECT_EQ(active.lookPoint.y, c.point.y) << c.script;
        EXPECT_EQ(active.lookPoint.z, c.point.z) << c.script;
        EXPECT_EQ(active.lookCountdownMs, c.countdownMs) << c.script;
        EXPECT_FLOAT_EQ(active.lookFactor, c.factor) << c.script;
        EXPECT_EQ(active.lookLocked, c.locked) << c.script;
        EXPECT_FALSE(active.lookRestore) << c.script;
    }
    // Nothing to look at leaves the look alone.
    active.lookCountdownMs = 7;
    // A look that went through would set the countdown to 50 or 0, so the 7 shows that these calls
    // were dropped.
    ASSERT_TRUE(Run("CameraLookAt(999, 50) LookAt('nobody', 2) CameraLookAt()"));
    EXPECT_EQ(active.lookCountdownMs, 7);
}

TEST_F(ScriptCameraFunctionsTest, LookAtTurnsThePlayerOnlyWhenAsked) {
    Entity* player = Add<Deco>(1, {0.0f, 0.0f, 0.0f});
    level.scene.SetPlayer(player);
    Add<Deco>(400, {0.0f, 10.0f, 5.0f});
    // Neither a missing third argument, nor the number 1, nor false turns the player; the boolean
    // true is needed.
    for (const char* script : {"LookAt(400, 1)", "LookAt(400, 1, 1)", "LookAt(400, 1, false)"}) {
        ASSERT_TRUE(Run(script));
        const Quat& rotation = *player->GetRotation();
        EXPECT_EQ(rotation.w, 1.0f) << script;
    }
    ASSERT_TRUE(Run("LookAt(400, 1, true)"));
    // Turned in the ground plane only: the height of the look point does not tilt the player.
    Quat expected;
    // The target at (0, 10, 5) loses its height and leaves (0, 10, 0), a unit direction of (0, 1,
    // 0), with z as up.
    QuaternionLookRotation(expected, Vec3{0.0f, 1.0f, 0.0f}, Vec3{0.0f, 0.0f, 1.0f});
    const Quat& turned = *player->GetRotation();
    // A quaternion and its negative are the same rotation, so the absolute dot product is compared
    // with 1 rather than the four parts one by one.
    EXPECT_NEAR(std::fabs(turned.x * expected.x + turned.y * expected.y + turned.z * expected.z +
                          turned.w * expected.w),
                1.0f, 1e-5f);
    EXPECT_EQ(player->GetPosition()->x, 0.0f);
}

TEST_F(ScriptCameraFunctionsTest, ShakeCameraPicksItsPresetByName) {
    // Case in the name does not matter, and a missing time is 0. The rows run on one manager, so
    // they also show that a new shake replaces the running one: 300 after 700 leaves 300, not
    // 1000.
    const struct {
        const char* script;
        float amplitudeX, amplitudeY;
        int32_t durationMs;
    } cases[] = {
        {"ShakeCamera('fullbig', 700)", 1.0f, 1.0f, 700},
        {"ShakeCamera('FULLSMALL', 300)", 0.5f, 0.5f, 300},
        {"ShakeCamera('VerticalBig', 10)", 0.0f, 1.0f, 10},
        {"ShakeCamera('verticalsmall')", 0.0f, 0.5f, 0},
        {"ShakeCamera('Earthquake', 200)", 0.0f, 0.5f, 200}, // unknown names shake as preset 0
        {"ShakeCamera(3, 200)", 0.0f, 0.5f, 200},
        {"ShakeCamera(nil, 100)", 0.0f, 0.5f, 100},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(Run(c.script)) << c.script;
        EXPECT_EQ(cameras.swayAmplitudeX, c.amplitudeX) << c.script;
        EXPECT_EQ(cameras.swayAmplitudeY, c.amplitudeY) << c.script;
        EXPECT_EQ(cameras.swayRemainingMs, c.durationMs) << c.script;
    }
}

TEST_F(ScriptCameraFunctionsTest, SetCameraTakesCameraObjectsOnly) {
    auto* camera = Add<Camera>(500);
    Add<Deco>(501);
    ASSERT_TRUE(Run("SetCamera(501, 300) SetCamera(999, 300) SetCamera()"));
    EXPECT_EQ(cameras.GetActiveCamera(), &firstCamera);
    EXPECT_EQ(cameras.GetControllerCount(), 1u);
    ASSERT_TRUE(Run("SetCamera(500, 300)"));
    // Addresses are compared here: the manager works on the entity's own settings and not on a
    // copy, so the Camera has to stay alive while it is active.
    EXPECT_EQ(cameras.GetActiveCamera(), &camera->settings);
    EXPECT_EQ(cameras.GetControllerCount(), 2u) << "a blend keeps the previous camera under it";
}

TEST_F(ScriptCameraFunctionsTest, InputAndHudSwitches) {
    PlayerController controller;
    // A number is judged by its value: 0 switches off, although Lua itself counts 0 as true, and 1
    // switches on.
    ASSERT_TRUE(Run("SetInputEnabled(false) SetGUIVisible(0)"));
    EXPECT_FALSE(controller.footInputEnabled);
    EXPECT_FALSE(IsHudEnabled());
    ASSERT_TRUE(Run("SetInputEnabled(1) SetGUIVisible(true)"));
    EXPECT_TRUE(controller.footInputEnabled);
    EXPECT_TRUE(IsHudEnabled());
    // A missing argument counts as false. Both switches are on at this point, so the change to off
    // is visible.
    ASSERT_TRUE(Run("SetInputEnabled() SetGUIVisible()"));
    EXPECT_FALSE(controller.footInputEnabled);
    EXPECT_FALSE(IsHudEnabled());
}
