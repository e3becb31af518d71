/*
 * Poses a small character frame by frame and checks how the aim controller turns its head, spine
 * or hand and blends an aim animation over the arm. SetUp builds the model, attaches the
 * controller and evaluates one pose, because targets are placed from world matrices that must
 * already exist. A test then sets mode, target and state flags, calls Frame, and compares yaw,
 * pitch and bone rotations with values worked out by hand. The layer tests write the player's
 * clock directly instead of letting time pass. The last test reaches the controller through the
 * owner's state switch.
 */
#include "game/characters/bones/BoneAimController.h"
#include "engine/core/StateMachineData.h"
#include "game/characters/actor/ActorStateDef.h"
#include "scene/animation/Animation.h"
#include "tests/game/characters/bones/BipCharacter.h"
#include "tests/game/combat/WeaponFixture.h"

#include <cmath>
#include <string>

namespace {

// Pi / 180; the controller's angles are in radians, the tables here mostly in degrees.
constexpr float Degree = 0.017453292f;
// Targets lie far away: the origins are read from the previous frame's matrices.
constexpr float Far = 1000.0f;
// In radians. An origin that is one unit off turns the direction to a target 1000 away by about
// 0.001, which still fits.
constexpr float Tolerance = 2e-3f;

// A negative scale goes the other way along b, as the look test does to put the target opposite to
// the head's direction.
Vec3 Plus(const Vec3& a, const Vec3& b, float scale = 1.0f) {
    return {a.x + b.x * scale, a.y + b.y * scale, a.z + b.z * scale};
}

// The unit direction turned by yaw from the scene's forward axis (0, -1, 0), raised by pitch.
Vec3 Direction(float yawDegrees, float pitchDegrees) {
    // Yaw 90 and pitch 0 give (1, 0, 0), so a positive yaw turns from -y towards +x. This only
    // fits the world axes that SetUp gives the scene.
    const float yaw = yawDegrees * Degree;
    const float pitch = pitchDegrees * Degree;
    return {std::sin(yaw) * std::cos(pitch), -std::cos(yaw) * std::cos(pitch), std::sin(pitch)};
}

Quat TurnZ(float angle) {
    return BoneAimController::RotationZ(angle);
}

void ExpectNear(const Vec3& actual, const Vec3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-4f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-4f) << what;
}

void ExpectSameRotation(const Quat& actual, const Quat& expected, const std::string& what) {
    // A quaternion and its negative are the same rotation, so the sign of the dot product is
    // dropped. The product is the cosine of half the angle between the two, and 1e-5 below 1
    // allows about 0.009 radians.
    const float dot = actual.x * expected.x + actual.y * expected.y + actual.z * expected.z +
                      actual.w * expected.w;
    EXPECT_NEAR(std::fabs(dot), 1.0f, 1e-5f) << what;
}

class BoneAimTest : public WeaponTest {
protected:
    void SetUp() override {
        WeaponTest::SetUp();
        // Forward and up must match Direction, or every expected angle below is measured from the
        // wrong axis.
        scene.SetWorldAxes({0, -1, 0}, {0, 0, 1}, true);
        files->Add("bip.zor", WriteModel(BipCharacterModel()));
        files->Add("stand.anim", WriteAnimation(BipStandAnimation()));
        // The same poses as stand.anim under another name: a switch to it is a real change of
        // animation, yet leaves the rest pose to compare with.
        files->Add("other.anim", WriteAnimation(BipStandAnimation()));
        files->Add("aim.anim", WriteAnimation(BipAimAnimation()));
        character = Instance("bip.zor");
        character->deferredEvaluation = AnimatedModelInstance::EvaluateByOwner;
        owner.SetModel(character);
        owner.aimController = aim;
        character->SetController(aim);
        ASSERT_EQ(character->SetAnimation(Cached("stand.anim"), 0, true), 1);
        Frame(0); // the world matrices of a first pose
        // The owner only borrows this state, which belongs to the fixture. TearDown takes it away
        // again before the base class cleans up.
        owner.currentState = &state;
    }
    void TearDown() override {
        owner.currentState = nullptr;
        owner.aimController.reset();
        WeaponTest::TearDown();
    }
    static Animation* Cached(const char* name) {
        return AnimationCache::GetInstance()->GetAnimation(PooledString(name));
    }
    // One pose at the animation time, the controller after it.
    void Frame(int32_t timeMs) {
        // The time comes first, since the pose is taken at the time set last. Each call restarts
        // from the animated pose, so turns of an earlier frame do not add up in the bones.
        character->SetTime(timeMs);
        character->EvaluatePose(true);
    }
    SceneNode& Bone(BipCharacterNode node) { return *character->GetNode(node); }
    Vec3 WorldPosition(BipCharacterNode node) {
        // Elements 12 to 14 hold the translation. They are as old as the last evaluation, so a
        // target placed from them belongs to the frame before.
        const float* m = Bone(node).worldMatrix.m;
        return {m[12], m[13], m[14]};
    }

