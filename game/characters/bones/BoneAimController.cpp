/*
 * Bends a character's sampled pose so that its weapon or head follows a world point, and mixes an
 * aim animation into the upper body. Bind looks up the bones; each Update then saves four
 * rotations, applies the layers and turns the bones, and OnAnimationBound puts changed rotations
 * back. yaw and pitch live on between updates, which is what makes the turning gradual. The aim
 * layer has its own clock, counted from aimStartTime in player time and scaled by aimSpeed.
 * SetAimAnimation has to come before StartAim, because a new animation switches the layer off.
 */
#include "game/characters/bones/BoneAimController.h"

#include "game/characters/Actor.h"
#include "game/characters/actor/ActorStateDef.h"
#include "game/combat/WeaponDef.h"
#include "game/combat/WeaponInstance.h"
#include "scene/animation/AnimatedModelInstance.h"
#include "scene/animation/AnimationSource.h"
#include "scene/graph/RenderScene.h"
#include "scene/graph/SceneNode.h"
#include "scene/models/ModelDummy.h"

#include <algorithm>
#include <cmath>

namespace {

// The rates are the share of the remaining angle covered by one Update: at 0.3 a yaw going from 0
// to 1 reaches 0.3, 0.51, then 0.657; at 1.0 it arrives at once.
constexpr float LookRate = 0.3f;
constexpr float HeldAimRate = 0.3f;
constexpr float AttackAimRate = 1.0f;
// Below this the yaw counts as straight ahead and no longer relaxes.
constexpr float SettledYaw = 0.01f;
// The weapon whose hand bone turns is never limited.
constexpr float FullTurn = 6.2831855f;
constexpr float TwoPi = 6.2831855f;
constexpr float YawShare = 0.33333334f; // of the yaw, for each of spine, spine1 and neck
// The layer fades in over its first and out over its last 150 ms.
constexpr float FadePerMs = 0.006666667f;
// An attack state with no aim animation holds the spine once its animation passed this time.
constexpr int32_t AttackHoldMs = 100;
// The shortest step GetPreviousAimTime assumes.
constexpr int32_t ShortestStepMs = 15;
constexpr float SmallCosine = 0.000005f;
// Weapon types: carried as two models, one per hand; aimed by turning the hand bone.
constexpr int32_t TwoHandedWeaponType = 7;
constexpr int32_t HandAimedWeaponType = 8;
constexpr float Half = 0.5f;

// The bones of the aim layer, each taken when the model has it.
constexpr const char* AimBoneNames[] = {
    "Bip01_Spine1",      "Bip01_Neck",        "Bip01_Head",         "Bip01_R_Clavicle",
    "Bip01_RUpArmTwist", "Bip01_LUpArmTwist", "Bip01_RUpArmTwist1", "Bip01_LUpArmTwist1",
    "Bip01_R_ForeTwist", "Bip01_L_ForeTwist", "Bip01_R_ForeTwist1", "Bip01_L_ForeTwist1",
    "Bip01_L_Clavicle",  "Bip01_R_UpperArm",  "Bip01_L_UpperArm",   "Bip01_R_Forearm",
    "Bip01_L_Forearm",   "Bip01_R_Hand",      "Bip01_L_Hand",       "Bip01_R_Finger0",
    "Bip01_L_Finger0"};

// Rounding can push the dot products of unit vectors just past 1; acos and asin would give NaN,
// which would then stay in the angles for good.
float SafeAcos(float x) {
    return std::acos(std::clamp(x, -1.0f, 1.0f));
}
float SafeAsin(float x) {
    return std::asin(std::clamp(x, -1.0f, 1.0f));
}

// A time in ms from a float, truncated; out-of-range values (and NaN) cannot reach the integer.
int32_t TruncateMs(float ms) {
    // Tested first because clamp lets NaN through, and converting NaN to an integer is undefined.
    if (std::isnan(ms)) return 0;
    constexpr float Largest = 2147483520.0f; // the largest float below 2^31
    return int32_t(std::clamp(ms, -Largest, Largest));
}

Vec3 WorldPosition(const SceneNode& node) {
    const float* m = node.worldMatrix.m;
    return {m[12], m[13], m[14]};
}

Vec3 UnitDirection(const Vec3& from, const Vec3& to) {
    Vec3 d{to.x - from.x, to.y - from.y, to.z - from.z};
    Vec3Normalize(d);
    return d;
}

SceneNode* NodeByName(const AnimatedModelInstance& model, const char* name) {
    const int32_t index = model.FindNodeIndex(PooledString(name));
    return index >= 0 ? model.GetNode(uint32_t(index)) : nullptr;
}

// The heading of the rotation, as the ridden model's node gives it (0 where it is undefined).
float AttachmentHeading(const Quat& q) {
    const float s = 2.0f * (q.x * q.z + q.y * q.w);
    // Written as a negated range so that NaN fails it too.
    if (!(s >= -1.0f && s < 1.0f)) return 0.0f;
    const float c = std::cos(std::asin(s));
    if (std::fabs(c) <= SmallCosine) return 0.0f;
    float a =
        std::atan2(2.0f * (q.y * q.z - q.x * q.w) / c, (1.0f - 2.0f * (q.x * q.x + q.y * q.y)) / c);
    if (a < 0.0f) a += TwoPi;
    return a;
}

// The barrel dummies of the weapon's first and second model; the first stands in for the
// second on a weapon of one model.
SceneNode* FirstModelDummy(const WeaponInstance& slot) {
    return slot.muzzleNodes.empty() ? nullptr : slot.muzzleNodes[0];
}

SceneNode* SecondModelDummy(const WeaponInstance& slot) {
    if (slot.secondModel && slot.muzzleNodes.size() > 1 && slot.muzzleNodes[1])
        return slot.muzzleNodes[1];
    return FirstModelDummy(slot);
}

} // namespace

