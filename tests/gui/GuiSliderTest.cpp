/*
 * Moves a slider's knob by value and by touch, and checks the knob, the value, the one-step
 * release flag, the release sound and the painted quads. A pushed touch reaches the slider only
 * once touches.Update has run and slider.Update after it, so a test must step before it checks.
 * The slider is handed neither manager, so the fixtures hold them as members declared ahead of it,
 * which also makes them outlive it.
 */
#include "gui/GuiSlider.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int32_t StepMs = 40;

// A slider 200 units wide from x 100, its knob at the left end.
class GuiSliderTest : public ::testing::Test {
protected:
    GuiSliderTest() { slider.SetGeometry(100, 100, 200, 20); }
    void Step() {
        touches.Update();
        slider.Update(StepMs, 0, 0);
    }
    TouchManager touches;
    SoundManager sounds;
    PlayedSounds played{sounds};
    GuiSlider slider;
};

TEST_F(GuiSliderTest, SetValuePlacesTheKnobOnTheTrackAndKeepsTheValue) {
    slider.SetValue(50);
    EXPECT_FLOAT_EQ(slider.GetKnobX(), 200);
    slider.SetValue(150);
    EXPECT_FLOAT_EQ(slider.GetKnobX(), 300);
    EXPECT_FLOAT_EQ(slider.value, 150);
    EXPECT_EQ(slider.GetType(), GuiElement::SpriteType);
}

TEST_F(GuiSliderTest, OnlyATouchNearTheKnobTakesIt) {
    touches.PushTouchDown(1, 125, 110);
    Step();
    EXPECT_FALSE(slider.dragging);
    EXPECT_FLOAT_EQ(slider.GetKnobX(), 100);
    touches.PushTouchUp(1, 125, 110);
    Step();
    Step();
    touches.PushTouchDown(2, 119, 110);
    Step();
    EXPECT_TRUE(slider.dragging);
    // The knob goes to the touch itself, 19 units along a track of 200: 19 / 200 x 100 = 9.5.
    EXPECT_FLOAT_EQ(slider.GetKnobX(), 119);
    EXPECT_FLOAT_EQ(slider.value, 9.5f);
}

TEST_F(GuiSliderTest, ADragToTheEndGivesAHundredAndTheReleaseSoundsOnce) {
    touches.PushTouchDown(1, 105, 110);
    Step();
    // Nearness matters only when the touch goes down: this move lands 195 units from the knob and
    // still carries it, because the drag is already held.
    touches.PushTouchMove(1, 300, 110);
    Step();
    EXPECT_FLOAT_EQ(slider.GetKnobX(), 300);
    EXPECT_FLOAT_EQ(slider.value, 100);
    EXPECT_FALSE(slider.released);
    touches.PushTouchUp(1, 300, 110);
    Step();
    EXPECT_FALSE(slider.dragging);
    EXPECT_TRUE(slider.released);
    Step();
    EXPECT_FALSE(slider.released);
    const std::vector<std::string>& labels = played.Labels();
    EXPECT_EQ(std::count(labels.begin(), labels.end(), std::string(GuiSlider::ReleaseSound)), 1);
}

// The knob and, while it is held, the drag mark painted from bank entry 1.
class GuiSliderDrawTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // One more than the mark's frame number, so that DragMarkFrame is the last frame there is.
        Install(GuiSlider::DragMarkEntry, PlainFrames(GuiSlider::DragMarkFrame + 1, 16, 8));
        LoadBank(GuiSlider::DragMarkEntry);
        slider.SetGeometry(100, 100, 200, 20);
    }
    TouchManager touches;
    SoundManager sounds;
    GuiSlider slider;
};

TEST_F(GuiSliderDrawTest, TheKnobMovesWithTheOriginAndTheDragMarkDoesNot) {
    GlesSprite* sprite = bank.GetSprite(GuiSlider::DragMarkEntry);
    bed.renderer->BeginFrame();
    slider.Draw(10, 5);
    ASSERT_EQ(sprite->GetVertexCount(), 4);
    EXPECT_FLOAT_EQ(QuadLeft(0), 110);
    EXPECT_FLOAT_EQ(QuadTop(0), 105);
    // Emptying the batch lets the next count start from nothing: 4 vertices for the knob and 4 for
    // the mark make 8.
    sprite->Flush();
    touches.PushTouchDown(1, 119, 110);
    touches.Update();
    slider.Update(StepMs, 0, 0);
    ASSERT_TRUE(slider.dragging);
    slider.Draw(10, 5);
    ASSERT_EQ(sprite->GetVertexCount(), 8);
    EXPECT_FLOAT_EQ(QuadLeft(0), 129);
    // Vertex 4 starts the second quad, the mark. It stays at 119, 100 while the knob is moved to
    // 119 + 10 = 129.
    EXPECT_FLOAT_EQ(QuadLeft(4), 119);
    EXPECT_FLOAT_EQ(QuadTop(4), 100);
    sprite->Flush();
    bed.renderer->EndFrame();
}

} // namespace
