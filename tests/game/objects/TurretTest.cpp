// A turret read from its level record in a world with the player and the player's controller:
// the gun stands at (10, 20, 0) turned a quarter about z (its barrel, local -y, points along
// +x), its model has a "Weapon_Dummy" half a unit ahead of the root and one up, and its weapon
// definition links a fixed aim camera.
#include "game/objects/Turret.h"
#include "engine/core/FileSystem.h"
#include "engine/core/System.h"
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/combat/Damage.h"
#include "game/combat/WeaponDef.h"
#include "game/objects/camera/Camera.h"
#include "game/objects/camera/CameraController.h"
#include "game/objects/camera/CameraManager.h"
#include "game/script/EntityScriptHooks.h"
#include "gui/InputState.h"
#include "gui/TouchManager.h"
#include "gui/hud/Minimap.h"
#include "platform/AndroidLog.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationCache.h"
#include "scene/collision/CollisionBody.h"
#include "scene/collision/CollisionWorld.h"
#include "scene/graph/CameraNode.h"
#include "scene/models/ModelInstance.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/scene/graph/SquareLens.h"
#include "tests/scene/models/ModelFixtures.h"
#include "tests/support/CountingFileSource.h"
#include "tests/support/RecordingRenderer.h"
#include "tests/support/TestApplication.h"
#include "tests/world/LevelFixture.h"
#include "world/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr int32_t StepMs = 40;
// In radians. Turned by it, the gun's local (x, y) becomes (-y, x), which takes the barrel's -y to
// +x.
constexpr float QuarterTurnZ = 1.5707963f;
constexpr int32_t WeaponId = 50;
constexpr int32_t AimCameraId = 51;
// Names a plain Entity, neither weapon nor camera, so a test can link a turret to an object of the
// wrong kind.
constexpr int32_t OtherObjectId = 52;
constexpr int32_t FireKey = 5;
const Vec3 TurretPlace{10.0f, 20.0f, 0.0f};
// The "Weapon_Dummy" (0, -0.5, 1) of the model, placed by the turret's quarter turn.
const Vec3 DummyInWorld{10.5f, 20.0f, 1.0f};

// The plain test model with one more node. The dummy is what the gun's model and the aim camera
// are placed by, so the tests that check either depend on its name and position.
ModelDescription TurretModel() {
    ModelDescription model = PlainModel();
    ModelNodeDescription dummy = Node("Weapon_Dummy", 0, 1);
    // The quarter turn takes (0, -0.5, 1) to (0.5, 0, 1); added to the turret's place (10, 20, 0)
    // that is DummyInWorld. Change one and the other has to follow.
    dummy.position = {0.0f, -0.5f, 1.0f};
    model.nodes.push_back(dummy);
    return model;
}

// A gun three units long along its y axis, one wide and one high, standing on its origin.
ModelDescription LongTurretModel() {
    ModelDescription model = TurretModel();
    ModelMeshDescription& mesh = model.groups[0].meshes[0].second;
    // Centre and half extents: y runs from -1.5 to 1.5 and z from 0 to 1. The mesh bounds below
    // state the same box and must be kept equal to it by hand.
    mesh.subMeshes[0] = MakeBoxSubMesh({0.0f, 0.0f, 0.5f}, {0.5f, 1.5f, 0.5f});
    mesh.boundsMin = {-0.5f, -1.5f, 0.0f};
    mesh.boundsMax = {0.5f, 1.5f, 1.0f};
    return model;
}

