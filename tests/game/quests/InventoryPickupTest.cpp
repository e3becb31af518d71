// Items lying in the world as pooled models: dropping loot around a point, the fixed table of
// slots, and collecting an autopick item by walking over it.
#include "game/quests/Inventory.h"

#include "engine/core/FileSystem.h"
#include "fx/effects/ModelInstancePool.h"
#include "game/quests/ItemDef.h"
#include "game/quests/ItemLoot.h"
#include "scene/animation/AnimationCache.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelInstance.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// The player stand-in: an object that stands where the test puts it.
class Walker : public Entity {
public:
    // EnsureTransform makes the call valid on a walker that has no transform yet, so a test may
    // place the player before anything else has touched it.
    void MoveTo(const Vec3& position) { EnsureTransform().position = position; }
};

// One item type, the lamp, is registered and set to be collected on contact. The walker is the
// world's player, so UpdatePickups measures from wherever a test last moved it.
class InventoryPickupTest : public ModelTest {
protected:
    void SetUp() override {
        files = CountingFileSource::Install();
        // The bytes have to be under this name before the first spawn, because both the lamp and
        // the items that tests add refer to their model as lamp.zor.
        files->Add("lamp.zor", WriteModel(PlainModel()));
        lamp.itemType = ItemDef::TypeWeapon;
        lamp.autopick = true;
        lamp.modelName = PooledString("lamp.zor");
        inventory.RegisterItem(&lamp);
        walker.MoveTo(Vec3{});
        world.SetPlayer(&walker);
    }
    void TearDown() override {
        // Order matters here: pickups hold models taken from the pool, so they are cleared while
        // the pool still exists, and the file source goes last.
        world.SetPlayer(nullptr);
        inventory.ClearPickups();
        ModelInstancePool::DestroyInstance();
        AnimationCache::Destroy();
        ModelTest::TearDown();
        FileSystem::DestroyInstance();
    }
    ItemLoot* Loot(ItemDef* item, float chance) {
        // Each entry has its own heap allocation, so pointers handed out earlier stay valid when
        // the vector grows.
        auto& entry = loot.emplace_back(std::make_unique<ItemLoot>());
        entry->item = item;
        entry->chance = chance;
        return entry.get();
    }
    Vec3 PickupPosition(int32_t slot) {
        // The slot must hold a pickup. An empty slot has a null model, which this would
        // dereference.
        return inventory.GetPickup(slot).model->GetNode(0)->GetPosition();
    }

    std::shared_ptr<CountingFileSource> files;
    RenderScene scene;
    World world;
    Walker walker;
    ItemDef lamp;
    Inventory inventory;
    std::vector<std::unique_ptr<ItemLoot>> loot;
};

TEST_F(InventoryPickupTest, APickUpIsCollectedWithinItsRadiusAndHalfAUnit) {
    // With a sphere radius of 1 the reach is 1 + 0.5 = 1.5. At 1.6 the item stays and at exactly
    // 1.5 it is taken, so the limit itself counts as inside.
    for (float distance : {1.6f, 1.5f}) {
        inventory.SpawnPickup(&lamp, Vec3{10.0f, 0.0f, 2.0f});
        ASSERT_NE(inventory.GetPickup(0).model, nullptr);
        inventory.GetPickup(0).model->sphereRadius = 1.0f;
        walker.MoveTo(Vec3{10.0f + distance, 0.0f, 2.0f});
        inventory.UpdatePickups(40);
        // 1.55 lies between the two distances, which keeps the expectation clear of comparing
        // floats for equality.
        const bool collected = distance < 1.55f;
        EXPECT_EQ(inventory.GetPickup(0).model == nullptr, collected) << distance;
        EXPECT_EQ(inventory.GetItemCount(&lamp), collected ? 1 : 0) << distance;
        // Frees slot 0 for the next pass, which looks for its own pickup there, and hands the
        // model back for the pool count below.
        if (!collected) inventory.ClearPickups();
    }
    EXPECT_EQ(ModelInstancePool::GetInstance()->GetTakenCount(), 0u) << "the model went back";

    // An item that is not autopick stays however close the player is.
    lamp.autopick = false;
    // Spawned exactly on the player, so distance cannot be the reason that it stays.
    inventory.SpawnPickup(&lamp, *walker.GetPosition());
    inventory.UpdatePickups(40);
    EXPECT_EQ(inventory.GetPickupCount(), 1);
}

TEST_F(InventoryPickupTest, APickUpOfWhichNothingFitsStaysOnTheGround) {
    ItemDef bottle;
    bottle.itemType = ItemDef::TypePlain;
    bottle.stackSize = 1;
    bottle.autopick = true;
    bottle.modelName = PooledString("lamp.zor");
    inventory.RegisterItem(&bottle);
    inventory.SetCapacity(Inventory::StartCapacity);
    // With a stack size of 1 each bottle takes a slot of its own, so this loop leaves no room at
    // all.
    for (int i = 0; i < Inventory::StartCapacity; ++i) inventory.AddItem(&bottle, false, false);
    inventory.SpawnPickup(&bottle, Vec3{});
    inventory.UpdatePickups(40);
    EXPECT_EQ(inventory.GetPickupCount(), 1);
    EXPECT_EQ(inventory.GetItemCount(&bottle), Inventory::StartCapacity);
    // Room again: the next walk-over takes it.
    inventory.RemoveItem(&bottle, 1);
    inventory.UpdatePickups(40);
    EXPECT_EQ(inventory.GetPickupCount(), 0);
    // One bottle was removed and one collected, so the count is back where it started.
    EXPECT_EQ(inventory.GetItemCount(&bottle), Inventory::StartCapacity);
}

TEST_F(InventoryPickupTest, DroppedLootLiesWithinAUnitAndFillsOnlyFreeSlots) {
    ItemDef plain; // not autopick: dropped only when every item is included
    plain.modelName = PooledString("lamp.zor");
    const std::vector<const ItemLoot*> drop = {Loot(&lamp, 100.0f), Loot(&plain, 100.0f),
                                               Loot(&lamp, 0.0f), Loot(nullptr, 100.0f)};
    const Vec3 point{4.0f, -3.0f, 7.0f};
    // Of the four entries only the first lamp can land: the plain item is not autopick, one chance
    // is 0 and one entry has no item. The later call with true adds lamp and plain, giving 1 + 2 =
    // 3.
    inventory.DropLootAt(point, drop, false);
    ASSERT_EQ(inventory.GetPickupCount(), 1);
    const Vec3 at = PickupPosition(0);
    EXPECT_FLOAT_EQ(at.z, point.z);
    // The scatter is in x and y only, with z kept. The small tolerance absorbs float rounding at
    // the edge of the circle.
    EXPECT_LE(std::hypot(at.x - point.x, at.y - point.y), 1.0f + 1e-5f);
    inventory.DropLootAt(point, drop, true);
    EXPECT_EQ(inventory.GetPickupCount(), 3);

    // There are as many certain winners as slots while three slots are already taken, so the last
    // three find no place. The pool count shows that they keep no model either.
    const std::vector<const ItemLoot*> many(Inventory::PickupSlotCount, Loot(&lamp, 100.0f));
    inventory.DropLootAt(point, many, false);
    EXPECT_EQ(inventory.GetPickupCount(), Inventory::PickupSlotCount);
    EXPECT_EQ(ModelInstancePool::GetInstance()->GetTakenCount(),
              size_t(Inventory::PickupSlotCount));
}

} // namespace
