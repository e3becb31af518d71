#pragma once
// The bone controller of every character. After each sampled pose it plays, in this order:
// the aim layer, an upper-body animation named by the state and mixed over arms, shoulders,
// spine, neck and head with 150 ms fades, on a clock of its own that starts when the character
// starts aiming (the weapon code times its shots against it); the base's blend layer; and the
// procedural aim: in weapon mode the spine turns so that the weapon points at the target, in
// look mode the head turns toward it, both limited in angle and approached gradually.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "scene/animation/BoneController.h"

#include <cstdint>
#include <vector>

class Actor;
class SceneNode;
struct ModelDummy;

class BoneAimController : public BoneController {
public:
    enum Mode : int32_t { ModeOff = 0, ModeAim = 1, ModeLook = 2 };
    // Turns beyond the limits let the current angles relax by this factor per update.
    static constexpr float RelaxFactor = 0.8f;
    static constexpr float PitchLimit = 0.43633232f; // 25 degrees
    static constexpr float LookYawLimit = 1.134464f; // 65 degrees
    static constexpr float AimYawLimit = 1.5707964f; // 90 degrees

    // The angle to a direction, as ComputeAimYaw gives it, and whether it lay within the limits.
    struct AimYaw {
        float angle = 0.0f;
        bool within = true;
    };

    explicit BoneAimController(Actor* owner);

    void Update() override;
    void OnAnimationBound() override;
    void Bind() override;

    // A new mode starts from straight ahead and recomputes the spine aim at once.
    void SetMode(int32_t newMode);
    int32_t GetMode() const { return mode; }
    // The state's aim animation; a new one waits for StartAim. Negative keys count as 0.
    void SetAimAnimation(AnimationSource* animation, int32_t key);
    // Plays the aim layer at the weight; restart starts its clock now.
    void StartAim(float weight, bool restart);
    void SetAimSpeed(float speed) { aimSpeed = speed; }
    float GetAimSpeed() const { return aimSpeed; }
    // The layer runs on the model's animation it was set on and within its length.
    bool IsAimPlaying() const;
    // The layer's time, at most its length (the length when below 0); and one step earlier.
    int32_t GetAimTime() const;
    int32_t GetPreviousAimTime() const;
    int32_t GetAimAnimationLength() const;
    int32_t GetAimStartTime() const { return aimStartTime; }
    // A time of the state's animation on the layer's timeline; unchanged without one.
    int32_t MapAimTime(int32_t timeMs) const;

    // The angle about the scene's up axis from the forward axis turned by rotation to the
    // horizontal part of direction, limited to [minimum, maximum].
    static AimYaw ComputeAimYaw(const Quat& rotation, const Vec3& direction, float minimum,
                                float maximum);
    // The rotation about Z by angle.
    static Quat RotationZ(float angle);

    Actor* owner = nullptr;
    // The world point to aim or look at, written by the character every step.
    Vec3 target;
    bool bonesRotated = false;
    // One-shot: recompute the spine aim on the next update even where the state holds it.
    bool forceAimUpdate = false;
    float yaw = 0.0f;
    float pitch = 0.0f;
    Quat savedHeadRotation;
    Quat savedSpineRotation;
    Quat savedSpine1Rotation;
    Quat savedNeckRotation;
    SceneNode* head = nullptr;
    SceneNode* spine = nullptr;
    SceneNode* spine1 = nullptr;
    SceneNode* neck = nullptr;
    const ModelDummy* barrelDummy = nullptr;
    const ModelDummy* weaponDummy = nullptr;
    float aimWeight = 0.0f;
    float aimSpeed = 0.0f;
    std::vector<BoneRecord> aimBones;
    AnimationSource* aimBaseAnimation = nullptr;
    AnimationSource* aimAnimation = nullptr;
    int32_t aimKey = 0;
    int32_t aimStartTime = 0;
    bool aimActive = false;
    bool aimApplied = false;

private:
    int32_t mode = ModeOff;

    // The aim time from an elapsed time of the model player.
    int32_t AimTimeAt(int32_t elapsedMs) const;
    void ApplyAimAnimation();
    void RestoreAimPose();
    void LookAt();
    void Aim();
    // A weapon aimed by turning the parent bone of the hand dummy.
    void AimWeaponBone();
    // Turns spine, spine1 and neck about the world's Z axis by a third of the angle each.
    void ApplyYaw(float angle);
    // The node's world rotation becomes q times its old one.
    static void ApplyWorldRotation(SceneNode& node, const Quat& q);
};
