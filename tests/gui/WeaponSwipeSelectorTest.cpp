/*
 * Tests how WeaponSwipeSelector turns touches in its zone into weapon switches, reloads and a
 * sliding strip. A fake weapon list records what the selector asks for, and a small layout built
 * in memory supplies the box whose width sets the swipe threshold. Each step applies the queued
 * touches and then updates the selector, which holds on to the touch it follows from one step to
 * the next.
 */
#include "gui/WeaponSwipeSelector.h"
#include "engine/core/MemoryStream.h"
#include "gui/GuiLevel.h"
#include "gui/TextRenderer.h"
#include "tests/support/FakeWeaponChoice.h"
#include "tools/lib/LayoutWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Definitions are told apart by address only.
const WeaponDef* Def(int32_t n) {
    // Made-up addresses 16 bytes apart, such as 0x1010 for 1; they may be compared but never
    // dereferenced.
    return reinterpret_cast<const WeaponDef*>(uintptr_t(0x1000 + n * 16));
}

using test_support::FakeSlot;
using test_support::FakeWeapons;

constexpr int16_t BoxWidthWords = 160; // 80 units: a threshold of 20
constexpr int32_t Pointer = 3;

class WeaponSwipeSelectorTest : public ::testing::Test {
protected:
    WeaponSwipeSelectorTest() {
        LayoutWriter writer;
        // The box must land at index BoxRecord, so plain sprite records fill the places before it.
        for (int32_t r = 0; r < WeaponSwipeSelector::BoxRecord; ++r)
            writer.Add(GuiLevel::SpriteRecordType, 0, 0);
        // The box, a touch zone at (100, 200), 80 x 40 units.
        writer.Add(GuiLevel::TouchZoneRecord, 200, 400);
        // Words 5 and 6 are the width and height in half units: 160 and 80 for a box of 80 x 40.
        writer.SetWord(WeaponSwipeSelector::BoxRecord, 5, BoxWidthWords);
        writer.SetWord(WeaponSwipeSelector::BoxRecord, 6, 80);
        bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("gui.level"));
        EXPECT_TRUE(layout.Parse(stream, 1));
        touches.AddKeyZone({0, 0, 400, 300}, WeaponSwipeSelector::SwipeKey);
        selector.Init(&weapons, &layout);
    }
    // Slots 0..n-1 with definitions 1..n, all owned; slot 0 held.
    void Give(int32_t n) {
        for (int32_t i = 0; i < n; ++i) weapons.slots.push_back({Def(i + 1)});
        weapons.current = Def(1);
    }
    void Step() {
        touches.Update();
        selector.Update();
    }
    // A touch that goes down at 100 and ends at 100 + dx.
    void Swipe(int32_t dx, bool cancel = false) {
        touches.PushTouchDown(Pointer, 100, 100);
        Step();
        touches.PushTouchMove(Pointer, 100 + dx, 100);
        Step();
        if (cancel)
            touches.PushTouchCancel(Pointer, 100 + dx, 100);
        else
            touches.PushTouchUp(Pointer, 100 + dx, 100);
        // This step ends the touch and the next one frees its slot, so a following swipe starts
        // afresh.
        Step();
        Step();
    }

    // The order matters for destruction: the selector goes first, then the weapons and the layout
    // it was given, and the layout's bytes last.
    std::vector<uint8_t> bytes;
    TouchManager touches;
    GuiLevel layout;
    FakeWeapons weapons;
    WeaponSwipeSelector selector;
};

TEST_F(WeaponSwipeSelectorTest, NextWeaponSkipsUnownedAndDefaultSlotsAndWraps) {
    Give(5);
    weapons.slots[1].owned = false;
    weapons.defaultWeapon = Def(4); // slot 3
    // Slot 1 is unowned and slot 3 holds the default weapon, so the steps move among 0, 2 and 4
    // and wrap at both ends.
    EXPECT_EQ(selector.NextWeapon(0, +1), 2);
    EXPECT_EQ(selector.NextWeapon(2, +1), 4);
    EXPECT_EQ(selector.NextWeapon(4, +1), 0);
    EXPECT_EQ(selector.NextWeapon(0, -1), 4);
    EXPECT_EQ(selector.NextWeapon(2, 0), 2);
    // From the default weapon with a return slot, the steps start at the return slot.
    weapons.returnSlot = 2;
    EXPECT_EQ(selector.NextWeapon(3, 0), 2);
    EXPECT_EQ(selector.NextWeapon(3, +1), 4);
}