    AnimatedModelInstance* character = nullptr;
    std::shared_ptr<BoneAimController> aim = std::make_shared<BoneAimController>(&owner);
    // It has no data behind it; the tests write its flags and shoot animation directly.
    ActorStateDef state{nullptr, 0};
};

TEST_F(BoneAimTest, BindFindsTheBonesAndDummiesAndMissingOnesSwitchPartsOff) {
    EXPECT_EQ(aim->head, &Bone(CharHead));
    EXPECT_EQ(aim->spine, &Bone(CharSpine));
    EXPECT_EQ(aim->spine1, &Bone(CharSpine1));
    EXPECT_EQ(aim->neck, &Bone(CharNeck));
    ASSERT_TRUE(aim->barrelDummy && aim->weaponDummy);
    EXPECT_EQ(aim->barrelDummy->node, &Bone(CharBarrelDummy));
    EXPECT_EQ(aim->weaponDummy->node, &Bone(CharWeaponDummy));
    std::vector<SceneNode*> aimBones;
    for (const BoneRecord& record : aim->aimBones) aimBones.push_back(record.node);
    EXPECT_EQ(aimBones,
              (std::vector<SceneNode*>{&Bone(CharSpine1), &Bone(CharNeck), &Bone(CharHead),
                                       &Bone(CharUpperArm), &Bone(CharHand)}))
        << "in the order of the aim-bone table";
    // CharHand is 7, and the chain from Bip01 (1) to the hand (7) has 7 bones. The root and the
    // dummies do not count.
    EXPECT_EQ(aim->bones.size(), size_t(CharHand)) << "the base's bip bones";

    // A model without the bones: looking and aiming leave it as it is.
    AnimatedModelInstance* plain = Instance("plain.zor");
    auto bare = std::make_shared<BoneAimController>(&owner);
    plain->SetController(bare);
    EXPECT_FALSE(bare->head || bare->spine || bare->barrelDummy || !bare->aimBones.empty());
    // Well off the forward axis, so a controller that had its bones would turn them.
    bare->target = {0, 5, 5};
    for (int32_t mode : {BoneAimController::ModeAim, BoneAimController::ModeLook}) {
        bare->SetMode(mode);
        bare->Update();
        EXPECT_EQ(bare->yaw, 0.0f);
        EXPECT_EQ(bare->pitch, 0.0f);
        ExpectSameRotation(plain->GetNode(1)->rotation, Quat{}, "untouched");
    }
}