BoneAimController::BoneAimController(Actor* character) : owner(character) {}

Quat BoneAimController::RotationZ(float angle) {
    return Quat{0.0f, 0.0f, -std::sin(angle * Half), std::cos(angle * Half)};
}

// Pointers and flags of the former model are dropped first: a bonesRotated left set would make
// OnAnimationBound write the old skeleton's rotations into the new bones.
void BoneAimController::Bind() {
    head = spine = spine1 = neck = nullptr;
    barrelDummy = weaponDummy = nullptr;
    aimBones.clear();
    aimApplied = false;
    bonesRotated = false;
    if (instance) {
        head = NodeByName(*instance, "Bip01_Head");
        spine = NodeByName(*instance, "Bip01_Spine");
        spine1 = NodeByName(*instance, "Bip01_Spine1");
        neck = NodeByName(*instance, "Bip01_Neck");
        static const PooledString barrelName("Barrel_Dummy");
        static const PooledString weaponName("Weapon_Dummy");
        barrelDummy = instance->FindDummy(barrelName, 0);
        weaponDummy = instance->FindDummy(weaponName, 0);
        for (const char* name : AimBoneNames)
            if (SceneNode* node = NodeByName(*instance, name)) aimBones.push_back(MakeRecord(node));
    }
    // The new bone records have no sampled tables yet. With this cleared, SetAimAnimation samples
    // them even when it is given the same animation as before.
    aimAnimation = nullptr;
    BoneController::Bind();
}

void BoneAimController::SetMode(int32_t newMode) {
    if (newMode != mode) {
        yaw = 0.0f;
        pitch = 0.0f;
        forceAimUpdate = true;
    }
    mode = newMode;
}

void BoneAimController::SetAimAnimation(AnimationSource* animation, int32_t key) {
    // Clamped before the comparison, so -1 and 0 are the same key and do not interrupt a running
    // layer.
    key = std::max(key, 0);
    if (animation == aimAnimation && key == aimKey) return;
    // Has to run before SampleLayer works on the same bone records, while they still match the
    // applied layer.
    RestoreAimPose();
    aimBaseAnimation = CurrentAnimation();
    aimAnimation = animation;
    aimKey = key;
    // The model's own animation as aim animation is no layer: no tables (StartAim can still
    // set it playing, and tables of an earlier aim animation must not apply then).
    SampleLayer(aimBones, animation != aimBaseAnimation ? animation : nullptr, aimBaseAnimation);
    aimActive = false;
}

