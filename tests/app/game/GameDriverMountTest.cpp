// An AI character sent to drive the demo's horse, driven by Game frames: it gets on by the
// mount animation at the horse's nearest mount point and takes the saddle when the animation
// ends, not at once.
#include "game/ai/NpcAiController.h"
#include "game/characters/Vehicle.h"
#include "scene/collision/CollisionBody.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/app/game/DemoNpc.h"

namespace {

// The mount actions of the right, left and back mount points.
constexpr int32_t FirstMountAction = 81;
constexpr int32_t LastMountAction = 83;

class GameDriverMountTest : public DemoGameplayTest {
protected:
    bool PlaysAMountAction(const Actor& who) const {
        for (int32_t action = FirstMountAction; action <= LastMountAction; ++action)
            if (who.IsPlayingAction(action)) return true;
        return false;
    }
};

} // namespace

TEST_F(GameDriverMountTest, AnAiDriverGetsOnByTheMountAnimationAndSitsWhenItEnds) {
    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    ASSERT_NE(horse, nullptr);
    ASSERT_EQ(horse->driver, nullptr);
    const Vec3 at = *horse->GetPosition();
    // Within the horse's reach already: the walk there is the approach's own test.
    ASSERT_NE(horse->capsuleBody, nullptr);
    const float reach = horse->capsuleBody->radius;
    auto* driver = new DemoNpc(Vec3{at.x + 0.5f * reach, at.y, at.z});
    ASSERT_NE(driver->GetModel(), nullptr);
    ASSERT_NE(driver->stateCollection, nullptr);
    driver->StartDriving(horse);
    EXPECT_EQ(driver->ai.state, NpcAiController::StateStartDriving);

    int frames = 0;
    for (; frames < 200 && !driver->IsRiding(); ++frames) Frame();
    ASSERT_TRUE(driver->IsRiding()) << "it reached the horse and began to get on";
    EXPECT_TRUE(PlaysAMountAction(*driver));
    EXPECT_NE(driver->mountDummy, nullptr) << "it follows a mount point";
    EXPECT_EQ(horse->driver, nullptr) << "not in the saddle yet";

    // The mount animation lasts 1200 ms: 30 steps.
    for (frames = 0; frames < 60 && horse->driver != driver; ++frames) Frame();
    EXPECT_EQ(horse->driver, driver) << "the end of the animation seats it";
    EXPECT_GE(frames, 20) << "not at once";
    EXPECT_FALSE(PlaysAMountAction(*driver));
    World::GetInstance()->DestroyNow(driver);
    EXPECT_EQ(horse->driver, nullptr);
}
