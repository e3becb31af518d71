#pragma once
// Constants of the ".zor" model file: the record version, the vertex-format bits of a mesh
// record and the limits of the vertex block.
#include <cstdint>

namespace ModelFile {

// The only accepted value of every record's version word.
constexpr uint32_t RecordVersion = 100;
// Mesh groups have six LOD slots; a larger slot byte means slot 0.
constexpr uint32_t LodSlotCount = 6;
// Geometry buffers carry at most four tangent sets.
constexpr uint32_t MaxTangentSets = 4;
constexpr uint32_t TexCoordSetCount = 8;

// Vertex-format bits.
constexpr uint32_t Positions = 0x1;
constexpr uint32_t Normals = 0x2;
constexpr uint32_t Tangents = 0x4;
constexpr uint32_t Colors = 0x8;
constexpr uint32_t TexCoords0 = 0x10; // set i is TexCoords0 << i
constexpr uint32_t SkippedTangents = 0x1000;

// Bytes per vertex of the vertex-block arrays.
constexpr uint32_t VectorBytes = 16;
constexpr uint32_t ColorBytes = 4;
constexpr uint32_t TexCoordBytes = 8;
constexpr uint32_t UvTableBytes = 32;
// Bytes of an influence record in the file, without and with normals.
constexpr uint32_t InfluenceBytes = 18;
constexpr uint32_t InfluenceWithNormalBytes = 42;

} // namespace ModelFile