TEST_F(WeaponSwipeSelectorTest, OneUsableWeaponOrNoneRequestsNothing) {
    Give(3);
    weapons.slots[1].owned = weapons.slots[2].owned = false;
    // With no other usable slot the search comes back to where it began, and CycleWeapon then
    // requests nothing.
    EXPECT_EQ(selector.NextWeapon(0, +1), 0);
    selector.CycleWeapon(+1);
    selector.CycleWeapon(-1);
    EXPECT_TRUE(weapons.requests.empty());

    FakeWeapons none;
    selector.Init(&none, &layout);
    selector.CycleWeapon(+1);
    EXPECT_EQ(selector.NextWeapon(0, +1), 0); // no modulo by zero
    touches.PushTouchDown(Pointer, 100, 100);
    Step();
    EXPECT_FALSE(selector.IsFollowingTouch());
    selector.Draw();
}

TEST_F(WeaponSwipeSelectorTest, CyclingFromTheDefaultWeaponStartsAtTheRememberedOne) {
    Give(4);
    weapons.defaultWeapon = Def(4);
    weapons.current = Def(4);
    weapons.returnSlot = 1;
    // Counted from return slot 1, forward gives 2 and back gives 0. The fake only records the
    // requests, so the second call starts from the same slot as the first.
    selector.CycleWeapon(+1);
    selector.CycleWeapon(-1);
    EXPECT_EQ(weapons.requests, (std::vector<int32_t>{2, 0}));
}

TEST_F(WeaponSwipeSelectorTest, ReleasesSwitchBeyondTheThresholdAndReloadOtherwise) {
    Give(3);
    selector.Update();
    ASSERT_EQ(selector.GetSwipeThreshold(), 20);
    ASSERT_EQ(selector.GetStripWidth(), 80);
    struct Case {
        int32_t dx;
        std::vector<int32_t> requests;
        int32_t reloads;
    };
    // The threshold itself is not yet a swipe: 20 reloads, 21 switches. A drag to the right asks
    // for the next slot, 1, and one to the left for the previous, which wraps from 0 to 2.
    const Case cases[] = {{21, {1}, 0}, {-21, {2}, 0}, {20, {}, 1}, {-20, {}, 1}, {0, {}, 1}};
    for (const Case& c : cases) {
        weapons.requests.clear();
        weapons.reloads = weapons.sounds = 0;
        Swipe(c.dx);
        EXPECT_EQ(weapons.requests, c.requests) << c.dx;
        EXPECT_EQ(weapons.reloads, c.reloads) << c.dx;
        EXPECT_EQ(weapons.sounds, 1) << c.dx; // tap or swipe
        EXPECT_FALSE(selector.IsFollowingTouch());
    }
}

TEST_F(WeaponSwipeSelectorTest, TheStripFollowsTheDragAndJumpsByItsWidthOnASwitch) {
    Give(3);
    touches.PushTouchDown(Pointer, 100, 100);
    Step();
    ASSERT_TRUE(selector.IsFollowingTouch());
    touches.PushTouchMove(Pointer, 140, 100);
    Step();
    EXPECT_FLOAT_EQ(selector.GetTargetOffset(), 40);
    // The offset eases before the touch is handled, so the target set in the last step takes
    // effect only now: 40 / 4 = 10.
    Step();
    EXPECT_FLOAT_EQ(selector.GetOffset(), 10); // a quarter of the way
    touches.PushTouchUp(Pointer, 140, 100);
    Step();
    // The easing adds (40 - 10) / 4 = 7.5, then the switch takes off the strip width: 17.5 - 80 =
    // -62.5.
    EXPECT_FLOAT_EQ(selector.GetOffset(), 10 + 7.5f - 80);
    // Each step leaves three quarters of the gap, so 60 of them shrink 62.5 to far below 0.01.
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_NEAR(selector.GetOffset(), 0, 0.01);
}

