// The player's per-step update: the aim point along the camera ray, the look target, walking by
// input and turning, the energy and combat timers, the default-weapon fallback and the input
// queries.
#include "game/characters/Player.h"
#include "game/characters/PlayerController.h"
#include "game/characters/PlayerDef.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/characters/bones/BoneAimController.h"
#include "game/characters/player/PlayerAimPoint.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "game/combat/projectileDef.h"
#include "game/objects/RaceDef.h"
#include "game/objects/camera/CameraManager.h"
#include "game/quests/AchievementManager.h"
#include "game/quests/Inventory.h"
#include "game/quests/ItemDef.h"
#include "gui/InputState.h"
#include "scene/graph/CameraNode.h"
#include "scene/graph/RenderScene.h"
#include "tests/game/characters/ActorGroundFixture.h"
#include "tests/game/characters/actor/ActorStateFixture.h"
#include "tests/game/characters/player/TestPlayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <memory>

using namespace ground_fixture;

namespace {

constexpr float Eps = 1e-4f;

void ExpectNear(const Vec3& a, const Vec3& b, float eps = Eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// Where a rotation makes the character face.
Vec3 Facing(const Quat& q) {
    Vec3 out;
    QuaternionRotateVector(out, q, Vec3{0.0f, -1.0f, 0.0f});
    return out;
}

TEST(PlayerAimGeometry, TheAimPointStaysFiveUnitsAheadOfThePlayerAlongTheRay) {
    // The camera looks along +y from 10 units behind the player at the origin.
    const Vec3 camera{0.0f, -10.0f, 1.5f}, rayEnd{0.0f, 20.0f, 1.5f}, player{};
    struct Case {
        Vec3 hit;
        Vec3 expected;
    } cases[] = {
        {{0.0f, 3.0f, 1.5f}, {0.0f, 5.0f, 1.5f}},  // 3 ahead: 5 beyond the projection
        {{0.0f, -2.0f, 1.5f}, {0.0f, 5.0f, 1.5f}}, // between camera and player, too near
        {{0.0f, 8.0f, 1.5f}, {0.0f, 8.0f, 1.5f}},  // far enough: kept
        {{0.0f, 5.0f, 1.5f}, {0.0f, 5.0f, 1.5f}},  // exactly 5: kept
    };
    for (const Case& c : cases)
        ExpectNear(player_aim::KeepAimPointAhead(camera, rayEnd, player, c.hit), c.expected);
    // A player behind the camera projects onto the camera itself.
    ExpectNear(player_aim::KeepAimPointAhead(camera, rayEnd, {0.0f, -20.0f, 0.0f}, camera),
               {0.0f, -5.0f, 1.5f});
}

TEST(PlayerAimGeometry, ANearLookTargetIsPushedOutAcrossTheGroundKeepingItsHeight) {
    const Vec3 player{1.0f, 1.0f, 0.0f};
    ExpectNear(player_aim::PushLookPointOut(player, {3.0f, 1.0f, 2.5f}), {6.0f, 1.0f, 2.5f});
    ExpectNear(player_aim::PushLookPointOut(player, {1.0f, 7.0f, 1.0f}), {1.0f, 7.0f, 1.0f});
    // Straight above gives no direction: it stays, and nothing divides by zero.
    ExpectNear(player_aim::PushLookPointOut(player, {1.0f, 1.0f, 3.0f}), {1.0f, 1.0f, 3.0f});
}

class PlayerUpdateTest : public ActorStateTest {
protected:
    void SetUp() override {
        RenderScene::SetCurrent(&scene);
        new PlayerController(&player);
        new Inventory();
        definition.walkSpeedFactor = 2.0f;
        definition.runSpeed = 4.0f;
        player.definition = &definition;
        Load({State("Stand"), State("Attack"), State("Busy")});
        player.InitStateMachine(registry.GetMachine(0));
        player.SetState(Index("Stand"), true);
        player.GetStateDef(Index("Attack"))->flags |= ActorStateDef::Attack;
    }
    void TearDown() override {
        player.AllocateSlots(0);
        DestroyPlayerController();
        delete Inventory::GetInstance();
        ActorStateTest::TearDown();
    }
    PlayerController& Controller() { return *PlayerController::GetInstance(); }
    ActorStateDef& Def(const char* name) { return *player.GetStateDef(Index(name)); }

    // A firearm whose shots travel range units.
    WeaponDef& Rifle(float range = 30.0f, int32_t ammoType = 2) {
        projectiles.emplace_back();
        projectiles.back().travelDistance = range;
        weapons.emplace_back();
        WeaponDef& w = weapons.back();
        w.weaponType = 1;
        w.ammoType = ammoType;
        w.clipSize = 6;
        w.primaryProjectile = &projectiles.back();
        return w;
    }
    WeaponDef& Fists() {
        weapons.emplace_back();
        weapons.back().weaponType = 5;
        return weapons.back();
    }
    void Equip(std::initializer_list<WeaponDef*> list, int32_t current = 0) {
        player.AllocateSlots(int32_t(list.size()));
        int32_t i = 0;
        for (WeaponDef* w : list) player.SetWeapon(i++, w);
        player.SelectWeapon(current, false, false);
    }
    void GiveAmmo(int32_t ammoType, int32_t count) {
        items.emplace_back();
        items.back().itemType = ItemDef::TypeAmmunition;
        items.back().ammoType = ammoType;
        Inventory::GetInstance()->AddEntry({&items.back(), count});
    }

    RenderScene scene;
    GroundLevel level{FlatGround()};
    PlayerDef definition;
    TestPlayer player;
    std::deque<projectileDef> projectiles;
    std::deque<WeaponDef> weapons;
    std::deque<ItemDef> items;
};

// The camera 10 units behind the origin, looking along +y.
struct CameraRig {
    CameraRig() : node(Vec3{0.0f, -10.0f, 1.5f}, Quat{}), manager(&node) { node.UpdateTransform(); }
    CameraNode node;
    CameraManager manager;
};

TEST_F(PlayerUpdateTest, TheAimPointIsWhereTheCameraRayMeetsTheLevelNeverNearerThanFiveUnits) {
    CameraRig camera;
    StandOnGround(player, {});
    Equip({&Rifle(30.0f)});
    ASSERT_EQ(camera.node.GetWorldForward().y, 1.0f);
    struct Case {
        float wallFace;
        float expectedY;
    } cases[] = {{3.0f, 5.0f}, {8.0f, 8.0f}};
    for (const Case& c : cases) {
        // A block 1 deep whose face toward the camera is at wallFace.
        GroundLevel walls{FlatGround(), Block(c.wallFace + 1.0f, 4.0f, 1.0f)};
        player.SetHolstered(false);
        player.UpdateAimPoint();
        EXPECT_NEAR(player.aimPoint.y, c.expectedY, 1e-3f) << c.wallFace;
        // Holstered, the aim point is the ray's end whatever lies in between.
        player.SetHolstered(true);
        player.UpdateAimPoint();
        ExpectNear(player.aimPoint, {0.0f, 20.0f, 1.5f});
    }
    // Without a weapon the ray is 10 units long.
    player.AllocateSlots(0);
    player.SetHolstered(true);
    player.UpdateAimPoint();
    ExpectNear(player.aimPoint, {0.0f, 0.0f, 1.5f});
}

TEST_F(PlayerUpdateTest, TheHeadLooksAtANearAutoAimTargetFromFiveUnitsAway) {
    player.aimController = std::make_shared<BoneAimController>(&player);
    StandOnGround(player, {});
    // The head looks at the target's aim point, 1.3 above its feet without a chest dummy.
    TestActor target;
    target.SetTransform({2.0f, 0.0f, 0.4f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    target.SetupAimTarget(&target);
    Controller().autoAimTarget = &target;
    player.aimPoint = {0.0f, 9.0f, 1.0f};
    player.UpdateAimController();
    ExpectNear(player.aimController->target, {5.0f, 0.0f, 1.7f});
    EXPECT_EQ(player.aimController->GetMode(), BoneAimController::ModeLook);
    // With the aim control held the head follows the aim point, the weapon aims.
    Equip({&Rifle()});
    Controller().aiming = true;
    player.UpdateAimController();
    ExpectNear(player.aimController->target, player.aimPoint);
    EXPECT_EQ(player.aimController->GetMode(), BoneAimController::ModeAim);
    // Turning to the camera's heading switches the head off.
    Def("Stand").action = 22;
    player.UpdateAimController();
    EXPECT_EQ(player.aimController->GetMode(), BoneAimController::ModeOff);
    Controller().autoAimTarget = nullptr;
}

TEST_F(PlayerUpdateTest, OneEnergyUnitReturnsAfter240000MsOfPlayAndNoneAtTheMaximum) {
    player.energy = 0;
    player.maxEnergy = 3;
    player.energyRefillMs = Player::EnergyRefillPeriodMs;
    player.frameMs = 40.0f;
    for (int i = 0; i < 5999; ++i) player.RefillEnergy();
    EXPECT_EQ(player.energy, 0);
    player.RefillEnergy();
    EXPECT_EQ(player.energy, 1);
    EXPECT_EQ(player.energyRefillMs, Player::EnergyRefillPeriodMs);
    player.energy = 3;
    player.RefillEnergy();
    EXPECT_EQ(player.energyRefillMs, Player::EnergyRefillPeriodMs);
}

TEST_F(PlayerUpdateTest, CombatEndsAfterItsTimeUnlessThePlayerAttacksOrAims) {
    player.frameMs = 1000.0f;
    player.inCombat = true;
    player.combatTimerMs = 3000;
    player.SetState(Index("Attack"), true);
    player.UpdateCombatTimer();
    Controller().aiming = true;
    player.SetState(Index("Stand"), true);
    player.UpdateCombatTimer();
    EXPECT_EQ(player.combatTimerMs, 3000);
    Controller().aiming = false;
    for (int i = 0; i < 2; ++i) player.UpdateCombatTimer();
    EXPECT_TRUE(player.inCombat);
    player.UpdateCombatTimer();
    EXPECT_FALSE(player.inCombat);
    EXPECT_EQ(player.combatTimerMs, 0);
}

TEST_F(PlayerUpdateTest, AnEmptyFirearmFallsBackToTheDefaultWeaponAndReturnsWithAmmunition) {
    WeaponDef& rifle = Rifle(30.0f, 2);
    WeaponDef& fists = Fists();
    definition.defaultWeapon = &fists;
    Equip({&fists, &rifle}, 1);
    player.GetSlot(1)->rounds = 0;
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), 0);
    EXPECT_EQ(player.returnWeaponSlot, 1);
    // Asked again while the switch is on its way, the switch is not restarted.
    const int32_t switchState = WeaponHandler::SwitchHolstering;
    player.RequestWeaponSwitch(0, true);
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetSwitchState(), switchState);
    player.CompleteSwitch();
    EXPECT_EQ(player.GetCurrent(), player.GetSlot(0));
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), -1);
    GiveAmmo(2, 12);
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), 1);
    EXPECT_EQ(player.returnWeaponSlot, -1);
}