TEST_F(BoneAimTest, ComputeAimYawMeasuresFromTheTurnedForwardAxis) {
    struct Case {
        float rotation;  // about z, degrees
        float direction; // degrees from the forward axis
        float limit;     // degrees
        float angle;     // degrees
        bool within;
    };
    // The angle is the direction less the rotation: 50 - 30 = 20. Beyond the limit it is clipped
    // and reported as not within: 30 + 45 = 75 becomes 65.
    const Case cases[] = {
        {0, 0, 90, 0, true},      {0, 60, 90, 60, true},     {0, -60, 90, -60, true},
        {0, 120, 90, 90, false},  {0, -120, 90, -90, false}, {30, 50, 90, 20, true},
        {-45, 30, 65, 65, false}, {0, 179, 360, 179, true},
    };
    for (const Case& c : cases) {
        // The 0.4 of height must not change the result, as only the horizontal part of the
        // direction counts.
        const BoneAimController::AimYaw yaw = BoneAimController::ComputeAimYaw(
            TurnZ(c.rotation * Degree), Plus(Direction(c.direction, 0), {0, 0, 0.4f}),
            -c.limit * Degree, c.limit * Degree);
        const std::string what = std::to_string(c.rotation) + " to " + std::to_string(c.direction);
        EXPECT_NEAR(yaw.angle, c.angle * Degree, 1e-4f) << what;
        EXPECT_EQ(yaw.within, c.within) << what;
    }
    // Along a forward axis off the grid, the two unit vectors' dot product rounds to just
    // above 1: the angle is 0, not NaN.
    const Vec3 offGrid{0.003f, -1.0f, 0.0f};
    scene.SetWorldAxes(offGrid, {0, 0, 1}, true);
    const BoneAimController::AimYaw along =
        BoneAimController::ComputeAimYaw(Quat{}, offGrid, -1.0f, 1.0f);
    EXPECT_EQ(along.angle, 0.0f);
    EXPECT_TRUE(along.within);
}

TEST_F(BoneAimTest, LookingUpSettlesAtTheLimitAndTurnsBeyondItRelax) {
    aim->SetMode(BoneAimController::ModeLook);
    const Vec3 head = WorldPosition(CharHead);
    // The look direction runs from the target to the head: 40 degrees above points down.
    struct Step {
        float direction; // of the head-from-target direction, degrees from forward
        float elevation;
        float yaw;
        float pitch;
    };
    // Each frame goes 0.3 of the way. 40 degrees are 0.69813, so the pitch is 0.20944, then
    // 0.20944 + 0.3 * 0.48869 = 0.35605; the third step would reach 0.45867 and stops at the
    // limit. At 30 degrees of yaw, 0.3 * 0.5236 = 0.15708 while the pitch falls to 0.7 of the
    // limit. Beyond the range 0.15708 * 0.8 = 0.12566.
    const Step steps[] = {
        {0, -40, 0, -0.20944f},
        {0, -40, 0, -0.35605f},
        {0, -40, 0, -BoneAimController::PitchLimit},
        {0, -40, 0, -BoneAimController::PitchLimit},
        {30, 0, 0.15708f, -0.30543f},  // within 65 degrees: 0.3 of the way
        {180, 0, 0.12566f, -0.24435f}, // behind: both relax by 0.8
        {100, 0, 0.10053f, -0.19548f},
    };
    int32_t frame = 0;
    for (const Step& s : steps) {
        // The negative distance puts the target on the far side of the head, because the direction
        // in the table runs from target to head.
        aim->target = Plus(head, Direction(s.direction, s.elevation), -Far);
        Frame(++frame);
        const std::string what = "frame " + std::to_string(frame);
        EXPECT_NEAR(aim->yaw, s.yaw, Tolerance) << what;
        EXPECT_NEAR(aim->pitch, s.pitch, Tolerance) << what;
        // The bones rest unrotated, so yaw and pitch turn about the same axis here and add up to
        // one angle.
        ExpectSameRotation(Bone(CharHead).rotation, TurnZ(aim->yaw + aim->pitch), what);
        ExpectSameRotation(Bone(CharNeck).rotation, Quat{}, what + ": only the head turns");
    }
    EXPECT_TRUE(aim->bonesRotated);

    // A new animation gets the head as the last one left it.
    ASSERT_EQ(character->SetAnimation(Cached("other.anim"), 0, true), 1);
    EXPECT_FALSE(aim->bonesRotated);
    ExpectSameRotation(Bone(CharHead).rotation, Quat{}, "restored for the switch");
}