void BoneAimController::StartAim(float weight, bool restart) {
    aimWeight = weight;
    if (restart) aimStartTime = PlayerElapsedTime();
    aimActive = true;
}

int32_t BoneAimController::AimTimeAt(int32_t elapsedMs) const {
    // Player time since the start, scaled: 1500 elapsed, started at 1000, at speed 2 gives 1000.
    // The 64-bit difference cannot overflow.
    return TruncateMs(float(int64_t(elapsedMs) - aimStartTime) * aimSpeed);
}

int32_t BoneAimController::GetAimAnimationLength() const {
    return aimAnimation ? int32_t(std::min<uint32_t>(aimAnimation->lengthMs, INT32_MAX)) : 0;
}

bool BoneAimController::IsAimPlaying() const {
    if (!aimAnimation || !aimActive || CurrentAnimation() != aimBaseAnimation) return false;
    const int32_t t = AimTimeAt(PlayerElapsedTime());
    return t >= 0 && t < GetAimAnimationLength();
}

int32_t BoneAimController::GetAimTime() const {
    const int32_t t = AimTimeAt(PlayerElapsedTime());
    const int32_t length = GetAimAnimationLength();
    return t < 0 ? length : std::min(t, length);
}

int32_t BoneAimController::GetPreviousAimTime() const {
    int32_t step = ShortestStepMs;
    // When the animation has wrapped, time lies below previousTime and the difference is negative;
    // the minimum of 15 ms then takes its place.
    if (instance && instance->player)
        step = std::max(instance->player->time - instance->player->previousTime, ShortestStepMs);
    const int32_t t = AimTimeAt(PlayerElapsedTime() - step);
    const int32_t length = GetAimAnimationLength();
    return t < 0 ? length : std::min(t, length);
}

int32_t BoneAimController::MapAimTime(int32_t timeMs) const {
    // An aim animation of length 0 has no timeline to map onto.
    const int32_t length = GetAimAnimationLength();
    if (length <= 0) return timeMs;
    // Wraps over the layer's length and ignores aimStartTime: 600 ms at speed 1.5 on a layer of
    // 400 ms gives 900 % 400 = 100.
    return int32_t(uint32_t(TruncateMs(float(timeMs) * aimSpeed)) % uint32_t(length));
}

void BoneAimController::ApplyAimAnimation() {
    if (aimAnimation && aimActive && CurrentAnimation() == aimBaseAnimation) {
        const int32_t t = AimTimeAt(PlayerElapsedTime());
        const int32_t length = GetAimAnimationLength();
        if (t >= 0 && t < length) {
            aimApplied = true;
            // In a layer of 1000 ms, t = 75 gives 0.5 and t = 940 gives 0.4. One shorter than 300
            // ms never reaches full weight: 200 ms peaks at about 0.67.
            const float fade = std::clamp(float(std::min(t, length - t)) * FadePerMs, 0.0f, 1.0f);
            PoseLayer(aimBones, uint32_t(t), fade * aimWeight);
            return;
        }
        aimActive = false; // the aim animation has run out
    }
    RestoreAimPose();
}

void BoneAimController::RestoreAimPose() {
    if (!aimApplied) return;
    aimApplied = false;
    RestoreLayer(aimBones);
}

void BoneAimController::OnAnimationBound() {
    // The saved rotations date from the start of the last Update, before any layer was mixed in.
    if (bonesRotated) {
        bonesRotated = false;
        if (head) head->SetRotation(savedHeadRotation);
        if (spine) spine->SetRotation(savedSpineRotation);
        if (spine1) spine1->SetRotation(savedSpine1Rotation);
        if (neck) neck->SetRotation(savedNeckRotation);
    }
    RestoreAimPose();
    RestoreBlendPose();
}

void BoneAimController::Update() {
    // Saved before anything changes the bones. The layers run ahead of the procedural turn because
    // LookAt and Aim measure from the pose the layers leave.
    if (head) savedHeadRotation = head->rotation;
    if (spine) savedSpineRotation = spine->rotation;
    if (spine1) savedSpine1Rotation = spine1->rotation;
    if (neck) savedNeckRotation = neck->rotation;
    ApplyAimAnimation();
    ApplyBlend();
    if (mode == ModeLook) LookAt();
    if (mode == ModeAim) Aim();
}