TEST_F(PlayerUpdateTest, NothingSwitchesWithoutADefaultWeaponSlotOrWithAmmunitionLeft) {
    WeaponDef& rifle = Rifle(30.0f, 2);
    WeaponDef& fists = Fists();
    Equip({&rifle});
    player.GetSlot(0)->rounds = 0;
    definition.defaultWeapon = &fists; // held by no slot
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), -1);
    Equip({&fists, &rifle}, 1);
    player.GetSlot(1)->rounds = 3; // a loaded clip
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), -1);
    // A melee weapon has no ammunition to run out of.
    WeaponDef& knife = Fists();
    knife.weaponType = 0;
    Equip({&fists, &knife}, 1);
    player.UpdateWeaponFallback();
    EXPECT_EQ(player.GetRequestedIndex(), -1);
}

TEST_F(PlayerUpdateTest, ClimbingNeedsTheInputTowardTheWallAndAPadNotHeldLong) {
    struct Case {
        int32_t heldMs;
        Vec3 input;
        bool climbs;
    } cases[] = {
        {0, {0.0f, -1.0f, 0.0f}, true},    // straight at the wall
        {300, {0.0f, -2.0f, 0.5f}, true},  // length and height do not matter
        {301, {0.0f, -1.0f, 0.0f}, false}, // the pad held too long
        {0, {1.0f, -1.0f, 0.0f}, false},   // 45 degrees off: cos 0.707
        {0, {0.0f, 0.0f, 0.0f}, false},    // no input
    };
    const Vec3 wallNormal{0.0f, 1.0f, 0.3f};
    for (const Case& c : cases) {
        Controller().pad.heldMs = c.heldMs;
        player.inputDirection = c.input;
        EXPECT_EQ(player.WantsToClimb(wallNormal), c.climbs) << c.heldMs << " " << c.input.x;
    }
}

