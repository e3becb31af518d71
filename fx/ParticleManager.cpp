/*
 * Sets up the particle buffers: the quad index list is filled once for the full capacity, while
 * the batch arrays start empty.
 */
#include "fx/ParticleManager.h"

namespace {

// The corners of quad q, as offsets from its first vertex 4q.
constexpr uint16_t QuadCorners[ParticleManager::IndicesPerQuad] = {0, 3, 1, 0, 2, 3};
constexpr uint16_t VerticesPerQuad = 4;
constexpr size_t TexCoordsPerVertex = 2;

} // namespace

void ParticleManager::ResetBuffers() {
    particleCapacity = DefaultParticleCapacity;
    const size_t quads = static_cast<size_t>(DefaultParticleCapacity);
    quadIndices.resize(quads * IndicesPerQuad);
    for (size_t quad = 0; quad < quads; ++quad) {
        // The last index is 5999 * 4 + 3 = 23999, so 16 bits suffice; quad 2 gets 8, 11, 9, 8, 10,
        // 11.
        const auto first = static_cast<uint16_t>(quad * VerticesPerQuad);
        for (size_t corner = 0; corner < IndicesPerQuad; ++corner) {
            quadIndices[quad * IndicesPerQuad + corner] =
                static_cast<uint16_t>(first + QuadCorners[corner]);
        }
    }
    // Assigning a new vector drops the old storage, which clear() would keep.
    batchPositions = std::vector<Vec3>();
    batchPositions.reserve(1);
    batchColours = std::vector<uint32_t>();
    batchColours.reserve(1);
    batchTexCoords = std::vector<float>();
    batchTexCoords.reserve(TexCoordsPerVertex);
}