TEST_F(BoneAimTest, TheSpineTurnsTheWeaponToTheTargetAndRelaxesBeyondNinetyDegrees) {
    // With a barrel track the aim starts at the barrel dummy, so that is where the targets are
    // measured from.
    owner.animHasBarrelTrack = true;
    state.flags = ActorStateDef::Attack; // tracks at the full rate
    aim->SetMode(BoneAimController::ModeAim);
    const Vec3 barrel = WorldPosition(CharBarrelDummy);
    struct Step {
        float direction;
        float elevation;
        float yaw;
        float pitch;
    };
    // Attack states reach the wanted angle in one frame: 60 degrees at once. At 120 the target is
    // out of range and the yaw shrinks by 0.8 a frame whichever side it is on: 60, 48, 38.4,
    // 30.72. A target above gives a negative pitch, and 40 degrees stop at the limit.
    const Step steps[] = {
        {0, 0, 0, 0},
        {60, 0, 60 * Degree, 0},
        {120, 0, 48 * Degree, 0},
        {120, 0, 38.4f * Degree, 0},
        {-120, 0, 30.72f * Degree, 0},
        {0, 10, 0, -10 * Degree},
        {0, 40, 0, -BoneAimController::PitchLimit},
    };
    int32_t frame = 0;
    for (const Step& s : steps) {
        aim->target = Plus(barrel, Direction(s.direction, s.elevation), Far);
        Frame(++frame);
        const std::string what = "frame " + std::to_string(frame);
        EXPECT_NEAR(aim->yaw, s.yaw, Tolerance) << what;
        EXPECT_NEAR(aim->pitch, s.pitch, Tolerance) << what;
        // Spine, spine1 and neck take a third of the yaw each; spine1 also pitches.
        ExpectSameRotation(Bone(CharHead).GetWorldRotation(), TurnZ(aim->yaw + aim->pitch), what);
        // The three thirds add up along the chain, which is why the head's world rotation above
        // shows the whole yaw.
        ExpectSameRotation(Bone(CharSpine).rotation, TurnZ(aim->yaw / 3), what);
    }
    EXPECT_TRUE(aim->bonesRotated);
    // Straight ahead the animated pose stays.
    aim->SetMode(BoneAimController::ModeOff);
    aim->SetMode(BoneAimController::ModeAim);
    aim->target = Plus(barrel, Direction(0, 0), Far);
    Frame(++frame);
    EXPECT_EQ(aim->yaw, 0.0f);
    for (BipCharacterNode node : {CharSpine, CharSpine1, CharNeck})
        ExpectSameRotation(Bone(node).rotation, Quat{}, "animated pose");
}

