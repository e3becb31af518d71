#include "fx/ParticleManager.h"

void ParticleManager::ResetBuffers() {
    quadCapacity = DefaultQuadCapacity;
    vertices.assign(size_t{quadCapacity} * VerticesPerQuad * FloatsPerVertex, 0.0f);
    indices.resize(size_t{quadCapacity} * IndicesPerQuad);
    // Two triangles per quad; the indices wrap at 16 bits as the draw batches do.
    for (uint32_t quad = 0; quad < quadCapacity; ++quad) {
        const auto first = static_cast<uint16_t>(quad * VerticesPerQuad);
        uint16_t* index = &indices[size_t{quad} * IndicesPerQuad];
        index[0] = first;
        index[1] = static_cast<uint16_t>(first + 1);
        index[2] = static_cast<uint16_t>(first + 2);
        index[3] = static_cast<uint16_t>(first + 2);
        index[4] = static_cast<uint16_t>(first + 1);
        index[5] = static_cast<uint16_t>(first + 3);
    }
    sortKeys.assign(quadCapacity, 0);
}
