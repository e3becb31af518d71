// A positional sound that a script plays on a level object follows the object while the World's
// steps update it: its emitter stands where the object stands, not where the sound began.
#include "audio/SonraDriverFactory.h"
#include "audio/SonraEngine.h"
#include "game/script/LuaManager.h"
#include "sound/SoundManager.h"
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/CaptureDriver.h"
#include "world/WorldObject.h"

#include <string>

namespace {

SonraDriver* MakeCapture() {
    return new CaptureDriver();
}

// The game's sound engine on a capture driver, so that the demo's sounds get live emitters.
class GameAttachedSoundTest : public DemoGameTest {
protected:
    void SetUp() override {
        SetSonraDriverFactory(MakeCapture);
        DemoGameTest::SetUp();
    }
    void TearDown() override {
        DemoGameTest::TearDown();
        SetSonraDriverFactory(nullptr);
    }
};

TEST_F(GameAttachedSoundTest, AScriptsPositionalSoundFollowsItsObjectThroughTheWorldsSteps) {
    ASSERT_GT(RunToPlay(), 0);
    auto* windmill = dynamic_cast<WorldObject*>(Named("Windmill"));
    ASSERT_NE(windmill, nullptr);
    ASSERT_TRUE(windmill->IsEnabled());
    LuaManager* host = World::GetInstance()->GetLuaHost();
    ASSERT_NE(host, nullptr);
    const std::string call =
        "attached = Play3DSoundLabel(" + std::to_string(windmill->GetId()) + ", 'amb_mill')";
    ASSERT_TRUE(host->RunChunk(call.c_str(), "test"));
    ASSERT_EQ(windmill->GetAttachedSounds().size(), 1u);
    const int32_t id = windmill->GetAttachedSounds()[0].soundId;
    SoundManager* sounds = SoundManager::GetInstance();
    ASSERT_NE(sounds->GetEmitter(id), SoundManager::NullEmitter);

    const Vec3 moved{12.0f, -7.0f, 3.0f};
    windmill->SetTransform(moved, *windmill->GetRotation(), windmill->GetScale());
    Frame();
    ASSERT_EQ(windmill->GetAttachedSounds().size(), 1u) << "the sound still plays";
    float x = 0.0f, y = 0.0f, z = 0.0f;
    sounds->GetEngine().Get3DEmitterPosition(sounds->GetEmitter(id), &x, &y, &z);
    EXPECT_FLOAT_EQ(x, moved.x);
    EXPECT_FLOAT_EQ(y, moved.y);
    EXPECT_FLOAT_EQ(z, moved.z);
    int32_t relative = -1;
    sounds->GetEngine().Get3DEmitterParameteri(sounds->GetEmitter(id), 0, &relative);
    EXPECT_EQ(relative, 0) << "placed in the world, not beside the listener";
}

} // namespace
