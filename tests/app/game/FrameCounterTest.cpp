// The debug settings' frame counter: while its switch is on the gameplay view prints the frame
// rate, measured over windows of about 0.3 s, as a debug label at the top; off, it prints
// nothing of the kind.
#include "gui/TextRenderer.h"
#include "tests/app/game/DemoGameTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

class FrameCounterTest : public DemoGameTest {
protected:
    void TearDown() override {
        GS_GamePlay::showFrameCounter = false;
        DemoGameTest::TearDown();
    }
    // The counter's texts of the last frame.
    static std::vector<TextRenderer::DrawnText> CounterTexts() {
        std::vector<TextRenderer::DrawnText> found;
        for (const auto& text : TextRenderer::GetInstance()->GetDrawnTexts())
            if (text.text.size() > 4 && text.text.compare(text.text.size() - 4, 4, " fps") == 0)
                found.push_back(text);
        return found;
    }
    std::vector<TextRenderer::DrawnText> CountedFrame() {
        TextRenderer::GetInstance()->ClearDrawnTexts();
        Frame();
        return CounterTexts();
    }
};

} // namespace

TEST_F(FrameCounterTest, TheSwitchPrintsTheFrameRateOverTheGameplayView) {
    ASSERT_GT(RunToPlay(), 0);
    ASSERT_NE(TextRenderer::GetInstance(), nullptr);
    EXPECT_TRUE(CountedFrame().empty());

    GS_GamePlay::showFrameCounter = true;
    // Until a window has passed the readout shows its starting figure, as a debug label: the
    // text space is half the virtual screen's.
    std::vector<TextRenderer::DrawnText> counter = CountedFrame();
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0].text, "100 fps");
    EXPECT_EQ(counter[0].x, FrameRateDisplay::ReadoutX / 2);
    EXPECT_EQ(counter[0].y, FrameRateDisplay::ReadoutY / 2);
    // Eight steps of 40 ms make the first window: 25 frames a second.
    for (int step = 1; step < 8; ++step) {
        counter = CountedFrame();
        ASSERT_EQ(counter.size(), 1u) << step;
        EXPECT_EQ(counter[0].text, "100 fps") << step;
    }
    counter = CountedFrame();
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0].text, "25 fps");

    GS_GamePlay::showFrameCounter = false;
    EXPECT_TRUE(CountedFrame().empty());
}

TEST_F(FrameCounterTest, TheReadoutStaysDuringACinematic) {
    ASSERT_GT(RunToPlay(), 0);
    auto* play = dynamic_cast<GS_GamePlay*>(GameStateStack::GetCurrent());
    ASSERT_NE(play, nullptr);
    GS_GamePlay::showFrameCounter = true;
    play->cinematic = true;
    const std::vector<TextRenderer::DrawnText> counter = CountedFrame();
    play->cinematic = false;
    ASSERT_EQ(counter.size(), 1u);
    EXPECT_EQ(counter[0].text, "100 fps");
}
