/*
 * Checks a render item where no renderer exists: it starts without id, material or transform,
 * registering resets its id, and the factory returns null.
 */
#include "render/driver/RenderItem.h"

#include "engine/core/System.h"

#include <gtest/gtest.h>

TEST(RenderItem, StartsUnregisteredAndNoDriverRegistersIt) {
    RenderItem item;
    EXPECT_EQ(item.id, NoRenderItemId);
    EXPECT_EQ(item.GetMaterial(), nullptr);
    EXPECT_EQ(item.GetTransform(), nullptr);
    EXPECT_FALSE(item.HasOwnLight());
    EXPECT_EQ(item.distanceOffset, 0.0f);
    // An id other than the unregistered one, so that the reset shows.
    item.id = 4;
    item.Register();
    EXPECT_EQ(item.id, NoRenderItemId);
}

TEST(RenderItem, TheFactoryGivesNothingWithoutARenderer) {
    ASSERT_EQ(System::GetInstance(), nullptr);
    EXPECT_EQ(RenderCreateItem(), nullptr);
}
