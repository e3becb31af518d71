#include "game/combat/WeaponHandler.h"

#include "game/combat/ProjectilePool.h"
#include "scene/graph/SceneNode.h"

#include <gtest/gtest.h>

TEST(WeaponHandlerTest, DetachAllModelsReleasesEveryAttachedWeapon) {
    SceneNode hand;
    SceneNode holster;
    SceneNode sword;
    SceneNode bow;
    WeaponHandler weapons;
    weapons.AttachModel(&sword, &hand);
    weapons.AttachModel(&bow, &holster);
    weapons.AttachModel(&sword, &holster); // moved, still one weapon
    weapons.AttachModel(nullptr, &hand);
    EXPECT_EQ(weapons.GetAttachedCount(), 2u);
    EXPECT_EQ(sword.GetAttachTarget(), &holster);

    weapons.DetachAllModels();
    EXPECT_EQ(weapons.GetAttachedCount(), 0u);
    EXPECT_EQ(sword.GetAttachTarget(), nullptr);
    EXPECT_EQ(bow.GetAttachTarget(), nullptr);
    weapons.DetachAllModels(); // none left
}

TEST(ProjectilePoolTest, ThePoolIsTheInstanceUntilItGoes) {
    {
        ProjectilePool pool;
        EXPECT_EQ(ProjectilePool::GetInstance(), &pool);
    }
    EXPECT_EQ(ProjectilePool::GetInstance(), nullptr);
}
