#include "game/objects/LensFlare.h"

#include "game/objects/FogManager.h"

#include <gtest/gtest.h>

TEST(LensFlareTest, TheDayFlagStartsByDayAndReportsOnlyChanges) {
    LensFlare flare;
    EXPECT_EQ(LensFlare::GetInstance(), &flare);
    EXPECT_TRUE(flare.IsDay());
    const struct {
        int32_t daytime;
        bool changed, day;
    } steps[] = {
        {LensFlare::Day, false, true},
        {LensFlare::Night, true, false},
        {LensFlare::Night, false, false},
        {LensFlare::Day, true, true},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(flare.SetDaytime(step.daytime), step.changed);
        EXPECT_EQ(flare.IsDay(), step.day);
    }
}

TEST(FogManagerTest, NullKeepsTheActiveZoneAndDestroyingTheInstanceForgetsIt) {
    FogManager* fog = FogManager::GetInstance();
    ASSERT_NE(fog, nullptr);
    const auto* owner = reinterpret_cast<const Entity*>(fog); // any address; never read
    fog->SetActiveZoneOf(owner);
    fog->Update({1, 2, 3}, {0, -1, 0});
    EXPECT_EQ(fog->GetActiveZoneOwner(), owner);
    fog->SetActiveZoneOf(nullptr); // kept
    EXPECT_EQ(fog->GetActiveZoneOwner(), owner);
    EXPECT_EQ(fog->GetCameraForward().y, -1.0f);
    FogManager::DestroyInstance();
    EXPECT_EQ(FogManager::PeekInstance(), nullptr);
    EXPECT_EQ(FogManager::GetInstance()->GetActiveZoneOwner(), nullptr);
    FogManager::DestroyInstance();
}
