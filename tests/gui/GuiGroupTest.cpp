/*
 * Drives a run-time group of buttons with simulated touches and checks its layout, folding,
 * selection, finger scrolling and drawing. A test calls Make, adds buttons, then pushes touches
 * and steps; the touch manager hands them on, and the results are read back from the group, the
 * menu events and the recorded sounds. The drawing fixture reuses the same helpers over a sprite
 * bank and measures the vertices that a draw leaves queued.
 */
#include "gui/GuiGroup.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceManager.h"
#include "gui/TouchManager.h"
#include "sound/SoundManager.h"
#include "tests/gui/SpriteBankBed.h"
#include "tests/support/PlayedSounds.h"

#include <gtest/gtest.h>

namespace {

constexpr int32_t StepMs = 40;

// A run-time group over (0, 0) - (200, 300) and buttons of a given height.
template <class Base>
class GroupFixture : public Base {
protected:
    // The 300-unit height is taller than the content of most tests. Those that need scrolling call
    // SetRect again afterwards with a height of 100.
    void Make(bool collapsible, int32_t buttonMode) {
        group.Setup(collapsible, GuiGroup::Column, buttonMode);
        group.SetRect(0, 0, 200, 300);
    }
    GuiButton* Add(float height) {
        auto* button = new GuiButton();
        button->Setup(GuiButton::NoIcon, GuiButton::NoIcon, GuiButton::NoIcon, 0, 0, nullptr, 3, -1,
                      0, false);
        button->SetGeometry(0, 0, 100, height);
        // The height is given both to the geometry and to midH so that the two agree whatever the
        // button was set up with.
        button->midH = height;
        group.AddChild(button);
        return button;
    }
    void Step() {
        // Touches are processed before the group, so a touch pushed just before Step is seen by
        // the group in that same step.
        touches.Update();
        group.Update(StepMs, 0, 0);
    }
    // One step runs with the finger down and two after it lifts. Down and up need separate steps
    // so that the group sees a press before the release.
    void Tap(float x, float y) {
        touches.PushTouchDown(1, x, y);
        Step();
        touches.PushTouchUp(1, x, y);
        Step();
        Step();
    }
    TouchManager touches;
    InterfaceManager menus;
    SoundManager sounds;
    // Takes a reference to sounds, so it must stay declared after it. The group comes last and is
    // therefore destroyed first, while the managers still exist.
    PlayedSounds played{sounds};
    GuiGroup group;
};

using GuiGroupTest = GroupFixture<::testing::Test>;

TEST_F(GuiGroupTest, AnOpenSectionAddsTheGapAfterItsHeader) {
    Make(true, GuiButton::PushButton);
    Add(20);
    Add(30);
    Add(40);
    // A zero time step lays the children out without letting time pass.
    group.Update(0, 0, 0);
    EXPECT_FLOAT_EQ(group.GetHeight(), 20); // collapsed: the header alone
    Tap(10, 10);
    EXPECT_FALSE(group.IsCollapsed());
    // 20 + 8 + 30 + 40: the gap of 8 comes once, after the header, and not between the other
    // children.
    EXPECT_FLOAT_EQ(group.GetHeight(), 98);
    ASSERT_EQ(played.Labels().size(), 1u);
    EXPECT_EQ(played.Labels()[0], GuiGroup::OpenSound);
    Tap(10, 10);
    EXPECT_TRUE(group.IsCollapsed());
    EXPECT_EQ(played.Labels().size(), 1u); // closing is silent
}

TEST_F(GuiGroupTest, ACollapsedSectionPressesOnlyItsHeader) {
    Make(true, GuiButton::PushButton);
    Add(20);
    GuiButton* second = Add(30);
    group.Update(0, 0, 0);
    // Puts the hidden child at y 50 with a height of 30, so the touch at y 60 falls within 50 to
    // 80. It must stay idle because the section is collapsed, not because the finger missed.
    second->SetPosition(0, 50, true, false);
    touches.PushTouchDown(1, 10, 60);
    Step();
    EXPECT_EQ(second->GetState(), GuiButton::Idle);
}

TEST_F(GuiGroupTest, ASelectableGroupKeepsOneSelection) {
    Make(false, GuiButton::Selectable);
    GuiButton* first = Add(20);
    GuiButton* second = Add(20);
    group.Update(0, 0, 0); // first at 0, second at 28
    Tap(10, 10);
    ASSERT_EQ(group.GetSelection().size(), 1u);
    EXPECT_EQ(group.GetSelection()[0], first);
    // y 35 lies in the second button, which covers 28 to 48. Selecting it replaces the first one,
    // which goes back to idle.
    Tap(10, 35);
    ASSERT_EQ(group.GetSelection().size(), 1u);
    EXPECT_EQ(group.GetSelection()[0], second);
    EXPECT_EQ(first->GetState(), GuiButton::Idle);
    // A selectable button shows its result through the selection and sends no menu event.
    EXPECT_EQ(menus.GetEventCount(), 0);
}

TEST_F(GuiGroupTest, AButtonOutsideTheRectIsNotPressed) {
    Make(false, GuiButton::PushButton);
    Add(20);
    // The content moves to y 400 while the rect still ends at 300. The button then covers 400 to
    // 420, so the touch at 410 meets the button but not the rect.
    group.SetPosition(0, 400, false, false);
    group.Update(0, 0, 0);
    touches.PushTouchDown(1, 10, 410);
    Step();
    EXPECT_EQ(menus.GetEventCount(), 0);
}

TEST_F(GuiGroupTest, FingerScrollingStaysWithinTheContent) {
    Make(true, GuiButton::PushButton);
    group.SetRect(0, 0, 200, 100);
    Add(20);
    for (int i = 0; i < 4; ++i) Add(40);
    Tap(10, 10);
    // 20 + 8 + 4 x 40, which leaves 88 units beyond the 100-unit rect.
    ASSERT_FLOAT_EQ(group.GetHeight(), 188);
    touches.PushTouchDown(1, 100, 50);
    Step();
    touches.PushTouchMove(1, 100, 80); // down at the top: nothing
    Step();
    EXPECT_FLOAT_EQ(group.GetScroll(), 0);
    touches.PushTouchMove(1, 100, 10);
    Step();
    // Measured from the last finger position, 10 - 80, and not from the touch-down at 50. The
    // ignored downward move still moved the reference point.
    EXPECT_FLOAT_EQ(group.GetScroll(), -70);
    group.SetInactive(); // as its scroll panel does: the lifted finger clicks nothing
    touches.PushTouchUp(1, 100, 10);
    Step();
    Step();
    touches.PushTouchDown(2, 100, 95);
    Step();
    // The 35 units of this drag would give -70 - 35 = -105 without the limit.
    touches.PushTouchMove(2, 100, 60); // beyond the content: held at 100 - 188
    Step();
    EXPECT_FLOAT_EQ(group.GetScroll(), -88);
}

TEST_F(GuiGroupTest, ClearingDropsOnlyRuntimeChildren) {
    Make(false, GuiButton::PushButton);
    Add(20);
    group.ClearRuntimeChildren();
    group.Update(0, 0, 0);
    EXPECT_FLOAT_EQ(group.GetHeight(), 0);
    // Add gives its buttons the value 0, so a child left behind would be found here.
    EXPECT_EQ(group.FindByValue(0), nullptr);
}

// Drawing over a bank whose entry 2 holds the buttons' faces and entry 5 the scroll thumb.
class GuiGroupDrawTest : public GroupFixture<SpriteBankBed> {
protected:
    static constexpr int32_t FacesEntry = 2;
    static constexpr int32_t ThumbHeight = 20;
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        const SpriteDescription faces = ButtonFaces();
        // One frame more than the thumb's index, so that the last frame is the thumb itself; only
        // that one gets a rect.
        SpriteDescription thumb = PlainFrames(GuiGroup::ThumbFrame + 1, 12, ThumbHeight);
        thumb.withRects = true;
        for (SpriteDescription::Frame& frame : thumb.frames) frame.rectCount = 0;
        thumb.frames.back().rectCount = 1;
        thumb.rects.push_back({0, 0, 12, ThumbHeight});
        Install(FacesEntry, faces);
        Install(GuiGroup::ThumbEntry, thumb);
        // The bank is loaded after both entries are installed, and the frame begins after that.
        // TearDown ends the frame before the base class cleans up.
        LoadBank(GuiGroup::ThumbEntry);
        bed.renderer->BeginFrame();
    }
    void TearDown() override {
        bed.renderer->EndFrame();
        GroupFixture<SpriteBankBed>::TearDown();
    }
    // Draws the group: the face quads it queued.
    int32_t DrawnFaces() {
        GlesSprite* sprite = bank.GetSprite(FacesEntry);
        // Empties the queue first so that the count covers this draw alone; the flush after it
        // does the same for the next caller. A quad has four vertices.
        sprite->Flush();
        group.Draw(0, 0);
        const int32_t count = sprite->GetVertexCount() / 4;
        sprite->Flush();
        return count;
    }
    // Draws the group: the top of its scroll thumb, or -1 without one.
    float ThumbTop() {
        GlesSprite* thumb = bank.GetSprite(GuiGroup::ThumbEntry);
        thumb->Flush();
        group.Draw(0, 0);
        // The position has to be read before the flush, while the quad is still queued.
        const float top = thumb->GetVertexCount() == 4 ? QuadTop(0) : -1.0f;
        thumb->Flush();
        return top;
    }
};

