// Characters of the demo level driven by Game frames: the player who takes a horse from a
// driver some group holds gets that driver off, a free driver stays on; a point path keeps its
// walker on full steps only while points are left.
#include "game/ai/paths/GroupManager.h"
#include "game/characters/PlayerController.h"
#include "game/characters/Vehicle.h"
#include "tests/app/game/DemoGameplayTest.h"
#include "tests/app/game/DemoNpc.h"

namespace {

class GameRiderAndPathTest : public DemoGameplayTest {};

} // namespace

// The player's mount takes the horse out of the groups (it belongs to none): a held driver
// gets off, a free one is left in the saddle.
TEST_F(GameRiderAndPathTest, TakingAHorseOfNoGroupGetsOnlyAHeldDriverOff) {
    auto* horse = dynamic_cast<Vehicle*>(Named("Horse"));
    PlayerController* controller = PlayerController::GetInstance();
    GroupManager* groups = World::GetInstance()->GetGroupManager();
    ASSERT_TRUE(horse && controller && groups);
    constexpr int32_t Posse = 3;
    for (bool held : {true, false}) {
        SCOPED_TRACE(held ? "held" : "free");
        const Vec3 at = *horse->GetPosition();
        auto* driver = new DemoNpc(Vec3{at.x + 1.0f, at.y, at.z});
        driver->OnMounted(horse); // seated at once, as a script's instant drive does
        ASSERT_EQ(horse->driver, driver);
        if (held) groups->AddMember(Posse, driver);
        Frame();
        controller->MountVehicle(horse); // the use button's: by the mount animation
        Frame();
        EXPECT_EQ(driver->IsRiding(), !held);
        EXPECT_EQ(horse->driver == driver, !held);
        for (int i = 0; i < 40; ++i) Frame();
        controller->DismountAndReset(false);
        if (!held) driver->OnDismounted();
        Frame();
        groups->Forget(driver);
        World::GetInstance()->DestroyNow(driver);
    }
}

// The walker's next step is a full one while it has points left; at the last point reached the
// scheduler takes over again.
TEST_F(GameRiderAndPathTest, AFinishedPathNoLongerKeepsItsWalkerOnFullSteps) {
    const Vec3 at = *player->GetPosition();
    auto* walker = new DemoNpc(Vec3{at.x + 20.0f, at.y, at.z});
    walker->path = {Vec3{at.x + 21.0f, at.y, at.z}, Vec3{at.x + 22.0f, at.y, at.z}};
    struct Case {
        int32_t index;
        bool full;
    } cases[] = {{1, true}, {2, false}, {3, false}};
    for (const Case& c : cases) {
        walker->pathIndex = c.index;
        walker->fullUpdateRequested = true; // the step runs now
        Frame();
        EXPECT_EQ(walker->fullUpdateRequested, c.full) << "at point " << c.index;
    }
    World::GetInstance()->DestroyNow(walker);
}