TEST_F(PlayerUpdateTest, TheMovementFlagsComeFromTheWalkAndRunKeys) {
    auto* input = new InputState();
    struct Case {
        bool walk, run;
        bool bit6, bit5, bit4;
    } cases[] = {
        {false, false, false, false, true},
        {true, false, false, true, false},
        {false, true, true, false, false},
    };
    // The state's own flags do not count for the player.
    Def("Stand").flags |= ActorStateDef::ClassA | ActorStateDef::ClassB | ActorStateDef::ClassC;
    for (const Case& c : cases) {
        c.walk ? input->SetKeyDown(VirtualPad::WalkKey) : input->SetKeyUp(VirtualPad::WalkKey);
        c.run ? input->SetKeyDown(VirtualPad::RunKey) : input->SetKeyUp(VirtualPad::RunKey);
        input->Update();
        const Actor& actor = player;
        EXPECT_EQ(actor.StateFlagBit6(), c.bit6);
        EXPECT_EQ(actor.StateFlagBit5(), c.bit5);
        EXPECT_EQ(actor.StateFlagBit4(), c.bit4);
    }
    delete input;
}

TEST_F(PlayerUpdateTest, AimingInAnAttackStateWalksByInputAndTurnsHalfWayToTheAimPoint) {
    CameraRig camera;
    auto* achievements = new AchievementManager();
    StandOnGround(player, {});
    Equip({&Rifle()});
    player.SetState(Index("Attack"), true);
    Controller().aiming = true;
    player.inputStrength = 1.0f;
    player.inputDirection = {1.0f, 0.0f, 0.0f};
    player.aimPoint = {10.0f, 0.0f, 1.0f};
    achievements->walkedDistance = 14999.95f;
    player.MoveGround(40);
    // speed 2 x 40 ms x 0.001 per ms.
    ExpectNear(player.committedMotion.position, {0.08f, 0.0f, 0.0f}, 1e-3f);
    ExpectNear(player.GetTransform()->position, {0.08f, 0.0f, 0.0f}, 1e-3f);
    EXPECT_TRUE(achievements->IsUnlocked(37));
    // Half way from facing -y to facing +x.
    const Vec3 f = Facing(player.committedMotion.rotation);
    EXPECT_NEAR(std::atan2(f.y, f.x), -0.25f * 3.14159265f, 1e-3f);
    // The fast state walks a quarter faster on its second speed, scaled by the input.
    Def("Attack").flags |= ActorStateDef::ClassC;
    player.inputStrength = 0.5f;
    player.applyMotionToTransform = false;
    player.MoveGround(40);
    // 0.5 x 4 x 40 x 0.00125 along the input.
    EXPECT_NEAR(player.committedMotion.position.x, 0.08f + 0.1f * 1.0f, 1e-3f);
    EXPECT_NEAR(player.GetTransform()->position.x, 0.08f, 1e-3f);
    Controller().aiming = false;
    AchievementManager::DestroyInstance();
}

