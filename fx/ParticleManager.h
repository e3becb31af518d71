#pragma once
// The particles of the level's effects: the switches and the buffers they are drawn from.
// Constructing it makes it the particle manager; the pointer is cleared when it goes. The
// particles and their drawing come with the particle code.
#include "engine/core/InstanceHolder.h"
#include "engine/core/Vec3.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ParticleManager : public InstanceHolder<ParticleManager> {
public:
    // The most live particles, and so the most quads of one batch.
    static constexpr int32_t DefaultParticleCapacity = 6000;
    static constexpr size_t IndicesPerQuad = 6;

    ParticleManager() { ResetBuffers(); }

    // Back to the default capacity; the batch arrays start again with room for one vertex and
    // the quad indices are written anew.
    void ResetBuffers();
    // Per frame, after the scene.
    void Render() { ++renderCount; }

    int32_t GetParticleCapacity() const { return particleCapacity; }
    const std::vector<uint16_t>& GetQuadIndices() const { return quadIndices; }
    size_t GetBatchVertexRoom() const { return batchPositions.capacity(); }
    uint32_t GetRenderCount() const { return renderCount; }

    bool enabled = true;
    uint8_t psCutoff = 1; // fades particles that fill much of the view; the scripts switch it

private:
    int32_t particleCapacity = DefaultParticleCapacity;
    std::vector<uint16_t> quadIndices;
    std::vector<Vec3> batchPositions;
    std::vector<uint32_t> batchColours;
    std::vector<float> batchTexCoords; // two per vertex
    uint32_t renderCount = 0;
};
