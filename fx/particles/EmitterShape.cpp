/*
 * Turns elapsed time into new particles for one emitter. A shape is read or cloned, placed by
 * UpdateTransform when its effect moves, and stepped by Emit, which adds up fractional particles,
 * takes records from the manager, has the owner's definition fill them, lists them with the owner
 * and lets the derived kind's Place position them. Without an owner nothing is emitted, but the
 * clock still runs.
 */
#include "fx/particles/EmitterShape.h"

#include "engine/core/DataReader.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleDef.h"
#include "fx/particles/ParticleEffect.h"
#include "fx/particles/ParticleEmitter.h"
#include "fx/particles/ParticleManager.h"
#include "fx/particles/ParticleMath.h"
#include "fx/particles/ParticleRandom.h"
#include "fx/particles/ShapeAxes.h"

#include <algorithm>
#include <vector>

namespace {

constexpr float MsPerSecond = 1000.0f;
constexpr float RandomCentre = 3.0f;
constexpr float RandomLow = 2.0f;

// The particles of one emission, shared by every shape.
std::vector<Particle*>& ScratchList() {
    static std::vector<Particle*> list;
    return list;
}

} // namespace

EmitterShape::EmitterShape(ShapeAxes& kindAxes) : axes(&kindAxes) {
    axes->Refresh();
}

EmitterShape::EmitterShape(const EmitterShape& other) : axes(other.axes) {
    *this = other;
    // The assignment copied every field, so these two are reset after it; randomState was copied
    // as well, and a clone starts on its source's random sequence.
    owner = nullptr;
    pending = 0.0f;
    axes->Refresh();
}

bool EmitterShape::Read(DataReader& in) {
    uint32_t boundA = 0, boundB = 0, emitted = 0, fill = 0;
    if (!in.U32(durationMs) || !in.U32(boundA) || !in.U32(boundB) || !in.U8(loop) ||
        !in.ReadVec3(localOffset) || !in.U32(emitted) || !in.F32(speed) || !in.U32(fill) ||
        !in.F32(radius) || !in.F32(spread) || !in.ReadVec4(localRotation))
        return false;
    SetWindow(boundA, boundB);
    elapsedMs = 0;
    count = emitted == 0 ? 1.0f : static_cast<float>(emitted);
    fillVolume = static_cast<int32_t>(fill);
    if (owner && owner->effect) {
        UpdateTransform(*owner->effect);
    } else {
        PlaceIn(Vec3{}, Quat{});
    }
    return true;
}

// With a cycle of 500 ms, bounds 800 and 200 give a window of 200 to 500 ms and a rate of 1000 /
// 300, about 3.33 per second, so that count particles add up over those 0.3 s.
void EmitterShape::SetWindow(uint32_t boundA, uint32_t boundB) {
    emitStartMs = std::min(std::min(boundA, boundB), durationMs);
    emitEndMs = std::min(std::max(boundA, boundB), durationMs);
    // An empty window gives infinity, and the window test then emits nothing.
    windowRate = MsPerSecond / static_cast<float>(emitEndMs - emitStartMs);
}

void EmitterShape::UpdateTransform(const ParticleEffect& effect) {
    PlaceIn(effect.GetPosition(), effect.GetRotation());
}

void EmitterShape::PlaceIn(const Vec3& position, const Quat& rotation) {
    worldPosition = Plus(position, Rotated(rotation, localOffset));
    worldRotation = FirstThen(localRotation, rotation);
}

float EmitterShape::NextSigned() {
    randomState = NextParticleRandom(randomState);
    // The float drawn lies in [2, 4), so taking off 3 centres it on zero.
    return ParticleRandomFloat(randomState) - RandomCentre;
}

float EmitterShape::NextDistance() {
    randomState = NextParticleRandom(randomState);
    return ParticleRandomFloat(randomState) - RandomLow;
}

void EmitterShape::Emit(float seconds, int32_t ms) {
    if (finished) return;
    float amount = 0.0f;
    // The window is tested with the time before this step, and a step that ends the cycle still
    // emits what it has due.
    if (elapsedMs >= emitStartMs && elapsedMs < emitEndMs) {
        const float factor = owner ? owner->emitFactor : 0.0f;
        // With count 100, factor 1 and a 1000 ms window, 0.016 s adds 1.6: one particle comes out
        // and 0.6 stays pending for the next step.
        amount = std::min(count * factor * windowRate * seconds, count);
    }
    pending += amount;
    elapsedMs += static_cast<uint32_t>(ms);
    if (elapsedMs >= durationMs) {
        if (loop) {
            elapsedMs = 0;
        } else {
            finished = 1;
        }
    }
    if (!(pending >= 1.0f)) return;
    const auto due = static_cast<int64_t>(pending);
    pending -= static_cast<float>(due);

    std::vector<Particle*>& fresh = ScratchList();
    fresh.clear();
    ParticleManager* manager = ParticleManager::GetInstance();
    // The due particles have already left pending, so they are dropped here, not saved up.
    if (!manager || !owner || !owner->def) return;
    owner->ForgetStaleRecords();
    // Once the manager is full it stays full for the rest of this emission.
    for (int64_t i = 0; i < due; ++i) {
        Particle* p = manager->AcquireParticle();
        if (!p) break;
        fresh.push_back(p);
    }
    if (fresh.empty()) return;
    owner->def->InitParticles(fresh.data(), fresh.size());
    std::vector<Particle*>& current = owner->CurrentParticles();
    current.insert(current.end(), fresh.begin(), fresh.end());
    for (Particle* p : fresh) Place(*p);
}
