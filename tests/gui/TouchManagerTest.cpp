#include "gui/TouchManager.h"

#include <gtest/gtest.h>

namespace {

TEST(TouchManagerTest, EventsReachTheSlotsOneChangePerSlotPerStep) {
    TouchManager touches;
    EXPECT_EQ(TouchManager::GetInstance(), &touches);
    touches.PushTouchDown(7, 10, 20);
    touches.PushTouchMove(7, 11, 21);
    touches.PushTouchDown(8, 100, 200);
    touches.PushTouchUp(7, 12, 22);
    touches.Update();
    // Pointer 7 went down; its move waits, and with it everything queued after it.
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Down);
    EXPECT_EQ(touches.GetSlot(0).x, 10);
    EXPECT_EQ(touches.GetSlot(1).state, TouchManager::Free);
    EXPECT_EQ(touches.GetQueuedCount(), 3u);
    touches.Update();
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Move);
    EXPECT_EQ(touches.GetSlot(1).state, TouchManager::Down);
    EXPECT_EQ(touches.GetSlot(1).pointer, 8);
    touches.Update();
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Up);
    EXPECT_EQ(touches.FindTouchInRect({0, 0, 50, 50}, TouchManager::Up), 0);
    EXPECT_EQ(touches.FindTouchInRect({0, 0, 50, 50}, TouchManager::Down), -1);
    EXPECT_EQ(touches.FindTouchInRect({90, 190, 110, 210}, -1), 1);
    touches.Update();
    // A released slot is free again one step later.
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Free);
    EXPECT_EQ(touches.GetSlot(1).state, TouchManager::Down);
}

TEST(TouchManagerTest, UnknownPointersFullSlotsAndReset) {
    TouchManager touches;
    touches.PushTouchMove(3, 1, 1); // never went down
    touches.PushTouchUp(3, 1, 1);
    for (int p = 0; p < 11; ++p) touches.PushTouchDown(p, p, p);
    touches.Update();
    int used = 0;
    for (int i = 0; i < TouchManager::SlotCount; ++i)
        used += touches.GetSlot(i).state != TouchManager::Free;
    EXPECT_EQ(used, 10);
    EXPECT_EQ(touches.GetQueuedCount(), 0u); // the eleventh found no slot
    touches.PushTouchDown(20, 0, 0);
    touches.Reset();
    EXPECT_EQ(touches.GetQueuedCount(), 0u);
    EXPECT_EQ(touches.GetSlot(0).state, TouchManager::Free);
}

} // namespace