// Leaves z out, since the user keeps a height of its own and only the distance on the ground is
// fixed.
float Length2D(const Vec3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Holds one player, controller, weapon and aim camera for each test; a test adds its turrets
// through MakeTurret and drives them with Step. The level owns the entities, while weapon and
// aimCamera are plain pointers into it and must not be deleted here. The camera manager is a raw
// pointer that TearDown deletes, after the controller that refers to it.
class TurretTest : public ::testing::Test {
protected:
    void SetUp() override {
        System::SetApplication(&app, "TurretTest");
        app.SetStepTime(StepMs);
        system.renderer->viewport = {0, 0, 960, 640};
        files = CountingFileSource::Install();
        files->Add("turret.zor", WriteModel(TurretModel()));
        files->Add("long_turret.zor", WriteModel(LongTurretModel()));
        files->Add("gun.zor", WriteModel(PlainModel()));
        SetSquareLens(node, 1.0f, 100.0f);
        node.Update();
        cameras = new CameraManager(&node);
        node.Update();
        walking.cameraType = CameraSettings::FixedCamera;
        // The walking camera is active before a turret exists, so a test can tell both that the
        // gun's camera replaces it and that it comes back on release.
        cameras->SetCamera(&walking, 0, 1.0f, 0, false);

        weapon = Add<WeaponDef>(WeaponId);
        weapon->weaponType = 1;
        // A clip of three is emptied quickly: a gun that used its rounds would run dry within the
        // 60 steps of the firing test.
        weapon->clipSize = 3;
        // Three logic steps of 40 ms for each shot.
        weapon->primaryFirePeriodMs = 120;
        weapon->primaryModel = PooledString("gun.zor");
        aimCamera = Add<Camera>(AimCameraId);
        aimCamera->settings.cameraType = CameraSettings::FixedCamera;
        // The link that makes a turret with this weapon usable. One test sets it to null to see
        // the turret refuse.
        weapon->aimCameraPos = aimCamera;
        Add<Entity>(OtherObjectId);

        // A height of 3 differs from the turret's 0, so a test can see that taking the gun moves
        // the user on the ground but leaves its height.
        player.SetTransform({0.0f, 0.0f, 3.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
        level.scene.SetPlayer(&player);
        controller = std::make_unique<PlayerController>(&player);
        controller->cameraManager = cameras;
        // Switches are to blend, which keeps the walking camera's controller alive next to the aim
        // camera's for a test to look at.
        controller->cameraSwitchInstant = false;
    }
    // Order matters here. Entities leave the world's list before they are deleted, the controller
    // goes while the player and the cameras still exist, and the model and animation managers go
    // last, when no entity holds their data.
    void TearDown() override {
        // The level's objects go before the models they hold.
        for (const auto& entity : level.owned) level.scene.entities.Remove(entity.get());
        level.owned.clear();
        controller.reset();
        delete Minimap::GetInstance();
        level.scene.SetPlayer(nullptr);
        delete cameras;
        ModelManager::Destroy();
        AnimationCache::Destroy();
        ShutdownMeshData();
        FileSystem::DestroyInstance();
        System::SetApplication(nullptr, "");
    }
    template <class T>
    T* Add(int32_t id) {
        auto* object = new T();
        object->SetId(id);
        level.owned.emplace_back(object);
        level.scene.entities.Add(object);
        return object;
    }
    PropertyRecordDesc Float(const char* name, float value) {
        return Property(level.S(name), 0, {FloatValue(value)});
    }
    PropertyRecordDesc Int(const char* name, int32_t value) {
        return Property(level.S(name), 2, {IntValue(value)});
    }
    // A turret of 2 hit points with a 90-degree horizontal and no vertical range.
    Turret* MakeTurret(int32_t weaponId = WeaponId, bool collision = false,
                       float horizontal = 90.0f, const char* model = "turret.zor") {
        // Runs a record through the steps of a level load: read, LoadProperties, then FinishInit.
        // Every turret made here has id 60 and the same place, also when a test makes several. The
        // level owns the result, so a test that lets the world destroy it must first release it
        // from level.owned.
        EntityRecordDesc record;
        record.id = 60;
        // Copies x, y and z as three floats in a row, which relies on Vec3 keeping them next to
        // each other in that order.
        std::copy_n(&TurretPlace.x, 3, record.position);
        Quat turn;
        QuaternionFromAngles(turn, 0.0f, QuarterTurnZ);
        record.rotation[0] = turn.x;
        record.rotation[1] = turn.y;
        record.rotation[2] = turn.z;
        record.rotation[3] = turn.w;
        record.properties = {Property(level.S("Model"), 1, {IntValue(0, level.S(model))}),
                             Int("HitPoints", 2),
                             Int("Weapon", weaponId),
                             Float("AngleHorizontal", horizontal),
                             Float("AngleVertical", 0.0f),
                             Float("InteractRadius", 3.0f),
                             Int("HasCollision", collision ? 1 : 0),
                             Int("DefaultEnabled", 1)};
        // Comes after the last S call above, so the strings the record names are all in place
        // before the turret is read.
        level.Install();
        auto* turret = level.ReadNew<Turret>(record);
        turret->LoadProperties();
        turret->FinishInit();
        return turret;
    }
    // One logic step in the order input, controller, turret. The controller turns a held key into
    // a fire request and the turret uses it in the same step; with the turret first, the request
    // would still be waiting when the step ends. The World itself is not updated.
    void Step(Turret& turret, int32_t count = 1) {
        for (int32_t i = 0; i < count; ++i) {
            touches.Update();
            controller->Update();
            turret.Update(StepMs);
        }
    }
    Vec3 PlayerAt() const {
        return player.GetTransform() ? player.GetTransform()->position : Entity::ZeroVector;
    }
    // Tests send the same Damage object more than once, so amount and hit id are both set again
    // before each hit.
    static void Hit(Damage& damage, Turret& turret, float amount) {
        damage.Kinetic = amount;
        damage.hitId = -1;
        turret.OnDamage(nullptr, damage, nullptr);
    }
    // Counts over all events the turret has fired so far, without consuming them, so expected
    // numbers add up through a test. A turret without hooks counts as 0.
    static int32_t Count(const Turret& turret, int32_t event) {
        const EntityScriptHooks* hooks = turret.GetHooks();
        if (!hooks) return 0;
        const auto& fired = hooks->GetFired();
        return int32_t(std::count_if(fired.begin(), fired.end(),
                                     [event](const auto& f) { return f.event == event; }));
    }

    RecordingSystem system;
    TestApplication app;
    // Not handed to the controller here: a key set on this object still reaches it, as the firing
    // test shows.
    InputState input;
    TouchManager touches;
    std::shared_ptr<CountingFileSource> files;
    CameraNode node{Vec3{0.0f, 10.0f, 1.3f}, Quat{}};
    CameraManager* cameras = nullptr;
    CameraSettings walking;
    Player player;
    BasicLevelFixture<World> level;
    // Never passed to a turret either, yet a solid turret's body registers itself here. It has to
    // exist before MakeTurret is called with collision.
    CollisionWorld collision;
    WeaponDef* weapon = nullptr;
    Camera* aimCamera = nullptr;
    std::unique_ptr<PlayerController> controller;
};

// The record gives full widths and a plain radius; the turret keeps half of 90 degrees, 45, and
// the radius squared, 3 * 3 = 9.
TEST_F(TurretTest, ItsRecordSetsTheRangesTheRadiusAndAWeaponThatNeverUsesAmmunition) {
    // Clears what SetUp logged, so the check below sees only messages from loading this turret.
    AndroidLogClearCapture();
    Turret* turret = MakeTurret();
    EXPECT_FALSE(AndroidLogContains("KESTRIN", "Turret"));
    EXPECT_FLOAT_EQ(turret->halfHorizontal, 45.0f);
    EXPECT_FLOAT_EQ(turret->halfVertical, 0.0f);
    EXPECT_FLOAT_EQ(turret->radiusSq, 9.0f);
    EXPECT_FLOAT_EQ(turret->maxHealth, 2.0f);
    ASSERT_EQ(turret->GetSlotCount(), 1);
    EXPECT_EQ(turret->WeaponHandler::GetCurrent(), turret->GetSlot(0));
    EXPECT_EQ(turret->WeaponHandler::GetCurrent()->definition, weapon);
    EXPECT_FALSE(turret->consumesAmmo);
    EXPECT_TRUE(turret->IsUsable());
    EXPECT_FALSE(turret->IsInUse());
    // The barrel points along the placement's turned -y.
    EXPECT_NEAR(turret->GetAimDirection().x, 1.0f, 1e-5f);
    EXPECT_NEAR(turret->GetAimDirection().y, 0.0f, 1e-5f);
    EXPECT_EQ(turret->GetCollisionBody(), nullptr) << "HasCollision false makes no body";
    // The gun's model hangs on the turret's weapon dummy.
    const ModelInstance* gunModel = turret->WeaponHandler::GetCurrent()->model;
    const ModelDummy* dummy = turret->GetModel()->FindDummy(PooledString("Weapon_Dummy"), 0);
    ASSERT_NE(gunModel, nullptr);
    ASSERT_NE(dummy, nullptr);
    // Attached by its root node, the gun's model moves along with the dummy instead of being
    // placed separately.
    EXPECT_EQ(gunModel->GetNode(0)->GetAttachTarget(), dummy->node);
}

TEST_F(TurretTest, WithoutAWeaponDefinitionOrAnAimCameraTheTurretCannotBeUsed) {
    const struct {
        const char* what;
        int32_t weaponId;
        bool aimCamera;
    } cases[] = {{"an id that names nothing", 77, true},
                 {"a camera, not a weapon definition", AimCameraId, true},
                 {"a plain entity", OtherObjectId, true},
                 {"a weapon without an aim camera", WeaponId, false}};
    for (const auto& c : cases) {
        // Set before MakeTurret, because the message is expected from loading, not from the first
        // use. Set on each pass, so no case depends on the one before.
        weapon->aimCameraPos = c.aimCamera ? aimCamera : nullptr;
        AndroidLogClearCapture();
        Turret* turret = MakeTurret(c.weaponId);
        EXPECT_TRUE(AndroidLogContains("KESTRIN", "the turret cannot be used")) << c.what;
        EXPECT_FALSE(turret->IsUsable()) << c.what;
        EXPECT_FALSE(turret->Use()) << c.what;
        Step(*turret);
        EXPECT_FALSE(turret->IsInUse()) << c.what;
        EXPECT_EQ(controller->turret, nullptr) << c.what;
        EXPECT_EQ(cameras->GetActiveCamera(), &walking) << c.what;
        // Nobody uses this turret, so the call must change nothing.
        turret->Release();
    }
}

TEST_F(TurretTest, UsingItHandsTheControlsToTheGunAndReleasingGivesThemBack) {
    Turret* turret = MakeTurret();
    // The player's use of the nearby object takes the gun; it fires no OnInteract.
    InteractionComponent& use = *turret;
    use.Interact();
    ASSERT_TRUE(turret->IsInUse());
    EXPECT_EQ(Count(*turret, InteractionComponent::OnInteractEvent), 0);
    EXPECT_EQ(turret->GetUser(), &player);
    EXPECT_EQ(controller->turret, turret);
    EXPECT_EQ(controller->CurrentLayout(), PlayerController::TurretLayout);
    // The aim camera stands at the gun's weapon dummy, follows the player and blends in.
    const Vec3& at = aimCamera->GetTransform()->position;
    EXPECT_NEAR(at.x, DummyInWorld.x, 1e-4f);
    EXPECT_NEAR(at.y, DummyInWorld.y, 1e-4f);
    EXPECT_NEAR(at.z, DummyInWorld.z, 1e-4f);
    EXPECT_EQ(aimCamera->settings.target1, static_cast<CameraTarget*>(&player));
    EXPECT_EQ(cameras->GetActiveCamera(), &aimCamera->settings);
    // Two controllers exist while the blend runs: the walking camera's at index 0, on its way out,
    // and the aim camera's.
    ASSERT_EQ(cameras->GetControllerCount(), 2u);
    EXPECT_EQ(cameras->GetController(0)->blendDuration, 700) << "the walking camera blends out";
    EXPECT_FALSE(turret->Use()) << "a manned turret is not taken again";
    // Cameras that follow the turret follow its model's root.
    const Vec3& followed = static_cast<const CameraTarget*>(turret)->GetTargetPosition();
    EXPECT_NEAR(followed.x, TurretPlace.x, 1e-4f);
    EXPECT_NEAR(followed.y, TurretPlace.y, 1e-4f);

    Step(*turret);
    EXPECT_TRUE(turret->IsInUse());
    use.OnKey(InteractionComponent::SecondUseKey); // the second use key lets go
    EXPECT_FALSE(turret->IsInUse());
    EXPECT_EQ(turret->GetUser(), nullptr);
    EXPECT_EQ(controller->turret, nullptr);
    EXPECT_EQ(controller->CurrentLayout(), PlayerController::OnFootLayout);
    EXPECT_EQ(cameras->GetActiveCamera(), &walking) << "the camera of before comes back";
    // A second release finds no user and must leave things as they are.
    turret->Release();
    EXPECT_FALSE(turret->IsInUse());
}

TEST_F(TurretTest, TheAimIsHeldWithinTheRangesAndTheUserStandsOneUnitBehindTheGun) {
    Turret* turret = MakeTurret();
    ASSERT_TRUE(turret->Use());
    turret->AddAim(10.0f, 5.0f);
    // AddAim subtracts dx from the yaw and adds dy to the pitch without any limit: 10 and 5 give
    // -10 and 5. The limits are applied in Update.
    EXPECT_FLOAT_EQ(turret->GetYaw(), -10.0f) << "before the update";
    EXPECT_FLOAT_EQ(turret->GetPitch(), 5.0f);
    const struct {
        float dx;
        float yaw;
    } cases[] = {
        {0.0f, -10.0f}, {100.0f, -45.0f}, {-30.0f, -15.0f}, {-200.0f, 45.0f}, {45.0f, 0.0f}};
    for (const auto& c : cases) {
        turret->AddAim(c.dx, 0.0f);
        turret->Update(StepMs);
        EXPECT_FLOAT_EQ(turret->GetYaw(), c.yaw) << c.dx;
        EXPECT_FLOAT_EQ(turret->GetPitch(), 0.0f) << "no vertical range";
        // The barrel turns from the placement's facing (+x) by the yaw, toward +y.
        const float radians = c.yaw * Turret::DegreesToRadians;
        const Vec3& aim = turret->GetAimDirection();
        EXPECT_NEAR(aim.x, std::cos(radians), 1e-5f) << c.dx;
        EXPECT_NEAR(aim.y, std::sin(radians), 1e-5f) << c.dx;
        EXPECT_NEAR(aim.z, 0.0f, 1e-5f) << c.dx;
        // One unit behind, away from where the gun aims; the user's height stays.
        const Vec3 p = PlayerAt();
        const Vec3 fromGun{p.x - TurretPlace.x, p.y - TurretPlace.y, 0.0f};
        // At yaw -45 the aim is about (0.707, -0.707), so the user stands near (9.293, 20.707).
        EXPECT_NEAR(Length2D(fromGun), 1.0f, 1e-5f) << c.dx;
        EXPECT_NEAR(fromGun.x, -aim.x, 1e-5f) << c.dx;
        EXPECT_NEAR(fromGun.y, -aim.y, 1e-5f) << c.dx;
        EXPECT_FLOAT_EQ(p.z, 3.0f) << c.dx;
        // The user faces along the barrel: its own -y turned like the gun.
        Vec3 facing;
        QuaternionRotateVector(facing, player.GetTransform()->rotation, Vec3{0.0f, -1.0f, 0.0f});
        EXPECT_NEAR(facing.x, aim.x, 1e-5f) << c.dx;
        EXPECT_NEAR(facing.y, aim.y, 1e-5f) << c.dx;
        // The player's camera looks far along the barrel.
        const Vec3& look = cameras->GetActiveController()->lookPoint;
        // The tolerance is wider because the point is 999 units away: an error of 1e-5 in the aim
        // grows to about 1e-2 there.
        EXPECT_NEAR(look.x, TurretPlace.x + 999.0f * aim.x, 1e-2f) << c.dx;
        EXPECT_NEAR(look.y, TurretPlace.y + 999.0f * aim.y, 1e-2f) << c.dx;
    }
}

TEST_F(TurretTest, HoldingFireShootsAgainAndAgainWithoutEverReloading) {
    Turret* turret = MakeTurret();
    ASSERT_TRUE(turret->Use());
    input.SetKeyDown(FireKey);
    Step(*turret, 60);
    // 60 steps of 40 ms are 2400 ms, room for about 20 shots. Asking for 10 leaves slack in the
    // timing but is still well beyond the clip of 3.
    EXPECT_GE(controller->shotsFired, 10) << "a 120 ms fire period over 2.4 s";
    EXPECT_EQ(turret->WeaponHandler::GetCurrent()->rounds, 3);
    EXPECT_EQ(turret->reloadCalls, 0);
    EXPECT_EQ(turret->outOfAmmoCalls, 0);
    EXPECT_FALSE(turret->IsFireRequested()) << "each request is used by the next update";
    const int32_t fired = controller->shotsFired;
    input.SetKeyUp(FireKey);
    // 400 ms, longer than three fire periods, so a gun that kept firing would show it.
    Step(*turret, 10);
    EXPECT_EQ(controller->shotsFired, fired) << "released, the gun is quiet";
}

// The sign of the width does not matter: -90 gives the same half of 45 as 90. NaN has to become 0
// at load, since it compares false with every number and an ordinary limit test could let it
// through.
TEST_F(TurretTest, ARangeFromTheLevelIsAWidthAndOneThatIsNoNumberHoldsTheGunStill) {
    const struct {
        float angle;
        float half;
    } cases[] = {{90.0f, 45.0f}, {-90.0f, 45.0f}, {std::nanf(""), 0.0f}, {0.0f, 0.0f}};
    for (const auto& c : cases) {
        Turret* turret = MakeTurret(WeaponId, false, c.angle);
        EXPECT_FLOAT_EQ(turret->halfHorizontal, c.half) << c.angle;
        ASSERT_TRUE(turret->Use());
        // Pushes the yaw to +100, past each half range, so the value after the update is the limit
        // itself.
        turret->AddAim(-100.0f, 0.0f);
        turret->Update(StepMs);
        EXPECT_FLOAT_EQ(turret->GetYaw(), c.half) << c.angle;
        // Frees the controls, as the next pass makes another turret for the same player and
        // controller.
        turret->Release();
    }
}

TEST_F(TurretTest, TheUserStandsAtTheGunAndPlaysTheFiringActionInTheStepsItFires) {
    W writer;
    // A machine with just three states, whose labels are the turret's action numbers, so the
    // player's current state tells which action the turret asked for.
    writer.machines.push_back(W::Machine{
        "player",
        {},
        {State("Idle", {{"StateLabel", 1}}), State("AtGun", {{"StateLabel", Turret::AtGunAction}}),
         State("Firing", {{"StateLabel", Turret::FiringAction}})}});
    const std::vector<uint8_t> bytes = writer.Build();
    MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString());
    StateDataRegistry registry;
    ASSERT_TRUE(registry.LoadStream(stream));
    player.InitStateMachine(registry.GetMachine(0));
    ASSERT_EQ(player.SetStateByLabel(PooledString("Idle")), 1);

    Turret* turret = MakeTurret();
    ASSERT_TRUE(turret->Use());
    const struct {
        bool fire;
        int32_t action;
    } steps[] = {{false, Turret::AtGunAction},
                 {true, Turret::FiringAction},
                 {true, Turret::FiringAction},
                 {false, Turret::AtGunAction}};
    for (const auto& step : steps) {
        // A request lasts for one update. The third step has to ask again to stay in the firing
        // action, and the fourth, without a request, falls back to standing at the gun.
        if (step.fire) turret->RequestFire();
        turret->Update(StepMs);
        ASSERT_NE(player.currentState, nullptr);
        EXPECT_EQ(player.currentState->stateLabel, step.action) << step.fire;
    }
    turret->Release();
    // The player belongs to the fixture and outlives the local registry, so it must let go of the
    // machine before the registry is destroyed.
    player.InitStateMachine(nullptr);
    ActorStateCollection::DestroyAll();
}

TEST_F(TurretTest, HitsNeedAnEnabledTurretAndEveryKillReportFiresOnDestroy) {
    Turret* turret = MakeTurret();
    Damage damage;
    turret->SetEnabled(false);
    Hit(damage, *turret, 1.0f);
    EXPECT_FLOAT_EQ(turret->health, 2.0f) << "a disabled turret ignores hits";
    EXPECT_EQ(Count(*turret, InteractionComponent::OnHitEvent), 0);

    turret->SetEnabled(true);
    Hit(damage, *turret, 1.0f);
    // Only asks for less than before, so the test does not depend on how much health one point of
    // kinetic damage takes.
    EXPECT_LT(turret->health, 2.0f);
    EXPECT_EQ(Count(*turret, InteractionComponent::OnHitEvent), 1);
    EXPECT_EQ(Count(*turret, InteractionComponent::OnDestroyEvent), 0);
    // Far more than the health left: the result is held at 0 and does not go negative.
    Hit(damage, *turret, 1000.0f);
    EXPECT_FLOAT_EQ(turret->health, 0.0f);
    EXPECT_EQ(Count(*turret, InteractionComponent::OnDestroyEvent), 1);
    // Killed, it stays in the world and can still be used.
    EXPECT_TRUE(turret->Use());
    EXPECT_EQ(controller->turret, turret);
}

TEST_F(TurretTest, ItsBoxBlocksWhileItStandsAndLeavesTheCollisionWorldWithIt) {
    Turret* turret = MakeTurret(WeaponId, true);
    const CollisionBody* body = turret->GetCollisionBody();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->collisionFlags, Turret::BodyFlags);
    EXPECT_EQ(body->owner, turret);
    EXPECT_EQ(body->world, &collision);
    const auto& registered = collision.GetRegisteredObjects();
    // Exactly one entry: a body registered twice would leave one behind when the turret goes.
    EXPECT_EQ(std::count(registered.begin(), registered.end(), body), 1);
    EXPECT_TRUE(turret->Use()) << "a solid turret is usable too";
    // The world destroys it mid-level while the player mans it.
    auto at = std::find_if(level.owned.begin(), level.owned.end(),
                           [turret](const auto& e) { return e.get() == turret; });
    // The world deletes what it destroys, so the level's unique_ptr must give up the turret first,
    // or it would be deleted twice. The empty slot is then erased, so TearDown does not meet a
    // null entity.
    at->release();
    level.owned.erase(at);
    // Set by hand, so that the destruction has a reference to clear.
    player.currentInteraction = turret;
    level.scene.QueueDestroy(turret);
    level.scene.DestroyAllQueued();
    EXPECT_EQ(player.currentInteraction, nullptr);
    EXPECT_EQ(controller->turret, nullptr) << "a manned turret that goes gives the controls back";
    EXPECT_TRUE(collision.GetRegisteredObjects().empty());
    EXPECT_EQ(controller->CurrentLayout(), PlayerController::OnFootLayout);
    EXPECT_EQ(controller->cameraBeforeTurret, nullptr) << "a camera of a level that goes";
    // The controller's next steps touch nothing of the gone turret (AddressSanitizer).
    touches.Update();
    controller->Update();
}

// Turned a quarter, a long gun's box lies along the world's x axis like the gun itself: turned
// once, not again after the model's world bounds already carried the turn.
TEST_F(TurretTest, ATurnedLongGunsBoxCoversTheGunAndNoMore) {
    Turret* turret = MakeTurret(WeaponId, true, 90.0f, "long_turret.zor");
    const CollisionBody* body = turret->GetCollisionBody();
    ASSERT_NE(body, nullptr);
    // The extents are the gun's own, before the turn: 1.5 along its y. The world box then measures
    // 3 along x and 1 along y. Had the already turned bounds been used as extents, the second turn
    // would swap those two.
    EXPECT_NEAR(body->halfExtents.x, 0.5f, 1e-4f);
    EXPECT_NEAR(body->halfExtents.y, 1.5f, 1e-4f);
    EXPECT_NEAR(body->halfExtents.z, 0.5f, 1e-4f);
    const Vec3 lo = body->worldMin, hi = body->worldMax;
    const ModelInstance* model = turret->GetModel();
    ASSERT_NE(model, nullptr);
    const float tolerance = 1e-3f;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR((&lo.x)[axis], (&model->boundsMin.x)[axis], tolerance) << "axis " << axis;
        EXPECT_NEAR((&hi.x)[axis], (&model->boundsMax.x)[axis], tolerance) << "axis " << axis;
    }
    EXPECT_NEAR(hi.x - lo.x, 3.0f, tolerance) << "the turned gun lies along x";
    EXPECT_NEAR(hi.y - lo.y, 1.0f, tolerance);
}