TEST_F(GuiGroupDrawTest, ACollapsedSectionDrawsOnlyItsHeader) {
    Make(true, GuiButton::PushButton);
    for (int i = 0; i < 3; ++i) Add(20);
    group.Update(0, 0, 0);
    const int32_t header = DrawnFaces();
    ASSERT_GT(header, 0);
    EXPECT_LT(ThumbTop(), 0);
    Tap(10, 10);
    ASSERT_FALSE(group.IsCollapsed());
    // A button's face may take several quads, so the open section is compared with a multiple of
    // the header's count.
    EXPECT_EQ(DrawnFaces(), 3 * header);
    EXPECT_LT(ThumbTop(), 0); // the content is shorter than the 300-unit box
    group.SetVisible(false);
    EXPECT_EQ(DrawnFaces(), 0);
}

TEST_F(GuiGroupDrawTest, TheThumbRunsDownTheBoxAsTheContentScrolls) {
    Make(true, GuiButton::PushButton);
    group.SetRect(0, 0, 200, 100);
    const GuiButton* header = Add(20);
    for (int i = 0; i < 4; ++i) Add(40);
    Tap(10, 10);
    ASSERT_FALSE(group.IsCollapsed());
    const float top = ThumbTop();
    ASSERT_GE(top, 0);
    touches.PushTouchDown(1, 100, 95);
    Step();
    touches.PushTouchMove(1, 100, 35);
    Step();
    const float scroll = group.GetScroll();
    ASSERT_FLOAT_EQ(scroll, -60);
    // The thumb travels the box below the header, less its own height.
    const float headerHeight = header->GetHeight();
    const float content = group.GetHeight() - headerHeight;
    const float box = 100 - headerHeight;
    // With the numbers here: content 168, box 80, so 60 of 88 units are scrolled. The thumb is
    // drawn at half its 20-pixel height, which leaves 70 units to run, and it moves about 47.7.
    const float travel = -scroll / (content - box) * (box - ThumbHeight / 2);
    EXPECT_NEAR(ThumbTop() - top, travel, 1.0f);
}

} // namespace
