// A level with cameras, shake effects and followed decos loaded through the World: the default
// camera is active after the finishing pass, the three shakes are kept, a camera object blends
// in, and a followed deco may go while its camera is active.
#include "engine/core/System.h"
#include "game/objects/BuiltinObjectClasses.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraEffect.h"
#include "game/objects/camera/CameraManager.h"
#include "game/objects/camera/CameraSettings.h"
#include "scene/graph/CameraNode.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestApplication.h"
#include "tests/world/LevelFileFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <unistd.h>

namespace {

// Runs a World in a temporary folder with a test application installed. The working directory and
// the application are shared by the whole process, so SetUp changes them and TearDown puts them
// back. A World local to a test body is destroyed before TearDown and has both for its whole life.
class CameraLevel : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterBuiltinObjectClasses();
        System::SetApplication(&app, "CameraLevel");
        app.SetStepTime(100);
        ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
        // The level path is relative, so the process must stand in this folder; the old directory
        // is saved first for the way back.
        ASSERT_EQ(chdir(folder.Path().c_str()), 0);
    }
    void TearDown() override {
        ASSERT_EQ(chdir(previous), 0);
        // The application is a member and is destroyed after TearDown, so the global pointer to it
        // is dropped before it can dangle.
        System::SetApplication(nullptr, "");
    }

    // A level of two decos ("Player" and "horse"), an orbit camera on the horse and the three
    // shake effects.
    void WriteLevel() {
        LevelFile file;
        file.level.types = {
            {1, file.S("deco"), 0}, {2, file.S("camera"), 0}, {3, file.S("cameraEffect"), 0}};
        FolderChildDesc camera = EntityChild(2, 20, file.S("horseCamera"));
        // Property's second argument goes with the kind of value: 2 with IntValue, 0 with
        // FloatValue, 6 with VectorValue. CameraTarget1 holds the horse's id, 11; the 0 of
        // CameraTarget2 matches no entity written here.
        camera.entity.properties = {
            Property(file.S("CameraType"), 2, {IntValue(CameraSettings::OrbitCamera)}),
            Property(file.S("Fov"), 0, {FloatValue(50.0f)}),
            Property(file.S("CameraOffset"), 6, {VectorValue({0, -5, 0})}),
            Property(file.S("RotationMode"), 2, {IntValue(1)}),
            Property(file.S("FreeRotationResetSpeed"), 0, {FloatValue(0.0f)}),
            Property(file.S("InterpolationSpeed"), 0, {FloatValue(100.0f)}),
            Property(file.S("FocusOffset"), 6, {VectorValue({0, 0, 2})}),
            Property(file.S("CameraTarget1"), 2, {IntValue(11)}),
            Property(file.S("CameraTarget2"), 2, {IntValue(0)}),
            Property(file.S("attachedTo"), 2, {IntValue(0)}),
        };
        FolderChildDesc horse = EntityChild(1, 11, file.S("horse"));
        // Must be set before the list below is built, because the list takes a copy of horse.
        horse.entity.position[0] = 30.0f;
        std::vector<FolderChildDesc> children = {EntityChild(1, 10, file.S("Player")), horse,
                                                 camera};
        const char* shakes[] = {"CameraEffect_shakeSoft", "CameraEffect_shakeMedium",
                                "CameraEffect_shakeHard"};
        for (int i = 0; i < 3; ++i) {
            FolderChildDesc shake = EntityChild(3, 30 + i, file.S(shakes[i]));
            // The totals are 100, 200 and 300, so the manager's total tells which shake was
            // started.
            shake.entity.properties = {Property(file.S("totalTime"), 2, {IntValue(100 * (i + 1))}),
                                       Property(file.S("posTime"), 2, {IntValue(50)}),
                                       Property(file.S("posOffset"), 0, {FloatValue(0.1f)}),
                                       Property(file.S("negOffset"), 0, {FloatValue(0.05f)}),
                                       Property(file.S("numLoops"), 2, {IntValue(0)}),
                                       Property(file.S("loopScale"), 2, {IntValue(100)}),
                                       Property(file.S("ShakeType"), 2, {IntValue(0)})};
            children.push_back(shake);
        }
        FolderRecordDesc root;
        root.children = std::move(children);
        file.level.roots = {FolderRoot(0, root)};
        const std::vector<uint8_t> bytes = file.Bytes();
        folder.Write("levels/a04.bquarn", std::string(bytes.begin(), bytes.end()));
    }

    static void LoadWhole(World& world) {
        world.LoadLevel("levels/a04.bquarn");
        world.Init();
        // Initializing and finishing both run in steps until they return true, in this order. The
        // limit of 1000 lets a pass that does not end show up in the test's checks instead of
        // hanging the run.
        for (int i = 0; i < 1000 && !world.InitLevelStep(); ++i) {
        }
        for (int i = 0; i < 1000 && !world.FinishLevelStep(); ++i) {
        }
    }

    TestApplication app;
    TempDir folder;
    char previous[PATH_MAX] = {};
};

} // namespace

TEST_F(CameraLevel, TheDefaultCameraFollowsThePlayerAndAFollowedDecoMayGo) {
    WriteLevel();
    World world;
    LoadWhole(world);
    CameraManager* cameras = CameraManager::GetInstance();
    ASSERT_NE(cameras, nullptr);
    ASSERT_NE(cameras->GetActiveCamera(), nullptr);
    // An entity and its CameraTarget part may lie at different addresses, so the player is cast
    // before the pointers are compared.
    EXPECT_EQ(cameras->GetActiveCamera()->target1, dynamic_cast<CameraTarget*>(world.GetPlayer()))
        << world.GetPlayer();
    // The cast gives null for a missing effect as well as for one of another class.
    for (Entity* shake : world.GetShakeEffects())
        EXPECT_NE(dynamic_cast<CameraEffect*>(shake), nullptr);
    static_cast<CameraEffect*>(world.GetShakeEffects()[2])->Start();
    EXPECT_EQ(cameras->shakeTotalMs, 300);

    auto* camera = dynamic_cast<Camera*>(world.entities.FindByName(PooledString("horseCamera")));
    ASSERT_NE(camera, nullptr);
    Entity* horse = world.entities.FindByName(PooledString("horse"));
    ASSERT_EQ(camera->settings.target1, dynamic_cast<CameraTarget*>(horse));
    cameras->SetCamera(&camera->settings, 500, 1.0f, -1, false);
    world.Update(true);
    // During the blend the default camera's controller stays beside the new one.
    EXPECT_EQ(cameras->GetControllerCount(), 2u);

    horse->SetVisible(false); // out of sight: the queue destroys it at once
    world.QueueDestroy(horse);
    world.UpdateDestroyQueue();
    // horse now points to a destroyed entity, so the check goes by name and the pointer is not
    // used again.
    ASSERT_EQ(world.entities.FindByName(PooledString("horse")), nullptr);
    EXPECT_EQ(camera->settings.target1, nullptr);
    // With the update before the destruction this makes seven updates of 100, past the blend of
    // 500: the old controller is dropped and the camera that lost its target is left alone.
    for (int i = 0; i < 6; ++i) {
        world.Update(true);
        world.Render();
    }
    EXPECT_EQ(cameras->GetControllerCount(), 1u);
    EXPECT_EQ(cameras->GetActiveCamera(), &camera->settings);
    // Without a target the orbit camera looks at the origin plus its focus offset.
    const Vec3 eye = cameras->GetCameraNode()->GetPosition();
    EXPECT_TRUE(std::isfinite(eye.x) && std::isfinite(eye.y) && std::isfinite(eye.z));
}
