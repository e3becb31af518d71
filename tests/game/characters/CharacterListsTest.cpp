/*
 * Checks state that outlives single objects: the list of all vehicles, the counter that numbers
 * character definitions and the collections kept per state machine. It is static and so shared by
 * tests in one process, which is why the vehicle and definition tests reset theirs before they
 * expect exact contents. The actor test looks only at one fresh vehicle.
 */
#include "engine/core/StateMachineData.h"
#include "game/characters/NPCDef.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/Vehicle.h"
#include "game/characters/actor/ActorStateCollection.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <memory>

TEST(Vehicle, IsListedUntilItDespawnsOrGoes) {
    World world;
    Vehicle::allVehicles.ClearAll();
    auto a = std::make_unique<Vehicle>();
    auto b = std::make_unique<Vehicle>();
    // Vehicles enter the list as they are constructed, in that order, with no call to register
    // them.
    EXPECT_EQ(Vehicle::allVehicles.Items(), (std::vector<Vehicle*>{a.get(), b.get()}));
    a->SetUpdating(true);
    a->SetDrawing(true);
    a->driver = b.get();
    a->Despawn();
    EXPECT_EQ(Vehicle::allVehicles.Items(), (std::vector<Vehicle*>{b.get()}));
    EXPECT_TRUE(world.updateList.empty());
    EXPECT_TRUE(world.drawList.empty());
    EXPECT_EQ(a->driver, nullptr);
    // b never despawned, so its destruction has to unlist it; a is already off the list and must
    // go without trouble.
    b.reset();
    a.reset();
    EXPECT_EQ(Vehicle::allVehicles.size(), 0u);
}

TEST(Actor, CharacterFactsStartAlive) {
    Vehicle vehicle;
    EXPECT_EQ(vehicle.GetKind(), Actor::Kind::Vehicle);
    EXPECT_FALSE(vehicle.IsDying());
    EXPECT_FALSE(vehicle.IsDead());
    EXPECT_EQ(vehicle.deadTimeMs, 0);
    EXPECT_FALSE(vehicle.IsRiding());
    Vehicle horse;
    vehicle.ridden = &horse;
    EXPECT_TRUE(vehicle.IsRiding());
}

TEST(CharacterDef, DefinitionsNumberFromTheCounter) {
    CharacterDef::ResetDefinitionCounter();
    NPCDef first;
    PlayerDef second;
    EXPECT_EQ(first.GetDefinitionIndex(), 0);
    EXPECT_EQ(second.GetDefinitionIndex(), 1);
    EXPECT_EQ(CharacterDef::NextDefinitionIndex(), 2);
    CharacterDef::ResetDefinitionCounter();
    EXPECT_EQ(NPCDef().GetDefinitionIndex(), 0);
}

TEST(ActorStateCollection, OneCollectionPerMachineUntilDestroyAll) {
    // Both machines have the same contents, yet two collections are counted below: the address is
    // the key, not the value.
    const StateMachineData first{&PooledString::Empty, {}, nullptr};
    const StateMachineData second{&PooledString::Empty, {}, nullptr};
    EXPECT_EQ(ActorStateCollection::GetOrCreate(&first), ActorStateCollection::GetOrCreate(&first));
    ActorStateCollection::GetOrCreate(&second);
    EXPECT_EQ(ActorStateCollection::Count(), 2u);
    ActorStateCollection::DestroyAll();
    EXPECT_EQ(ActorStateCollection::Count(), 0u);
}