TEST_F(PlayerUpdateTest, WalkingWithoutAimingTurnsTowardTheInputAndMovesOnlyByRootMotion) {
    CameraRig camera;
    StandOnGround(player, {});
    player.inputStrength = 1.0f;
    player.inputDirection = {1.0f, 0.0f, 0.0f};
    player.MoveGround(40);
    // Without an animation there is no root motion: it stays, turned 0.3 of the way.
    ExpectNear(player.committedMotion.position, {});
    const Vec3 f = Facing(player.committedMotion.rotation);
    EXPECT_NEAR(std::atan2(f.y, f.x), -0.5f * 3.14159265f * 0.7f, 2e-2f);
    // A push moves it 3 x its velocity per second.
    player.inputStrength = 0.0f;
    player.pushVelocity = {0.0f, 1.0f, 0.0f};
    player.MoveGround(40);
    EXPECT_NEAR(player.committedMotion.position.y, 0.04f * 3.0f, 1e-3f);
    // In the camera-heading state it turns toward where the camera looks (+y).
    player.pushVelocity = {};
    Def("Stand").action = 22;
    for (int i = 0; i < 40; ++i) player.MoveGround(40);
    ExpectNear(Facing(player.committedMotion.rotation), {0.0f, 1.0f, 0.0f}, 1e-3f);
}

