/*
 * Gathers vertices and triangles in memory and lays them out as the bytes of a collision file.
 * AddBox is built on AddVertex and AddTriangle, so a box ends up as plain geometry in the same two
 * arrays. Bytes writes the arrays behind their counts without changing the writer, and SaveFile
 * stores that result.
 */
#include "tools/lib/CollisionWriter.h"

#include <cstring>
#include <fstream>
#include <stdexcept>

namespace {

void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    // Shifting takes the low byte first whatever the byte order of the host is.
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
void PutF32(std::vector<uint8_t>& out, float f) {
    uint32_t bits;
    // Copying the bits is the well-defined way to see a float as an integer; 1.0f goes out as 00
    // 00 80 3F.
    std::memcpy(&bits, &f, sizeof bits);
    PutU32(out, bits);
}

// Corner i of a box has +x when bit 0 of its pattern is set, and so on; faces outward.
constexpr int BoxCornerSigns[8][3] = {{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1},
                                      {-1, -1, 1},  {1, -1, 1},  {1, 1, 1},  {-1, 1, 1}};
// Two triangles per side, in the order -z, -y, +x, +y, -x, +z. The winding carries the direction:
// for 0, 2, 1 the cross product of the edges from corner 0 points to -z, out of the box. Swapping
// two indices turns the face inward.
constexpr int BoxFaces[12][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 4}, {1, 5, 4}, {1, 2, 5}, {2, 6, 5},
                                 {2, 3, 6}, {3, 7, 6}, {3, 0, 7}, {0, 4, 7}, {4, 5, 6}, {6, 7, 4}};

} // namespace

uint16_t CollisionWriter::AddVertex(const CollisionVertex& v) {
    // Checked before the push, so the last vertex accepted gets index 65535, the largest that 16
    // bits hold.
    if (vertices.size() >= MaxVertices) throw std::length_error("collision: too many vertices");
    vertices.push_back(v);
    return uint16_t(vertices.size() - 1);
}

// Indices are stored as given and not compared with the vertex count; keeping them in range is up
// to the caller.
void CollisionWriter::AddTriangle(uint16_t a, uint16_t b, uint16_t c, uint32_t flags) {
    triangles.push_back({a, b, c, 0, flags});
}

void CollisionWriter::AddBox(const CollisionVertex& centre, const CollisionVertex& size,
                             uint32_t flags) {
    uint16_t first = 0;
    for (int i = 0; i < 8; ++i) {
        // Half the edge length goes to either side of the centre: centre 5 and size 4 give 3 and
        // 7.
        const uint16_t at = AddVertex({centre.x + 0.5f * size.x * float(BoxCornerSigns[i][0]),
                                       centre.y + 0.5f * size.y * float(BoxCornerSigns[i][1]),
                                       centre.z + 0.5f * size.z * float(BoxCornerSigns[i][2])});
        // The eight corners are added one after another, so the faces can address them as first +
        // 0 to first + 7.
        if (i == 0) first = at;
    }
    for (const auto& f : BoxFaces)
        AddTriangle(uint16_t(first + f[0]), uint16_t(first + f[1]), uint16_t(first + f[2]), flags);
}

std::vector<uint8_t> CollisionWriter::Bytes() const {
    std::vector<uint8_t> out;
    PutU32(out, version);
    PutU32(out, uint32_t(vertices.size()));
    for (const CollisionVertex& v : vertices) {
        PutF32(out, v.x);
        PutF32(out, v.y);
        PutF32(out, v.z);
    }
    PutU32(out, skippedEntries);
    // The skipped entries are written as zeros; a count of 3 adds 36 bytes.
    out.resize(out.size() + size_t(skippedEntries) * 12, 0);
    PutU32(out, uint32_t(triangles.size()));
    for (const CollisionTriangleRecord& t : triangles) {
        PutU16(out, t.a);
        PutU16(out, t.b);
        PutU16(out, t.c);
        PutU16(out, t.unused);
        PutU32(out, t.flags);
    }
    return out;
}

bool CollisionWriter::SaveFile(const std::string& path) const {
    const std::vector<uint8_t> bytes = Bytes();
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(file);
}