TEST_F(WeaponSwipeSelectorTest, ACancelledTouchEndsTheSwipeWithoutEffect) {
    Give(3);
    // A drag of 50 is well past the threshold, so an up in place of the cancel would have
    // switched.
    Swipe(50, true);
    EXPECT_FALSE(selector.IsFollowingTouch());
    EXPECT_TRUE(weapons.requests.empty());
    EXPECT_EQ(weapons.reloads, 0);
    EXPECT_EQ(weapons.sounds, 0);
    EXPECT_FLOAT_EQ(selector.GetTargetOffset(), 0);
    // A later touch in the same slot is a swipe of its own.
    Swipe(0);
    EXPECT_EQ(weapons.reloads, 1);
}

TEST_F(WeaponSwipeSelectorTest, AFollowedTouchGoesWithItsTouchManager) {
    Give(3);
    touches.PushTouchDown(Pointer, 100, 100);
    Step();
    ASSERT_TRUE(selector.IsFollowingTouch());
    {
        // Constructing it makes it the instance, so the followed slot belongs to a manager no
        // longer in use. The selector must let go of it, without the sound that a release makes.
        TouchManager replacement; // the instance now, while the old one still lives
        selector.Update();
        EXPECT_FALSE(selector.IsFollowingTouch());
    }
    EXPECT_EQ(weapons.sounds, 0);
}

TEST_F(WeaponSwipeSelectorTest, ATouchFinishesAPendingSwitchAtOnce) {
    Give(3);
    // The target of a pending switch already counts as the current index, though slot 0 is still
    // held.
    weapons.pending = 2;
    EXPECT_EQ(selector.CurrentIndex(), 2);
    touches.PushTouchDown(Pointer, 100, 100);
    Step();
    EXPECT_EQ(weapons.selected, (std::vector<int32_t>{2}));
}

TEST_F(WeaponSwipeSelectorTest, TheRoundsTextIsLowWhenAllFitInAClip) {
    TextRenderer renderer;
    Give(2);
    struct Case {
        int32_t type, clip, reserve, clipSize;
        const char* text;
        int32_t colour;
    };
    // Clip and reserve are added and compared with the clip size: 5 + 10 = 15 fits and gets colour
    // 4, while 5 + 11 = 16 does not and gets 0. Types 0, 5 and 9 draw no text at all.
    const Case cases[] = {{1, 5, 10, 15, "5/10", 4},
                          {1, 5, 11, 15, "5/11", 0},
                          {0, 5, 10, 15, nullptr, 0},
                          {5, 1, 1, 1, nullptr, 0},
                          {9, 1, 1, 1, nullptr, 0}};
    for (const Case& c : cases) {
        weapons.slots[0] = {Def(1), true, 7, c.type, c.clip, c.reserve, c.clipSize};
        renderer.ClearDrawnTexts();
        selector.Draw();
        const auto& drawn = renderer.GetDrawnTexts();
        if (!c.text) {
            EXPECT_TRUE(drawn.empty()) << c.type;
            continue;
        }
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn[0].text, c.text);
        EXPECT_EQ(drawn[0].colour, c.colour);
        EXPECT_EQ(drawn[0].x, 100 + 60);
        EXPECT_EQ(drawn[0].y, 200 + 40);
        EXPECT_EQ(drawn[0].anchor, 0x21);
        EXPECT_EQ(drawn[0].font, 4);
        EXPECT_EQ(renderer.GetFont(4)->GetColor(), Font::NoColour); // restored
    }
    // The icon record shows the held weapon's frame.
    EXPECT_EQ(layout.GetWord(WeaponSwipeSelector::IconRecord, GuiLevel::FrameWord), 7);
}

} // namespace
