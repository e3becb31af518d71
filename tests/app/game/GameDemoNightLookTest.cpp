// The town's air and light in the drawn frames of the built first level, driven by Game frames
// and drawn by the engine's renderer on Mesa: by day the street's haze pales the dusk-blue sky
// box far behind the street; the switch to night (as a rest at a camp makes it) darkens the
// frame under the deep blue night fog, the night ambient map and its tone correction.
#include "tests/app/game/DemoDrawnTest.h"

#include "engine/core/System.h"
#include "game/objects/LensFlare.h"
#include "render/driver/GLES2Renderer.h"

#include <array>
#include <vector>

namespace {

// The sky box's own colour (data/models/sky.json).
constexpr std::array<double, 3> SkyBlue{36, 44, 92};
// A mean channel this much above the sky box's own counts as hazed.
constexpr double Hazed = 12.0;
// The night frame's brightness is at most this share of the day frame's.
constexpr double NightShare = 0.7;
// Frames for the start's fade-in to end, and for the switch to show.
constexpr int SettleFrames = 60;

using Colour = std::array<double, 3>;

class GameDemoNightLookTest : public DemoDrawnTest {
protected:
    // The mean colour of the rows from..to (counted from the frame's top) in the middle third of
    // the frame's width, away from the HUD's corners.
    static Colour Mean(const std::vector<uint8_t>& frame, int fromTop, int toTop) {
        Colour sum{};
        double count = 0;
        for (int y = Height - toTop; y < Height - fromTop; ++y)
            for (int x = Width / 3; x < 2 * Width / 3; ++x) {
                const size_t i = (size_t(y) * Width + size_t(x)) * 4;
                for (size_t c = 0; c < 3; ++c) sum[c] += frame[i + c];
                ++count;
            }
        for (double& channel : sum) channel /= count;
        return sum;
    }
    static double Brightness(const Colour& c) { return 0.299 * c[0] + 0.587 * c[1] + 0.114 * c[2]; }
    std::vector<uint8_t> FrameAfter(int frames) {
        for (int i = 0; i < frames; ++i) Frame();
        return ReadFrame();
    }
};

TEST_F(GameDemoNightLookTest, TheDayShowsTheStreetsHazeAndTheNightIsDarkAndBlue) {
    ASSERT_TRUE(gl.IsValid()) << gl.Error();
    ASSERT_TRUE(StartDrawnPlay());
    const auto* renderer = dynamic_cast<const GLES2Renderer*>(System::GetInstance()->GetRenderer());
    ASSERT_NE(renderer, nullptr);
    const std::vector<uint8_t> day = FrameAfter(SettleFrames);
    EXPECT_TRUE(renderer->IsFogEnabled()) << "the World's step hands the level's fog over";
    const Colour daySky = Mean(day, 0, Height / 6);
    for (size_t c = 0; c < 3; ++c)
        EXPECT_GT(daySky[c], SkyBlue[c] + Hazed)
            << "the haze's warm grey over the sky, channel " << c;

    LensFlare::GetInstance()->SetDaytime(false);
    const std::vector<uint8_t> night = FrameAfter(SettleFrames);
    EXPECT_FLOAT_EQ(renderer->fogEnd, 90.0f) << "the street's night fog";
    const Colour nightSky = Mean(night, 0, Height / 6);
    EXPECT_GT(nightSky[2], nightSky[0] + Hazed) << "a deep blue night sky";
    const Colour dayStreet = Mean(day, Height / 2, Height);
    const Colour nightStreet = Mean(night, Height / 2, Height);
    EXPECT_LT(Brightness(nightStreet), NightShare * Brightness(dayStreet));
}

} // namespace
