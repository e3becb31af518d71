// The demo's first level in play, drawn by the engine's renderer on Mesa: the follow camera
// stands behind the player, the decos' models show in the frame and their animations move them
// from one frame to the next.
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"

#include <GLES2/gl2.h>

#include <algorithm>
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

    GlTestBed gl{Width, Height};
};

TEST_F(GameDecoDrawTest, PlayDrawsTheDecosAndTheirAnimationsMoveThem) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    game = &bed.Start(true);
    GameStateStack::ChangeState(new GS_Continue());
    int frames = 0;
    while (frames < MaxFrames && !dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent())) {
        Frame();
        ++frames;
    }
    ASSERT_LT(frames, MaxFrames);
    Frame();
    const std::vector<uint8_t> first = ReadFrame();
    // The windmill, the weir and the two stable hands cover a few thousand pixels.
    EXPECT_GT(Drawn(first), 2000);
    for (int i = 0; i < 10; ++i) Frame();
    const std::vector<uint8_t> later = ReadFrame();
    EXPECT_GT(Changed(first, later), 200);
}

} // namespace