TEST_F(TurretTest, AHiddenOrDisabledTurretStopsBeingThePlayersInteraction) {
    Turret* turret = MakeTurret();
    const struct {
        const char* what;
        void (*change)(Turret&, bool);
    } cases[] = {{"hidden", [](Turret& t, bool on) { t.SetHidden(on); }},
                 {"disabled", [](Turret& t, bool on) { t.SetEnabled(!on); }}};
    for (const auto& c : cases) {
        player.currentInteraction = turret;
        c.change(*turret, true);
        EXPECT_EQ(player.currentInteraction, nullptr) << c.what;
        // Brings the turret back, so the next case starts from one that is visible and enabled.
        c.change(*turret, false);
    }
    // The weapon's model hides with the turret.
    turret->SetHidden(true);
    const ModelInstance* gunModel = turret->WeaponHandler::GetCurrent()->model;
    ASSERT_NE(gunModel, nullptr);
    EXPECT_FALSE(gunModel->visible);
    turret->SetHidden(false);
    EXPECT_TRUE(gunModel->visible);
}

TEST_F(TurretTest, APlayerThatLeavesTheLevelLeavesTheGun) {
    Turret* turret = MakeTurret();
    ASSERT_TRUE(turret->Use());
    // Only the world loses its player; the object lives on in the fixture. The controller is not
    // updated after this, so letting go cannot depend on its next step.
    level.scene.SetPlayer(nullptr);
    turret->Update(StepMs);
    EXPECT_FALSE(turret->IsInUse());
    EXPECT_EQ(turret->GetUser(), nullptr);
    EXPECT_EQ(controller->turret, nullptr);
}

} // namespace
