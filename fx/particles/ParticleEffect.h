#pragma once
// One placed, running particle effect: emitters that share a world position and rotation, are
// stepped together and finish together. Made from a pool's template effect.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>
#include <vector>

class ParticleEmitter;

class ParticleEffect {
public:
    // Step lengths an effect takes, whatever the logic step.
    static constexpr int32_t MinStepMs = 10;
    static constexpr int32_t MaxStepMs = 50;

    ParticleEffect() = default;
    ParticleEffect(const ParticleEffect&) = delete;
    ParticleEffect& operator=(const ParticleEffect&) = delete;
    // Releases the emitters and leaves the particle manager's registered list.
    ~ParticleEffect();

    // Every template emitter cloned, the template's placement and active flag copied.
    static std::shared_ptr<ParticleEffect> CreateFromTemplate(const ParticleEffect& source);

    // Takes the emitter (deleted by DeleteParticleEmitter with its last share).
    void AddEmitter(ParticleEmitter* emitter);
    void ClearEmitters();
    void RemoveEmitter(const ParticleEmitter* emitter);

    // Each moves the shapes and the forces that follow the effect.
    void SetPosition(const Vec3& newPosition);
    void SetRotation(const Quat& newRotation);
    void SetTransform(const Vec3& newPosition, const Quat& newRotation);

    // One step of the application's logic step, held to 10..50 ms.
    void Update();
    // The same with a given step length in ms.
    void UpdateBy(int32_t stepMs);
    // Starts every shape's cycle again; live particles go on.
    void Restart();
    void SetFadeDistances(float nearDistance, float farDistance);
    // Ends emission; with kill, every particle ends at the next step.
    void Stop(bool kill);
    // Draws the emitters at once when the manager does not draw this effect.
    void SubmitEmitters();

    const Vec3& GetPosition() const { return position; }
    const Quat& GetRotation() const { return rotation; }
    const std::vector<std::shared_ptr<ParticleEmitter>>& GetEmitters() const { return emitters; }

    uint8_t active = 1;
    uint8_t finished = 0;
    uint8_t registered = 0;
    uint8_t autoRelease = 1;

private:
    void PropagateTransform();

    std::vector<std::shared_ptr<ParticleEmitter>> emitters;
    Vec3 position;
    Quat rotation;
};
