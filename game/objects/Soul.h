#pragma once
// One soul of the soul pool: a glowing pickup that bursts out of a point, scatters and slows,
// then turns sideways and curves in to the player's aim point, trailing a ribbon and its travel
// sound, and pays one coin when it arrives. It borrows its travel effect from the effect
// manager and its ribbon from the trail manager and gives both back when it is collected or
// its slot is released.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"
#include "sound/SoundEventPlayer.h"

#include <cstdint>

class AimTarget;
class SoulDef;
class Trail;
struct EffectSlot;

class Soul {
public:
    static constexpr int32_t StateScattering = 0;
    static constexpr int32_t StateHoming = 1;
    static constexpr int32_t StateCollected = 3;
    // Homing starts at this speed or below, while moving or within the near distance.
    static constexpr float HomingSpeed = 3.0f;
    static constexpr float NearDistance = 5.0f;
    static constexpr float TopSpeed = 20.0f;
    // Speed lost per millisecond while scattering and gained while homing.
    static constexpr float Deceleration = 0.03f;
    static constexpr float Acceleration = 0.015f;
    // The heading eases toward the goal by this share per millisecond (1 / 450).
    static constexpr float TurnRate = 0.0022222225f;
    static constexpr float CollectDistance = 0.5f;
    static constexpr int32_t CollectFadeMs = 200;

    Soul() = default;
    // Removes a remaining travel effect; the sound player releases its labels.
    ~Soul();
    Soul(const Soul&) = delete;
    Soul& operator=(const Soul&) = delete;

    // Sets off from the position with its travel effect, ribbon and sound; needs a template.
    void Spawn(const Vec3& at);
    // One step of dt milliseconds; a soul without a target stays where it is.
    void Update(int32_t dt);
    // The coin, the impact effect at the target, and the slot freed.
    void Collect();
    // Stores the position and moves the travel effect.
    void SetPosition(const Vec3& at);
    // A collected soul is always off; off releases the visuals.
    void SetActive(bool on);
    // On spawns the travel effect when there is none; off releases the visuals.
    void SetEffectShown(bool on);

    int32_t state = StateCollected;
    float speed = 0.0f;
    EffectSlot* effect = nullptr;
    Trail* trail = nullptr;
    const SoulDef* soulTemplate = nullptr;
    Vec3 direction;
    Vec3 heading;
    const AimTarget* target = nullptr;
    SoundEventPlayer sound;
    Vec3 position;
    Quat rotation;
    bool active = false;
    bool effectShown = false;

private:
    void ReleaseVisuals();
};