TEST_F(BoneAimTest, TheStateDecidesWhetherTheSpineAimIsHeld) {
    Equip({&Gun()});
    owner.SelectWeapon(0, false, false);
    SceneNode* muzzle = owner.GetCurrent()->muzzleNodes.at(0);
    aim->SetMode(BoneAimController::ModeAim);
    struct Case {
        uint32_t flags;
        bool barrelTrack;
        bool shootAnimation;
        int32_t timeMs;
        bool force;
        float yaw; // from 0.5 with the target straight ahead: held, 0.3 or all the way
    };
    const uint32_t attack = ActorStateDef::Attack;
    const uint32_t reload = ActorStateDef::Reload;
    // The wanted yaw is 0 in each row, so the result tells the rate: 0.5 is held, 0.5 - 0.3 * 0.5
    // = 0.35 is the slow rate and 0 the full one. An attack without a barrel track aims early in
    // the animation (50 ms) and holds later (500 ms), unless the state names a shoot animation.
    const Case cases[] = {
        {reload, true, false, 500, false, 0.5f},
        {reload, true, false, 500, true, 0.35f}, // a shot recomputes it once
        {attack, true, false, 500, false, 0.0f}, // the barrel's own track always aims
        {attack, false, false, 500, false, 0.5f},
        {attack, false, false, 50, false, 0.0f},
        {attack, false, true, 500, false, 0.0f},
        {0, false, false, 500, false, 0.35f},
    };
    for (const Case& c : cases) {
        const std::string what = "flags " + std::to_string(c.flags) + " barrel " +
                                 std::to_string(c.barrelTrack) + " t " + std::to_string(c.timeMs) +
                                 " force " + std::to_string(c.force);
        state.flags = c.flags;
        state.shootAnimation = c.shootAnimation ? PooledString("aim.anim") : PooledString();
        owner.animHasBarrelTrack = c.barrelTrack;
        // The muzzle hangs on the weapon, so its matrix is brought up to date before the target is
        // measured from it.
        muzzle->RefreshWorldMatrix();
        // The target has to lie straight ahead of the point the controller aims from in this case,
        // the barrel dummy or the muzzle. From the other one the wanted yaw would not be exactly
        // 0.
        const Vec3 from = c.barrelTrack ? WorldPosition(CharBarrelDummy)
                                        : Vec3{muzzle->worldMatrix.m[12], muzzle->worldMatrix.m[13],
                                               muzzle->worldMatrix.m[14]};
        aim->target = Plus(from, Direction(0, 0), Far);
        aim->yaw = 0.5f;
        aim->forceAimUpdate = c.force;
        Frame(c.timeMs);
        EXPECT_NEAR(aim->yaw, c.yaw, Tolerance) << what;
        // One frame uses the request up, so a shot gives a single update and the hold goes on
        // after it.
        EXPECT_FALSE(aim->forceAimUpdate) << what;
        EXPECT_EQ(aim->bonesRotated, c.flags == attack) << what;
        // A held yaw is still applied to the spine; holding only stops it from being computed
        // anew.
        ExpectSameRotation(Bone(CharSpine).rotation, TurnZ(aim->yaw / 3), what);
    }
}

TEST_F(BoneAimTest, AHandAimedWeaponTurnsTheHandBoneToItsAimPoint) {
    WeaponDef& beam = Gun(8);
    beam.autoRotateWeapon = true;
    Equip({&beam});
    owner.SelectWeapon(0, false, false);
    WeaponInstance& slot = *owner.GetCurrent();
    ASSERT_FALSE(slot.muzzleNodes.empty());
    aim->SetMode(BoneAimController::ModeAim);
    // The hand aims at the slot's own laser target, measured from the hand. The controller's
    // target plays no part until the flag is cleared below.
    slot.laserTarget = Plus(WorldPosition(CharHand), Direction(60, 0), Far);
    Frame(1);
    ExpectSameRotation(Bone(CharHand).GetWorldRotation(), TurnZ(60 * Degree), "the hand turns");
    for (BipCharacterNode node : {CharSpine, CharSpine1, CharNeck})
        ExpectSameRotation(Bone(node).rotation, Quat{}, "the spine keeps its pose");
    EXPECT_EQ(aim->yaw, 0.0f);
    EXPECT_FALSE(aim->bonesRotated);
    // Without the flag it is aimed like any weapon, with the spine.
    beam.autoRotateWeapon = false;
    aim->target = slot.laserTarget;
    Frame(2);
    ExpectSameRotation(Bone(CharHand).rotation, Quat{}, "the hand keeps its pose");
    // Only the sign is checked: the spine aims from another point than the hand and, without
    // attack flags, covers just part of the way in one frame.
    EXPECT_GT(aim->yaw, 0.0f);
}

