/*
 * Collects quads into parallel position, texture and color arrays and draws them as one indexed
 * triangle list. Reset writes the index pattern ahead of time, Append only adds vertices, and
 * Flush lends the arrays to the geometry buffer for a single draw before emptying them. The
 * geometry buffer and render item are made by a flush that holds quads and finds a renderer, and
 * are kept for later flushes until Reset or destruction.
 */
#include "fx/particles/ParticleBatch.h"

#include "engine/core/System.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/RenderItem.h"
#include "render/driver/Renderer.h"

namespace {

// The corners of quad q, as offsets from its first vertex 4q.
constexpr uint16_t QuadCorners[ParticleBatch::IndicesPerQuad] = {0, 3, 1, 0, 2, 3};
constexpr uint16_t VerticesPerQuad = 4;
constexpr size_t FloatsPerPosition = 4;
constexpr size_t FloatsPerTexCoord = 2;
// Every array in client memory: the batch changes every frame.
constexpr int ClientArrays = 1, ClientIndices = 0;
constexpr uint32_t BatchAttributes =
    GeometryBufferBase::Positions | GeometryBufferBase::Colors | GeometryBufferBase::TexCoords0;

Renderer* SystemRenderer() {
    System* system = System::GetInstance();
    return system ? system->GetRenderer() : nullptr;
}

} // namespace

ParticleBatch::ParticleBatch(size_t maxQuads) {
    Reset(maxQuads);
}

ParticleBatch::~ParticleBatch() {
    ReleaseDrawObjects();
}

void ParticleBatch::Reset(size_t maxQuads) {
    quadIndices.resize(maxQuads * IndicesPerQuad);
    for (size_t quad = 0; quad < maxQuads; ++quad) {
        // Quad 2 starts at vertex 8 and gets the indices 8, 11, 9, 8, 10, 11. Indices are 16-bit,
        // so one batch can address at most 65536 vertices, or 16384 quads.
        const auto first = static_cast<uint16_t>(quad * VerticesPerQuad);
        for (size_t corner = 0; corner < IndicesPerQuad; ++corner) {
            quadIndices[quad * IndicesPerQuad + corner] =
                static_cast<uint16_t>(first + QuadCorners[corner]);
        }
    }
    // Room for one vertex to start with.
    positions = std::vector<float>();
    positions.reserve(FloatsPerPosition);
    // Assigning an empty vector gives up the old storage, which clear() would keep.
    texCoords = std::vector<float>();
    texCoords.reserve(FloatsPerTexCoord);
    colors = std::vector<uint32_t>();
    colors.reserve(1);
    ReleaseDrawObjects();
}

// The capacity stays, so a batch that has reached its usual size fills again without allocating.
void ParticleBatch::Clear() {
    positions.clear();
    texCoords.clear();
    colors.clear();
}

// The quads held between two flushes must stay within the maxQuads of the last Reset, because the
// index array is not extended here. A quad's color is repeated for its four vertices.
void ParticleBatch::Append(const std::vector<ParticleQuad>& quads) {
    for (const ParticleQuad& quad : quads) {
        for (int corner = 0; corner < VerticesPerQuad; ++corner) {
            const Vec3& c = quad.corners[corner];
            positions.insert(positions.end(), {c.x, c.y, c.z, 0.0f});
            texCoords.insert(texCoords.end(),
                             {quad.texCoords[corner * 2], quad.texCoords[corner * 2 + 1]});
            colors.push_back(quad.color);
        }
    }
}

bool ParticleBatch::MakeDrawObjects() {
    if (geometry && item) return true;
    if (!SystemRenderer()) return false;
    geometry = RenderCreateGeometryBuffer(ClientArrays, ClientArrays, ClientArrays, ClientArrays,
                                          ClientIndices);
    if (!geometry) return false;
    geometry->attributeMask = BatchAttributes;
    geometry->Build();
    item = RenderCreateItem();
    if (!item) return false;
    item->SetGeometry(geometry);
    item->SetTransform(nullptr);
    item->Register();
    return true;
}

void ParticleBatch::ReleaseDrawObjects() {
    // The item was given the geometry, so it goes first.
    delete item;
    item = nullptr;
    if (geometry) RenderReleaseGeometryBuffer(geometry);
    geometry = nullptr;
}

bool ParticleBatch::Flush(Material& material) {
    const size_t vertices = GetVertexCount();
    if (vertices == 0) return false;
    if (MakeDrawObjects()) {
        GeometryBuffer& g = *geometry;
        g.topology = GeometryBufferBase::List;
        g.primitive = GeometryBufferBase::Triangles;
        g.vertexCount = static_cast<uint32_t>(vertices);
        // Two quads are 8 vertices, and 8 / 4 * 6 gives 12 indices.
        g.drawCount = static_cast<uint32_t>(vertices / VerticesPerQuad * IndicesPerQuad);
        g.SetPositions(positions.data());
        g.SetTexCoords(0, texCoords.data());
        g.SetColors(colors.data());
        g.SetIndices(quadIndices.data());
        g.ClearChanged();
        item->SetMaterial(&material);
        Renderer* renderer = SystemRenderer();
        renderer->Submit(item);
        // The queue is flushed at once because the array pointers are withdrawn and the arrays
        // emptied right after.
        renderer->FlushQueue();
        g.SetPositions(nullptr);
        g.SetTexCoords(0, nullptr);
        g.SetColors(nullptr);
        g.SetIndices(nullptr);
    }
    Clear();
    return true;
}