TEST_F(PlayerUpdateTest, HurtAndLockedStatesKeepTheHeading) {
    StandOnGround(player, {});
    player.inputStrength = 1.0f;
    player.inputDirection = {1.0f, 0.0f, 0.0f};
    const Quat before = player.committedMotion.rotation;
    for (int16_t type : {int16_t(ActorStateDef::Hurt), int16_t(ActorStateDef::Uncontrolled)}) {
        Def("Stand").stateType = type;
        player.MoveGround(40);
        ExpectNear(Facing(player.committedMotion.rotation), Facing(before));
    }
}

} // namespace

namespace {

TEST_F(PlayerUpdateTest, AttackStatesFireUnlessARaceRunsOrTheFireZoneFiresByItself) {
    Equip({&Rifle()});
    player.UpdateFire();
    EXPECT_EQ(player.tryFireCalls, 0);
    EXPECT_EQ(player.coverPose, -1);
    player.SetState(Index("Attack"), true);
    Controller().aiming = true;
    player.UpdateFire();
    EXPECT_EQ(player.tryFireCalls, 1);
    EXPECT_TRUE(player.lastShotAimed);
    RaceDef::raceRunning = true;
    player.UpdateFire();
    RaceDef::raceRunning = false;
    Player::frameHooks.fireZoneTouched = [] { return true; };
    player.UpdateFire();
    Player::frameHooks.fireZoneTouched = nullptr;
    EXPECT_EQ(player.tryFireCalls, 1);
    Controller().aiming = false;
}

} // namespace

namespace {

TEST_F(PlayerUpdateTest, AnUninterruptibleStateRunsNeitherTheWeaponsNorLocomotion) {
    StandOnGround(player, {});
    Equip({&Fists(), &Fists()});
    player.SetOwner(&player);
    Def("Busy").flags |= ActorStateDef::NotInterruptible;
    struct Case {
        const char* state;
        bool runs;
    } cases[] = {{"Stand", true}, {"Busy", false}};
    for (const Case& c : cases) {
        player.SetState(Index(c.state), true);
        ASSERT_EQ(player.currentState, &Def(c.state));
        StandOnGround(player, {});
        player.pushVelocity = {0.0f, 1.0f, 0.0f};
        player.RequestWeaponSwitch(1, false);
        const int32_t onFoot = player.onFootMs;
        player.Update(40);
        EXPECT_EQ(player.committedMotion.position.y > 0.1f, c.runs) << c.state;
        EXPECT_EQ(player.GetSwitchState() != WeaponHandler::SwitchRequested, c.runs) << c.state;
        EXPECT_EQ(player.onFootMs, onFoot + 40);
        player.CompleteSwitch();
    }
}

} // namespace

namespace {

TEST_F(PlayerUpdateTest, ADeathOnFootCompletesAndASaddleDeathTellsTheController) {
    StandOnGround(player, {});
    player.dying = true;
    player.Update(40);
    EXPECT_TRUE(player.dead);

    // Dying in the saddle: the fall state hears the event, the player is not dead yet.
    RecordingController recorder(&player);
    player.controller = &recorder;
    TestActor horse;
    horse.SetTransform({3.0f, 0.0f, 0.0f}, Quat{}, Vec3{1.0f, 1.0f, 1.0f});
    player.ridden = &horse;
    player.dead = false;
    Def("Stand").stateType = ActorStateDef::Drive;
    Def("Stand").action = 42;
    player.SetState(Index("Stand"), true);
    player.Update(40);
    EXPECT_TRUE(recorder.Sent(42));
    EXPECT_FALSE(player.dead);
    // Riding, the player's own transform stays at the mount's dummy.
    ExpectNear(player.GetTransform()->position, {});
    ExpectNear(player.GetNodePosition(), {3.0f, 0.0f, 0.0f});
    player.ridden = nullptr;
    player.controller = nullptr;
}

} // namespace
