// The debug settings' frame counter: while its switch is on the gameplay view prints the frame
// rate; off, it prints nothing of the kind.
#include "gui/TextRenderer.h"
#include "tests/app/game/DemoGameTest.h"

#include <algorithm>
#include <string>

namespace {

class FrameCounterTest : public DemoGameTest {
protected:
    void TearDown() override {
        GS_GamePlay::showFrameCounter = false;
        DemoGameTest::TearDown();
    }
    static int32_t CounterTexts() {
        const auto& drawn = TextRenderer::GetInstance()->GetDrawnTexts();
        return int32_t(std::count_if(drawn.begin(), drawn.end(), [](const auto& text) {
            return text.text.size() > 4 && text.text.compare(text.text.size() - 4, 4, " fps") == 0;
        }));
    }
};

} // namespace

TEST_F(FrameCounterTest, TheSwitchPrintsTheFrameRateOverTheGameplayView) {
    ASSERT_GT(RunToPlay(), 0);
    ASSERT_NE(TextRenderer::GetInstance(), nullptr);
    Frame();
    EXPECT_EQ(CounterTexts(), 0);
    GS_GamePlay::showFrameCounter = true;
    TextRenderer::GetInstance()->ClearDrawnTexts();
    Frame();
    EXPECT_GE(CounterTexts(), 1);
    const auto& drawn = TextRenderer::GetInstance()->GetDrawnTexts();
    const auto counter = std::find_if(drawn.begin(), drawn.end(), [](const auto& text) {
        return text.text == std::to_string(Game::GetInstance()->GetFrameRate()) + " fps";
    });
    EXPECT_NE(counter, drawn.end());
    GS_GamePlay::showFrameCounter = false;
    TextRenderer::GetInstance()->ClearDrawnTexts();
    Frame();
    EXPECT_EQ(CounterTexts(), 0);
}
