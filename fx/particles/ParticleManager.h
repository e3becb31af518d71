#pragma once
// Every particle record of the game and the per-frame pass over the registered effects: it
// hands out records to the emitter shapes (at most particleCapacity live), sets each emitter's
// emission factor from its camera distance, groups the emitters by material into batches drawn
// farthest emitter first, and recycles the records that have ended. Constructing it makes it the
// particle manager; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"
#include "fx/particles/Particle.h"
#include "fx/particles/ParticleBatch.h"
#include "fx/particles/ParticleQuadBuilder.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class ParticleEffect;
class ParticleEmitter;
class RenderTargetBase;

class ParticleManager : public InstanceHolder<ParticleManager> {
public:
    // The most live particles, and so the most quads of one batch.
    static constexpr int32_t DefaultParticleCapacity = 6000;
    static constexpr size_t IndicesPerQuad = 6;
    // The render key of an emitter: its material's cache id plus this times its sort group.
    static constexpr int32_t SortGroupKeyStep = 10000;

    ParticleManager() : batch(DefaultParticleCapacity), generation(++lastGeneration) {}
    ~ParticleManager();

    // Which manager's records an emitter holds: each manager gets a number of its own (never
    // 0); NoGeneration while no manager exists.
    static constexpr uint32_t NoGeneration = 0;
    static uint32_t CurrentGeneration() {
        const ParticleManager* manager = GetInstance();
        return manager ? manager->generation : NoGeneration;
    }

    // Back to the default capacity; the batch arrays start again with room for one vertex, the
    // quad indices are written anew and the draw objects are made again at the next draw (after
    // a lost context), the old ones released.
    void ResetBuffers();
    // Per frame, after the scene: sets emission factors, draws and recycles ended particles.
    // Nothing at all while enabled is clear.
    void Render();
    // Draws one emitter at once.
    void DrawEmitter(ParticleEmitter* emitter);

    // A record appended to the live list, or null at the capacity. Recycled records come first.
    Particle* AcquireParticle();
    // Both set or clear the effect's flag; the list changes only while a manager exists.
    static void RegisterEffect(ParticleEffect* effect);
    static void UnregisterEffect(ParticleEffect* effect);

    int32_t GetParticleCapacity() const { return particleCapacity; }
    const std::vector<uint16_t>& GetQuadIndices() const { return batch.GetQuadIndices(); }
    size_t GetBatchVertexRoom() const { return batch.GetVertexRoom(); }
    // Draw calls of the last render: one per batch that held quads.
    uint32_t GetDrawCalls() const { return drawCalls; }
    uint32_t GetRenderCount() const { return renderCount; }
    size_t GetLiveCount() const { return liveParticles[currentLive].size(); }
    size_t GetFreeCount() const { return freeParticles.size(); }
    const std::vector<ParticleEffect*>& GetRegisteredEffects() const { return registeredEffects; }
    // The quads of every batch of the last render, in drawing order.
    const std::vector<ParticleQuad>& GetLastQuads() const { return lastQuads; }
    // The batches of the last render, in drawing order: the emitters of each, farthest first.
    const std::vector<std::vector<const ParticleEmitter*>>& GetLastBatches() const {
        return lastBatches;
    }

    static constexpr const char* DistortionTargetName = "distort_fb";
    // profileForTesting's value for "this device's profile".
    static constexpr int32_t DeviceProfile = -1;

    bool enabled = true;
    uint8_t distortionDrawn = 0; // a distortion batch was drawn in the last render
    uint8_t psCutoff = 1; // fades particles that fill much of the view; the scripts switch it
    // For tests: the device profile that decides the distortion pass.
    int32_t profileForTesting = DeviceProfile;

private:
    // The current scene's camera, or one at the origin looking nowhere.
    ParticleView CurrentView() const;
    void CollectEmitter(ParticleEmitter* emitter, const Vec3& camera);
    void DrawBatches(const ParticleView& view, bool distortion);
    // Distortion emitters, on the devices that draw them, into "distort_fb".
    void DrawDistortion(const ParticleView& view);
    bool BindDistortionTarget();
    void RestoreRenderTarget();
    void AppendEmitterQuads(ParticleEmitter& emitter, const ParticleView& view);
    void RecycleEnded();
    void ReleaseAllParticles();

    int32_t particleCapacity = DefaultParticleCapacity;
    std::vector<std::unique_ptr<Particle>> records;
    std::vector<Particle*> liveParticles[2];
    int32_t currentLive = 0;
    std::vector<Particle*> freeParticles;
    std::vector<ParticleEffect*> registeredEffects;
    std::map<int32_t, std::vector<ParticleEmitter*>> groupsByKey;
    std::vector<std::vector<const ParticleEmitter*>> lastBatches;
    ParticleQuadBuilder quadBuilder;
    std::vector<ParticleQuad> quads;     // of the emitter being built
    std::vector<ParticleQuad> lastQuads; // of the whole render
    ParticleBatch batch;
    RenderTargetBase* distortionTarget = nullptr;
    RenderTargetBase* savedRenderTarget = nullptr;
    bool distortionTargetBound = false;
    bool distortionTargetMissingLogged = false;
    uint32_t drawCalls = 0;
    uint32_t renderCount = 0;
    const uint32_t generation;
    static inline uint32_t lastGeneration = NoGeneration;
};
