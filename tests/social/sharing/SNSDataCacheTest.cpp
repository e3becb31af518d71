/*
 * Takes one cache through a miss, an empty value, an overwrite, a removal and a clear, in that
 * order.
 */
#include "social/sharing/SNSDataCache.h"

#include <gtest/gtest.h>

TEST(SNSDataCache, KeysHoldTheirLastValue) {
    game::sns::SNSDataCache cache;
    std::string value = "unchanged";
    EXPECT_FALSE(cache.GetData(0, value));
    EXPECT_EQ(value, "unchanged");
    // An empty string counts as stored data, so HasData and GetData must both report a hit.
    cache.SetData(0, "");
    EXPECT_TRUE(cache.HasData(0));
    EXPECT_TRUE(cache.GetData(0, value));
    EXPECT_EQ(value, "");
    cache.SetData(0, "first");
    cache.SetData(0, "second");
    cache.GetData(0, value);
    EXPECT_EQ(value, "second");
    cache.RemoveData(0);
    cache.RemoveData(5);
    EXPECT_FALSE(cache.HasData(0));
    cache.SetData(1, "x");
    cache.Clear();
    EXPECT_FALSE(cache.HasData(1));
}
