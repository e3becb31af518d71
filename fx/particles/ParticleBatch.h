#pragma once
// The vertex arrays of one particle batch and the geometry buffer and render item that draw
// it: quads are appended, then one flush draws them all with one material. The arrays stay in
// client memory and are re-read at every draw. Without a renderer a flush only counts.
#include "fx/particles/ParticleQuad.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class GeometryBuffer;
class Material;
class RenderItem;

class ParticleBatch {
public:
    static constexpr size_t IndicesPerQuad = 6;

    explicit ParticleBatch(size_t maxQuads);
    ~ParticleBatch();
    ParticleBatch(const ParticleBatch&) = delete;
    ParticleBatch& operator=(const ParticleBatch&) = delete;

    // Writes the quad index pattern for maxQuads again and lets the draw objects go: they are
    // made anew at the next flush (after a lost context the old ones are gone).
    void Reset(size_t maxQuads);
    void Clear();
    void Append(const std::vector<ParticleQuad>& quads);
    // Draws the batch with the material and empties it; false when it held nothing.
    bool Flush(Material& material);

    size_t GetVertexCount() const { return colors.size(); }
    size_t GetVertexRoom() const { return colors.capacity(); }
    const std::vector<uint16_t>& GetQuadIndices() const { return quadIndices; }

private:
    bool MakeDrawObjects();
    void ReleaseDrawObjects();

    std::vector<uint16_t> quadIndices;
    std::vector<float> positions; // x, y, z, 0 per vertex
    std::vector<float> texCoords; // u, v per vertex
    std::vector<uint32_t> colors; // memory bytes R, G, B, A
    GeometryBuffer* geometry = nullptr;
    RenderItem* item = nullptr;
};
