#pragma once
// Where and when an emitter's particles are born: a cycle of durationMs with an emission window
// in it, count particles over one window, placed and aimed by the shape kind. The shape's world
// placement follows its owner's effect.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>

class DataReader;
class ParticleEffect;
class ParticleEmitter;
struct Particle;
struct ShapeAxes;

class EmitterShape {
public:
    static constexpr float DefaultCount = 100.0f;
    static constexpr float DefaultSpeed = 1.0f;
    static constexpr float DefaultSpread = 3.1415927f;
    // A spread of at least pi - 0.05 is a full ring or sphere.
    static constexpr float FullSpread = 3.1415927f - 0.05f;

    virtual ~EmitterShape() = default;

    // A copy of the settings and the clock, without owner and pending emission.
    virtual std::unique_ptr<EmitterShape> Clone() const = 0;
    // Advances the clock and emits the particles due in this step.
    void Emit(float seconds, int32_t ms);
    // World position and rotation from the effect's placement.
    void UpdateTransform(const ParticleEffect& effect);

    // The shape record of a template; false when it ends early.
    bool Read(DataReader& in);
    // The emission window from two bounds in either order, each limited to the cycle.
    void SetWindow(uint32_t boundA, uint32_t boundB);

    ParticleEmitter* owner = nullptr;
    uint32_t durationMs = 0;
    uint32_t elapsedMs = 0;
    uint32_t emitStartMs = 0;
    uint32_t emitEndMs = 0;
    float windowRate = 0.0f;
    Vec3 localOffset;
    Vec3 worldPosition;
    float count = DefaultCount;
    float speed = DefaultSpeed;
    int32_t fillVolume = 0;
    uint8_t finished = 0;
    uint8_t loop = 0;
    float pending = 0.0f;
    float radius = 0.0f;
    float spread = DefaultSpread;
    uint32_t randomState = 1;
    Quat localRotation;
    Quat worldRotation;

protected:
    // Shapes of one kind share their axes, refreshed from the current scene whenever a shape of
    // the kind is made or copied.
    explicit EmitterShape(ShapeAxes& kindAxes);
    // Every setting and the clock; not the owner, not the pending emission.
    EmitterShape(const EmitterShape& other);
    EmitterShape& operator=(const EmitterShape& other) = default;

    // Places and aims one particle just emitted.
    virtual void Place(Particle& particle) = 0;
    // The shape's generator: in [-1, 1) and in [0, 2).
    float NextSigned();
    float NextDistance();

    ShapeAxes* axes;

private:
    // Placement from the effect's position and rotation.
    void PlaceIn(const Vec3& position, const Quat& rotation);
};
