#pragma once
// Writes collision-geometry files: u32 version (100), u32 n and n vertices of three f32, u32 m
// and m skipped 12-byte entries, u32 t and t triangles of u16 a, b, c, u16 (unused), u32
// surface flags; little-endian.
#include <cstdint>
#include <string>
#include <vector>

struct CollisionVertex {
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

struct CollisionTriangleRecord {
    uint16_t a = 0, b = 0, c = 0;
    uint16_t unused = 0;
    uint32_t flags = 0;
};

class CollisionWriter {
public:
    static constexpr uint32_t Version = 100;
    static constexpr uint32_t MaxVertices = 65536; // triangle indices are 16 bits

    // The index of the vertex; std::length_error past MaxVertices.
    uint16_t AddVertex(const CollisionVertex& v);
    void AddTriangle(uint16_t a, uint16_t b, uint16_t c, uint32_t flags);
    // A box of the given centre and full edge lengths, as 8 vertices and 12 outward faces.
    void AddBox(const CollisionVertex& centre, const CollisionVertex& size, uint32_t flags);
    // A height-field grid: columns x rows cells of the given cell size from origin, the height
    // of each grid point from height (column, row); two upward triangles per cell.
    template <class Height>
    void AddGrid(const CollisionVertex& origin, uint32_t columns, uint32_t rows, float cell,
                 uint32_t flags, Height height);

    // Entries of the skipped second array (12 bytes each).
    void SetSkippedEntries(uint32_t count) { skippedEntries = count; }
    void SetVersion(uint32_t value) { version = value; }

    size_t VertexCount() const { return vertices.size(); }
    size_t TriangleCount() const { return triangles.size(); }

    std::vector<uint8_t> Bytes() const;
    bool SaveFile(const std::string& path) const;

private:
    uint32_t version = Version;
    std::vector<CollisionVertex> vertices;
    uint32_t skippedEntries = 0;
    std::vector<CollisionTriangleRecord> triangles;
};

template <class Height>
void CollisionWriter::AddGrid(const CollisionVertex& origin, uint32_t columns, uint32_t rows,
                              float cell, uint32_t flags, Height height) {
    const auto first = uint32_t(vertices.size());
    for (uint32_t r = 0; r <= rows; ++r)
        for (uint32_t c = 0; c <= columns; ++c)
            AddVertex(
                {origin.x + float(c) * cell, origin.y + float(r) * cell, origin.z + height(c, r)});
    auto at = [&](uint32_t c, uint32_t r) { return uint16_t(first + r * (columns + 1) + c); };
    for (uint32_t r = 0; r < rows; ++r) {
        for (uint32_t c = 0; c < columns; ++c) {
            AddTriangle(at(c, r), at(c + 1, r), at(c + 1, r + 1), flags);
            AddTriangle(at(c, r), at(c + 1, r + 1), at(c, r + 1), flags);
        }
    }
}