BoneAimController::AimYaw BoneAimController::ComputeAimYaw(const Quat& rotation,
                                                           const Vec3& direction, float minimum,
                                                           float maximum) {
    const RenderScene* scene = RenderScene::GetCurrent();
    const Vec3 forward = scene ? scene->GetForwardAxis() : Vec3{0.0f, 1.0f, 0.0f};
    const Vec3 up = scene ? scene->GetUpAxis() : Vec3{0.0f, 0.0f, 1.0f};
    Vec3 f;
    QuaternionRotateVector(f, rotation, forward);
    f.z = 0.0f;
    Vec3Normalize(f);
    Vec3 d{direction.x, direction.y, 0.0f};
    Vec3Normalize(d);
    // acos gives only 0 to pi, so the sign comes from the cross product below. With forward (0, 1)
    // and up +z, direction (-1, 0) gives +pi/2 and (1, 0) gives -pi/2.
    float angle = SafeAcos(f.x * d.x + f.y * d.y);
    if (up.z * (f.x * d.y - f.y * d.x) < 0.0f) angle = -angle;
    const float limited = std::clamp(angle, minimum, maximum);
    return {limited, limited == angle};
}

void BoneAimController::ApplyWorldRotation(SceneNode& node, const Quat& q) {
    const Quat parentWorld = node.parent ? node.parent->GetWorldRotation() : Quat{};
    // The conjugate of a unit quaternion is its inverse, so the result is inverse(parent) * q *
    // parent * local: a turn in world space, stored relative to the parent.
    const Quat conjugate{-parentWorld.x, -parentWorld.y, -parentWorld.z, parentWorld.w};
    Quat local;
    QuaternionMultiply(local, parentWorld, node.rotation);
    QuaternionMultiply(local, q, local);
    QuaternionMultiply(local, conjugate, local);
    node.SetRotation(local);
}

void BoneAimController::ApplyYaw(float angle) {
    const Quat q = RotationZ(angle * YawShare);
    // An angle of 0.9 gives each bone 0.3; the shares add up because a bone also follows the turn
    // of its parent.
    for (SceneNode* node : {spine, spine1, neck})
        if (node) ApplyWorldRotation(*node, q);
}

void BoneAimController::LookAt() {
    if (!head) return;
    // This runs from the target to the head, the reverse of Aim, so d.z is positive for a lower
    // target and pitch has the same sign in both methods.
    const Vec3 d = UnitDirection(target, WorldPosition(*head));
    const AimYaw turn = ComputeAimYaw(head->GetWorldRotation(), d, -LookYawLimit, LookYawLimit);
    if (turn.within) {
        yaw += (turn.angle - yaw) * LookRate;
        pitch += (SafeAsin(d.z) - pitch) * LookRate;
        pitch = std::clamp(pitch, -PitchLimit, PitchLimit);
    } else if (std::fabs(yaw) > SettledYaw) {
        // Out of reach, the head eases back toward the animated pose: a yaw of 1.0 falls to 0.8,
        // then 0.64, until it is 0.01 or less.
        yaw *= RelaxFactor;
        pitch *= RelaxFactor;
    }
    ApplyWorldRotation(*head, RotationZ(yaw));
    Quat local;
    // The yaw above turns about the world's Z, the pitch about the head's own Z, hence the other
    // order of multiplication.
    QuaternionMultiply(local, head->rotation, RotationZ(pitch));
    head->SetRotation(local);
    bonesRotated = true;
}

void BoneAimController::AimWeaponBone() {
    const WeaponInstance* slot = owner->GetCurrent();
    SceneNode* bone = weaponDummy && weaponDummy->node ? weaponDummy->node->parent : nullptr;
    SceneNode* reference = slot ? FirstModelDummy(*slot) : nullptr;
    if (!bone || !reference) return;
    // This path aims at the weapon's laserTarget instead of target and turns by the whole angle at
    // once, leaving yaw and pitch untouched.
    const Vec3 d = UnitDirection(WorldPosition(*bone), slot->laserTarget);
    const AimYaw turn = ComputeAimYaw(reference->GetWorldRotation(), d, -FullTurn, FullTurn);
    ApplyWorldRotation(*bone, RotationZ(turn.angle));
    Quat local;
    QuaternionMultiply(local, bone->rotation, RotationZ(SafeAsin(d.z)));
    bone->SetRotation(local);
}

