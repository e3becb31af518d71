// The demo's first level in play, drawn by the engine's renderer on Mesa: the follow camera
// stands behind the player, the decos' models show in the frame and their animations move them
// from one frame to the next.
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"

#include "engine/core/System.h"
#include "render/driver/GLES2Renderer.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "world/Deco.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr int Width = 960;
constexpr int Height = 640;

class GameDecoDrawTest : public DemoGameTest {
protected:
    // The frame as RGBA bytes, bottom row first.
    static std::vector<uint8_t> ReadFrame() {
        std::vector<uint8_t> pixels(size_t(Width) * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }
    static int Drawn(const std::vector<uint8_t>& frame) {
        int count = 0;
        for (size_t i = 3; i < frame.size(); i += 4) count += frame[i] != 0 ? 1 : 0;
        return count;
    }
    static int Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
        int count = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            count += std::equal(a.begin() + long(i), a.begin() + long(i) + 4, b.begin() + long(i))
                         ? 0
                         : 1;
        return count;
    }

    // The game on the GL bed, through the continue state into play; false when play never came.
    bool StartDrawnPlay() { return RunToPlay(true) > 0; }

    GlTestBed gl{Width, Height};
};

TEST_F(GameDecoDrawTest, PlayDrawsTheDecosAndTheirAnimationsMoveThem) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_TRUE(StartDrawnPlay());
    Frame();
    const std::vector<uint8_t> first = ReadFrame();
    // The windmill, the weir and the two stable hands cover a few thousand pixels.
    EXPECT_GT(Drawn(first), 2000);
    for (int i = 0; i < 10; ++i) Frame();
    const std::vector<uint8_t> later = ReadFrame();
    EXPECT_GT(Changed(first, later), 200);
}

// The gameplay state's focus entity draws outlined: its model is marked while the world draws,
// and the renderer's outline colour is the focus colour's red, green and blue.
TEST_F(GameDecoDrawTest, TheFocusEntityDrawsOutlinedInTheFocusColour) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_TRUE(StartDrawnPlay());
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    auto* renderer = dynamic_cast<GLES2Renderer*>(System::GetInstance()->GetRenderer());
    // A shown deco with a model: the first of the level's.
    Deco* shown = nullptr;
    for (Entity* e : World::GetInstance()->entities) {
        auto* deco = dynamic_cast<Deco*>(e);
        if (!shown && deco && deco->GetModel() && !deco->IsHidden() && deco->IsAvailable())
            shown = deco;
    }
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(shown, nullptr);

    gameplay->SetFocus(shown, 0x4cff3366u);
    Frame();
    EXPECT_EQ(shown->GetModel()->highlight, 1);
    EXPECT_FLOAT_EQ(renderer->rimLightColor.x, 1.0f);
    EXPECT_FLOAT_EQ(renderer->rimLightColor.y, 0.2f);
    EXPECT_FLOAT_EQ(renderer->rimLightColor.z, 0.4f);

    gameplay->SetFocus(nullptr, 0x4cffffffu);
    Frame();
    EXPECT_EQ(shown->GetModel()->highlight, 0);
}

} // namespace

// Each logic step of play advances the renderer's shader clock by its length, also while the
// store takes the rest of the step.
TEST_F(GameDecoDrawTest, EveryStepOfPlayAdvancesTheShaderClock) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_TRUE(StartDrawnPlay());
    Renderer* renderer = System::GetInstance()->GetRenderer();
    const float start = renderer->time;
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_NEAR(renderer->time - start, 5 * Game::NominalStepMs * 0.001f, 1e-4f);
    auto* gameplay = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(gameplay, nullptr);
    gameplay->SetStoreOpen(true);
    for (int i = 0; i < 25; ++i) Frame();
    EXPECT_NEAR(renderer->time - start, 30 * Game::NominalStepMs * 0.001f, 1e-4f);
    EXPECT_FLOAT_EQ(renderer->fracTime, renderer->time - std::floor(renderer->time));
}
