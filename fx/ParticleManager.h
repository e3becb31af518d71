#pragma once
// The particles of the level's effects: the switches and the quad buffers they are drawn from.
// Constructing it makes it the particle manager; the pointer is cleared when it goes.
#include "engine/core/InstanceHolder.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class ParticleManager : public InstanceHolder<ParticleManager> {
public:
    static constexpr uint32_t DefaultQuadCapacity = 6000;
    static constexpr uint32_t VerticesPerQuad = 4;
    static constexpr uint32_t IndicesPerQuad = 6;
    // Position, colour and texture coordinates of one vertex, in floats.
    static constexpr uint32_t FloatsPerVertex = 9;

    ParticleManager() { ResetBuffers(); }

    // Back to the default quad capacity, with the vertex, index and sort buffers sized for it.
    void ResetBuffers();
    // Per frame.
    void Render() { ++renderCount; }

    uint32_t GetQuadCapacity() const { return quadCapacity; }
    size_t GetVertexFloatCount() const { return vertices.size(); }
    size_t GetIndexCount() const { return indices.size(); }
    size_t GetSortSlotCount() const { return sortKeys.size(); }
    uint32_t GetRenderCount() const { return renderCount; }

    bool particlesEnabled = true;
    uint8_t cutoffEnabled = 0; // set and cleared by the level scripts

private:
    uint32_t quadCapacity = 0;
    std::vector<float> vertices;
    std::vector<uint16_t> indices;
    std::vector<uint32_t> sortKeys;
    uint32_t renderCount = 0;
};