void BoneAimController::Aim() {
    if (!owner) return;
    const WeaponInstance* slot = owner->GetCurrent();
    const WeaponDef* weapon = slot ? slot->definition : nullptr;
    if (weapon && weapon->weaponType == HandAimedWeaponType && weapon->autoRotateWeapon) {
        AimWeaponBone();
        return;
    }
    if (!spine || !spine1 || !neck) return;
    const bool fromBarrel = barrelDummy && barrelDummy->node && owner->animHasBarrelTrack;
    SceneNode* reference =
        fromBarrel ? barrelDummy->node : (slot ? FirstModelDummy(*slot) : nullptr);
    if (!reference) return;

    int32_t t = PlayerTime();
    if (aimActive && aimAnimation) t = MapAimTime(t);
    const ActorStateDef* state = owner->currentState;
    const bool attack = state && state->Has(ActorStateDef::Attack);
    const bool reload = state && state->Has(ActorStateDef::Reload);
    // A reload holds the angles from its start, an attack only from 100 ms on and only with
    // neither a barrel reference nor a shoot animation.
    const bool held =
        reload || (attack && t >= AttackHoldMs && !fromBarrel && state->shootAnimation.IsEmpty());
    const float rate = attack ? AttackAimRate : HeldAimRate;
    // OnAnimationBound puts the saved rotations back only when this is set, so an aim outside an
    // attack state does not ask for it.
    bonesRotated = attack;

    // The old yaw is applied again because the newly sampled pose lacks it. A fired shot or a mode
    // change forces one recomputation despite the hold.
    if (held && !forceAimUpdate) {
        ApplyYaw(yaw);
    } else {
        forceAimUpdate = false;
        Vec3 origin = WorldPosition(*reference);
        Quat rotation = reference->GetWorldRotation();
        if (weapon && weapon->weaponType == TwoHandedWeaponType && !fromBarrel) {
            // Cannot be null here: without a barrel the reference is the weapon's first dummy, and
            // SecondModelDummy falls back to that one. The aim then starts midway between both
            // hands.
            SceneNode* second = SecondModelDummy(*slot);
            Quat between;
            QuaternionSlerp(between, rotation, second->GetWorldRotation(), Half);
            rotation = between;
            const Vec3 other = WorldPosition(*second);
            origin = {(origin.x + other.x) * Half, (origin.y + other.y) * Half,
                      (origin.z + other.z) * Half};
        }
        const Vec3 d = UnitDirection(origin, target);
        const AimYaw turn = ComputeAimYaw(rotation, d, -AimYawLimit, AimYawLimit);
        if (turn.within) {
            yaw += rate * (turn.angle - yaw);
            ApplyYaw(yaw);
        } else if (std::fabs(yaw) > SettledYaw) {
            // Beyond 90 degrees only the yaw relaxes; the pitch below keeps following the target.
            yaw *= RelaxFactor;
            ApplyYaw(yaw);
        }
        // Moves toward -asin(d.z): with d.z = 0.2 and pitch at 0, one update gives about -0.06 at
        // rate 0.3 and -0.2 at rate 1.
        pitch += rate * (-pitch - SafeAsin(d.z));
        pitch = std::clamp(pitch, -PitchLimit, PitchLimit);
    }

    // A rider's spine pitches against the heading of what it rides.
    float angle = pitch;
    const SceneNode* root = instance ? instance->GetNode(0) : nullptr;
    // Taken from the local angle, not from pitch, so the heading does not pile up over updates and
    // pitch keeps its limit.
    if (root && root->GetAttachTarget())
        angle -= AttachmentHeading(root->GetAttachTarget()->GetWorldRotation());
    Quat local;
    // Runs for held angles too, and only spine1 takes the pitch, about its own Z after the yaw.
    QuaternionMultiply(local, spine1->rotation, RotationZ(angle));
    spine1->SetRotation(local);
}
