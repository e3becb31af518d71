// A character seated on its mount stands where the mount is, not at its own seat offset: ridden
// into the saloon's room, its model is sorted with the room's, by the World's frames.
#include "game/characters/Vehicle.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/app/game/DemoNpc.h"

namespace {

class GameRiderIndoorTest : public DemoGameplayTest {};

// Inside the box of the demo level's "SaloonRoom" (centre (12, -4, 2), size (8, 6, 4)).
constexpr Vec3 InsideTheRoom{12.0f, -4.0f, 0.5f};

} // namespace

TEST_F(GameRiderIndoorTest, ASeatedRiderIsSortedWithTheRoomItsMountStandsIn) {
    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    auto* rider = new DemoNpc(*horse->GetPosition());
    rider->OnMounted(horse);
    ASSERT_TRUE(rider->IsRiding());
    ASSERT_NE(rider->GetModel(), nullptr);
    horse->SetTransform(InsideTheRoom, *horse->GetRotation(), horse->GetScale());
    horse->ResetMotion();
    for (int i = 0; i < 3; ++i) Frame();
    ASSERT_NE(horse->GetModel(), nullptr);
    ASSERT_EQ(horse->GetModel()->sortGroup, 1) << "the horse left the room";
    EXPECT_EQ(rider->GetModel()->sortGroup, 1);

    rider->OnDismounted();
    World::GetInstance()->DestroyNow(rider);
}