TEST_F(BoneAimTest, ARiderPitchesAgainstTheSlopeOfItsMount) {
    owner.animHasBarrelTrack = true;
    aim->SetMode(BoneAimController::ModeAim);
    SceneNode mount;
    const float slope = 0.2f; // about x
    // A turn by -0.2 about x, so the mount tilts the whole character hanging on it.
    mount.SetRotation(Quat{-std::sin(slope / 2), 0, 0, std::cos(slope / 2)});
    Bone(CharRoot).AttachTo(&mount);
    aim->target = Plus(WorldPosition(CharBarrelDummy), Direction(0, 0), Far);
    Frame(1);
    // The first frame brings the slope into the world matrices; the controller reads them one
    // frame late, so the second one shows it.
    Frame(2);
    ExpectSameRotation(Bone(CharSpine1).rotation, TurnZ(aim->pitch - slope), "pitch - slope");
    // The mount is a local and the character outlives it, so the root must be detached before the
    // test ends.
    Bone(CharRoot).AttachTo(nullptr);
}

TEST_F(BoneAimTest, TheAimLayerFadesInAndOutOnItsOwnClock) {
    const Vec3 rest = BipCharacterBones[CharUpperArm].position;
    // A negative key is raised to 0, as the next check shows.
    aim->SetAimAnimation(Cached("aim.anim"), -3);
    EXPECT_EQ(aim->aimKey, 0);
    EXPECT_EQ(aim->GetAimAnimationLength(), 1000);
    aim->SetAimSpeed(1.0f);
    // Times wrap at the layer's length: 2500 at speed 1 is 500 into the third round of 1000.
    EXPECT_EQ(aim->MapAimTime(2500), 500);
    aim->SetAimSpeed(1e30f);
    EXPECT_LT(aim->MapAimTime(2500), 1000) << "a runaway speed still gives a time of the layer";
    aim->SetAimSpeed(1.0f);
    EXPECT_FALSE(aim->IsAimPlaying()) << "waits for StartAim";
    AnimationPlayer* clock = character->player.get();
    clock->elapsedTime = 1000;
    aim->StartAim(1.0f, true);
    EXPECT_EQ(aim->GetAimStartTime(), 1000);
    clock->elapsedTime = 900;
    EXPECT_EQ(aim->GetAimTime(), 1000) << "before its start the layer counts as ended";
    // 2600 - 1000 = 1600 lies past the end and is cut to the length of 1000.
    clock->elapsedTime = 2600;
    EXPECT_EQ(aim->GetAimTime(), 1000) << "at most its length";
    // One step earlier: the player's last step, at least 15 ms (a wrap counts as 15).
    clock->elapsedTime = 1500;
    // The layer stands at 1500 - 1000 = 500. The player went from 500 to 540, a step of 40, so the
    // layer was at 460. With the time back at 20 it has wrapped, the step counts as 15, and the
    // layer was at 485.
    clock->previousTime = 500;
    clock->time = 540;
    EXPECT_EQ(aim->GetPreviousAimTime(), 460);
    clock->time = 20;
    EXPECT_EQ(aim->GetPreviousAimTime(), 485);
    struct Step {
        int32_t elapsedMs;
        float weight;
        bool playing;
    };
    // The layer starts at 1000 and fades over 150 ms at both ends: 75 / 150 = 0.5 on the way in,
    // 100 / 150 with 100 ms left, and 0 at its end, where it stops playing.
    const Step steps[] = {
        {1075, 0.5f, true}, {1500, 1.0f, true}, {1900, 100.0f / 150.0f, true}, {2000, 0.0f, false}};
    int32_t frame = 0;
    for (const Step& s : steps) {
        clock->elapsedTime = s.elapsedMs;
        Frame(++frame);
        const std::string what = "at " + std::to_string(s.elapsedMs);
        // The aim animation holds the arm one unit along x from its rest, so the offset in x is
        // the weight itself.
        ExpectNear(Bone(CharUpperArm).GetPosition(), Plus(rest, {s.weight, 0, 0}), what);
        EXPECT_EQ(aim->IsAimPlaying(), s.playing) << what;
        EXPECT_EQ(aim->aimActive, s.playing) << what << ": the layer deactivates itself";
    }

    // A switch of the model's animation suspends the layer until the same base returns.
    aim->StartAim(1.0f, true);
    // 500 ms after the new start at 2000, in the middle of the layer, so no fade blurs the checks
    // that follow.
    clock->elapsedTime = 2500;
    Frame(++frame);
    ASSERT_TRUE(aim->IsAimPlaying());
    ASSERT_EQ(character->SetAnimation(Cached("other.anim"), 0, true), 1);
    ExpectNear(Bone(CharUpperArm).GetPosition(), rest, "restored for the switch");
    Frame(++frame);
    EXPECT_FALSE(aim->IsAimPlaying());
    ExpectNear(Bone(CharUpperArm).GetPosition(), rest, "suspended");
    ASSERT_EQ(character->SetAnimation(Cached("stand.anim"), 0, true), 1);
    Frame(++frame);
    EXPECT_TRUE(aim->IsAimPlaying());
    // No second StartAim was needed: the layer kept its start time and is back at full weight.
    ExpectNear(Bone(CharUpperArm).GetPosition(), Plus(rest, {1, 0, 0}), "resumed");

    // The model's own animation as aim animation layers nothing, not the last one's tables.
    aim->SetAimAnimation(Cached("stand.anim"), 0);
    aim->StartAim(1.0f, true);
    // Again mid-layer, where a working layer would have full weight; the arm at rest is therefore
    // no effect of the fade.
    clock->elapsedTime += 500;
    Frame(++frame);
    ExpectNear(Bone(CharUpperArm).GetPosition(), rest, "no layer");
}

