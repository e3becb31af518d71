/*
 * Drives TouchManager through its two halves: the Push calls only queue events, and Update applies
 * them to the slots, which the tests then read back. A slot takes at most one state change per
 * update, so the number of updates is part of what is checked. The key zone tests add an
 * InputState, updated after the touches, to see the keys that claimed touches press and release.
 */
#include "gui/TouchManager.h"
#include "gui/InputState.h"

#include <gtest/gtest.h>

namespace {

using Slot = TouchManager::Slot;

TEST(TouchManagerTest, OneStateChangePerSlotPerUpdate) {
    TouchManager touches;
    EXPECT_EQ(TouchManager::GetInstance(), &touches);
    touches.PushTouchDown(7, 10, 20);
    touches.PushTouchMove(7, 11, 21);
    touches.PushTouchMove(7, 13, 23);
    touches.PushTouchDown(8, 100, 200);
    touches.PushTouchUp(7, 14, 24);
    touches.Update();
    // Pointer 7 went down; its moves and up wait, pointer 8's down does not.
    const Slot& first = touches.GetSlot(0);
    EXPECT_EQ(first.state, TouchManager::Down);
    EXPECT_TRUE(first.changed);
    EXPECT_EQ(first.downX, 10);
    EXPECT_EQ(first.curY, 20);
    EXPECT_EQ(touches.GetSlot(1).state, TouchManager::Down);
    EXPECT_EQ(touches.GetSlot(1).pointer, 8);
    // Five events were pushed and two downs applied, which leaves three.
    EXPECT_EQ(touches.GetQueuedCount(), 3u);
    touches.Update();
    // The first move changes the state; the second waits. The down point stays.
    EXPECT_EQ(first.state, TouchManager::Move);
    EXPECT_EQ(first.curX, 11);
    EXPECT_EQ(first.downX, 10);
    EXPECT_FALSE(touches.GetSlot(1).changed);
    touches.Update();
    // A move of a moving touch is no change, so the up follows it in the same update.
    EXPECT_EQ(first.state, TouchManager::Up);
    EXPECT_EQ(first.curX, 14);
    // An ended touch still counts until its slot is freed: slot 0 is Up and slot 1 is held.
    EXPECT_EQ(touches.CountTouches(), 2);
    touches.Update();
    // An ended slot is freed by the update after the one that ended it.
    EXPECT_EQ(first.state, TouchManager::Free);
    EXPECT_EQ(first.pointer, TouchManager::NoPointer);
    EXPECT_EQ(touches.CountTouches(), 1);
}

TEST(TouchManagerTest, FindersTestTheRightPoint) {
    TouchManager touches;
    touches.PushTouchDown(1, 10, 10);
    touches.PushTouchDown(2, 100, 100);
    touches.Update();
    // Only queued: until the next update slot 0 still stands as Down at (10, 10), which the three
    // searches below rely on.
    touches.PushTouchMove(1, 200, 200);
    const TouchRect nearOrigin{0, 0, 50, 50};
    EXPECT_EQ(touches.FindTouchInRect(nearOrigin, TouchManager::Down), &touches.GetSlot(0));
    // The point lies exactly on the rectangle's edge and still counts as inside.
    EXPECT_EQ(touches.FindTouchInRect({10, 10, 10, 10}, TouchManager::Down), &touches.GetSlot(0));
    // The last argument is the pointer to pass over; pointer 1 is the only touch in the rectangle,
    // so nothing is left.
    EXPECT_EQ(touches.FindTouchInRectExcept(nearOrigin, TouchManager::AnyState, 1), nullptr);
    touches.Update();
    // Moving touches are tested at their current point, the circle at the down point.
    EXPECT_EQ(touches.FindTouchInRect(nearOrigin, TouchManager::Move), nullptr);
    EXPECT_EQ(touches.FindTouchInRect({190, 190, 210, 210}, TouchManager::Move),
              &touches.GetSlot(0));
    // Pointer 1 is now at (200, 200), but its down point (10, 10) is 3 and 4 away from (13, 14).
    // That is a distance of 5, which a radius of 5 includes and 4.9 does not.
    EXPECT_EQ(touches.FindTouchInCircle(13, 14, 5, TouchManager::Move), &touches.GetSlot(0));
    EXPECT_EQ(touches.FindTouchInCircle(13, 14, 4.9f, TouchManager::AnyState), nullptr);
    EXPECT_EQ(touches.FindTouchInRect({0, 0, 480, 320}, TouchManager::Up), nullptr);
}

TEST(TouchManagerTest, TheEleventhPointerIsDropped) {
    TouchManager touches;
    // Events of a pointer that holds no slot must leave the queue at once; if they waited for a
    // slot, the queued count below would not be 0.
    touches.PushTouchMove(30, 1, 1); // never went down
    touches.PushTouchUp(30, 1, 1);
    // Pointers 0 to 9 fill the ten slots; the down of pointer 10 finds none free and is discarded,
    // not kept for later.
    for (int p = 0; p < 11; ++p) touches.PushTouchDown(p, p, p);
    touches.Update();
    EXPECT_EQ(touches.CountTouches(), 10);
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
    touches.PushTouchMove(10, 5, 5);
    touches.PushTouchUp(10, 5, 5);
    touches.Update();
    EXPECT_EQ(touches.FindOrAllocSlot(10, false), nullptr);
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
}

TEST(TouchManagerTest, ClearAndResetFreeTheSlots) {
    TouchManager touches;
    touches.PushTouchDown(1, 5, 5);
    touches.Update();
    touches.PushTouchUp(1, 5, 5);
    touches.ClearTouches();
    EXPECT_EQ(touches.CountTouches(), 0);
    EXPECT_EQ(touches.GetQueuedCount(), 1u); // the queue stays
    touches.Update();                        // the up of a forgotten pointer is dropped
    EXPECT_EQ(touches.CountTouches(), 0);
    touches.PushTouchDown(2, 0, 0);
    // Unlike ClearTouches, this empties the queue too, so the down just pushed never reaches a
    // slot.
    touches.Reset();
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
    EXPECT_FALSE(touches.GetSlot(0).changed);
}

TEST(TouchManagerTest, TheQueueKeepsTheNewest256Events) {
    TouchManager touches;
    for (int i = 0; i < 300; ++i) touches.PushTouchMove(1, i, i);
    EXPECT_EQ(touches.GetQueuedCount(), TouchManager::MaxQueuedEvents);
}

// Pairs the manager with the InputState that receives the zone keys. A key change shows only after
// touches.Update and then input.Update, in that order.
class TouchKeyZoneTest : public ::testing::Test {
protected:
    InputState input;
    TouchManager touches;
};

TEST_F(TouchKeyZoneTest, ZoneKeysGoDownAndUpInDifferentUpdates) {
    touches.AddKeyZone({0, 0, 100, 100}, 8);
    touches.PushTouchDown(1, 50, 50);
    // Down and up are queued together, yet a quick tap must still show as pressed for one step.
    touches.PushTouchUp(1, 50, 50);
    touches.Update();
    input.Update();
    EXPECT_TRUE(input.WasPressed(8));
    EXPECT_EQ(touches.GetSlot(0).claim, 8);
    touches.Update();
    input.Update();
    EXPECT_FALSE(input.IsKeyDown(8));
    EXPECT_TRUE(input.WasReleased(8));
}

TEST_F(TouchKeyZoneTest, AClaimIsKeptWhileMovingAndSlidingInClaimsNothing) {
    touches.AddKeyZone({0, 0, 100, 100}, 8);
    touches.PushTouchDown(1, 50, 50);
    touches.PushTouchDown(2, 300, 50); // outside every zone
    touches.Update();
    touches.PushTouchMove(1, 400, 300);
    // Pointer 2 now lies inside the zone, but a claim is taken only at the down, so slot 1 stays
    // without one.
    touches.PushTouchMove(2, 50, 50);
    touches.Update();
    input.Update();
    EXPECT_TRUE(input.IsKeyDown(8));
    EXPECT_EQ(touches.FindClaimedTouch(8, TouchManager::Move, 0), &touches.GetSlot(0));
    EXPECT_EQ(touches.FindClaimedTouch(8, TouchManager::Move, 1), nullptr);
    EXPECT_EQ(touches.GetSlot(1).claim, TouchManager::NoClaim);
    // A cancel releases the claimed key just as an up does.
    touches.PushTouchCancel(1, 400, 300);
    touches.Update();
    input.Update();
    EXPECT_TRUE(input.WasReleased(8));
}

TEST_F(TouchKeyZoneTest, TheFirstEnabledZoneWins) {
    touches.AddKeyZone({0, 0, 100, 100}, 3);
    touches.AddKeyZone({0, 0, 200, 200}, 4);
    touches.AddKeyZone({0, 0, 200, 200}, 5);
    touches.PushTouchDown(1, 50, 50);
    touches.Update();
    EXPECT_EQ(touches.GetSlot(0).claim, 3);
    // With the zone of key 4 disabled and (150, 150) outside that of key 3, the next zone in
    // order, key 5, gets the claim.
    touches.FindKeyZoneByKey(4)->enabled = false;
    touches.PushTouchDown(2, 150, 150);
    touches.Update();
    EXPECT_EQ(touches.GetSlot(1).claim, 5);
}

TEST_F(TouchKeyZoneTest, ZonesAreFoundWithinATolerance) {
    const TouchRect rect{10, 20, 30, 40};
    touches.AddKeyZone(rect, 6);
    touches.AddKeyZone({0, 0, 1, 1}, 7);
    // A bound may be off by 0.00004 but not by 0.0001, and the key must match as well.
    EXPECT_NE(touches.FindKeyZone({10.00004f, 20, 30, 40}, 6), nullptr);
    EXPECT_EQ(touches.FindKeyZone({10, 20, 30.0001f, 40}, 6), nullptr);
    EXPECT_EQ(touches.FindKeyZone(rect, 7), nullptr);
    EXPECT_EQ(touches.FindKeyZone(rect, -1), nullptr);
    touches.RemoveKeyZone({10, 20, 30.0001f, 40}, 6);
    EXPECT_EQ(touches.GetKeyZoneCount(), 2u);
    touches.RemoveKeyZone(rect, 6);
    EXPECT_EQ(touches.GetKeyZoneCount(), 1u);
    EXPECT_EQ(touches.FindKeyZoneByKey(7)->key, 7);
    EXPECT_EQ(touches.FindKeyZoneByKey(6), nullptr);
}

} // namespace
