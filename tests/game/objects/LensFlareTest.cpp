#include "game/objects/LensFlare.h"

#include "game/objects/FogManager.h"

#include <gtest/gtest.h>

TEST(LensFlareTest, TheDayFlagStartsByDayAndSwitchesOnlyOnAChange) {
    LensFlare flare;
    EXPECT_EQ(LensFlare::GetInstance(), &flare);
    EXPECT_TRUE(flare.IsDay());
    const struct {
        bool day;
        uint32_t switches;
    } steps[] = {{true, 0}, {false, 1}, {false, 1}, {true, 2}};
    for (const auto& step : steps) {
        flare.SetDaytime(step.day);
        EXPECT_EQ(flare.IsDay(), step.day);
        EXPECT_EQ(flare.GetSwitchCount(), step.switches);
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