TEST_F(BoneAimTest, TheStateSwitchNamesTheAimAnimationAndPlaysReloadsOnIt) {
    std::vector<W::Track> shoot{Track("SHOOTANIM_", {Ev(0, 0, 0, "aim.anim")})};
    Load({State("Stand", {{"navigationActionList", 0}}, {}, {}, "stand.anim"),
          State("Shoot", {{"navigationActionList", 15}}, shoot, {}, "stand.anim"),
          State("Reload", {{"StateLabel", 24}}, shoot, {}, "stand.anim")});
    // The fixture's own state is not part of the machine loaded here, so the owner must drop it
    // before the machine is set up.
    owner.currentState = nullptr;
    owner.InitStateMachine(registry.GetMachine(0));
    // Set by hand so that the state counts as a reload. That flag is what sets it apart from
    // Shoot, which names the same aim animation but leaves the layer waiting.
    owner.GetStateDef(Index("Reload"))->flags |= ActorStateDef::Reload;
    ASSERT_EQ(owner.SetState(Index("Stand"), true), 1);
    EXPECT_EQ(aim->aimAnimation, nullptr) << "a state without one leaves the layer";
    ASSERT_EQ(owner.SetState(Index("Shoot"), true), 1);
    EXPECT_EQ(aim->aimAnimation, Cached("aim.anim"));
    EXPECT_FALSE(aim->aimActive) << "a newly named aim animation waits for StartAim";

    owner.reloadTimeMs = 2000.0f;
    ASSERT_EQ(owner.SetState(Index("Reload"), true), 1);
    // 1000 ms of animation over 2000 ms of reload give a speed of 0.5.
    EXPECT_FLOAT_EQ(aim->GetAimSpeed(), 0.5f) << "the aim animation lasts the reload";
    EXPECT_TRUE(aim->aimActive);
    EXPECT_TRUE(owner.IsShootOverlayPlaying());
    owner.reloadTimeMs = 0.0f;
    // Goes through another state first, so that Reload is entered anew and works out its speed
    // again.
    ASSERT_EQ(owner.SetState(Index("Stand"), true), 1);
    ASSERT_EQ(owner.SetState(Index("Reload"), true), 1);
    EXPECT_EQ(aim->GetAimSpeed(), 1.0f) << "no reload time plays at speed 1";
}

} // namespace
