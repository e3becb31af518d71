/*
 * Finds the arrays inside a sub-mesh's vertex block without copying them. VertexBlockOutputMask
 * works out which attributes a request gets from the format bits, and WalkVertexBlock then steps
 * through the block in file order, noting a pointer where an array is wanted. Arrays that are
 * present but not wanted are stepped over all the same, because each one's place depends on the
 * lengths before it. BlockCursor does the bounds checks for these steps.
 */
#include "scene/models/VertexBlockLayout.h"

#include "scene/models/ModelFileFormat.h"

#include <cstring>

namespace {

constexpr uint32_t MaskPositions = 0x1;
constexpr uint32_t MaskNormals = 0x2;
constexpr uint32_t MaskTangents0 = 0x4;
constexpr uint32_t MaskColors = 0x40;
constexpr uint32_t MaskTexCoords0 = 0x80;
constexpr uint32_t PaddingLengthBytes = 2;

// A cursor that refuses to move past the end.
struct BlockCursor {
    const uint8_t* data;
    uint32_t size;
    uint32_t at = 0;

    const uint8_t* Here() const { return data + at; }
    bool Advance(uint64_t bytes) {
        // at never exceeds size, so the subtraction cannot wrap; the 64-bit byte count keeps
        // vertex count times element size from wrapping before the test.
        if (bytes > uint64_t(size - at)) return false;
        at += uint32_t(bytes);
        return true;
    }
    // An array of bytes, then its u16 padding length and the padding.
    bool StepOver(uint64_t bytes) {
        // An array of 12 bytes with a padding length of 4 moves the cursor by 12 + 2 + 4 = 18;
        // with 17 bytes left the step fails.
        if (!Advance(bytes) || size - at < PaddingLengthBytes) return false;
        uint16_t padding = 0;
        memcpy(&padding, Here(), sizeof padding);
        return Advance(PaddingLengthBytes + uint64_t(padding));
    }
};

} // namespace

uint32_t VertexBlockOutputMask(const VertexBlockShape& shape, uint32_t request) {
    const uint32_t f = shape.vertexFormat;
    uint32_t out = 0;
    if ((request & MaskPositions) && (f & ModelFile::Positions)) out |= MaskPositions;
    if ((request & MaskNormals) && (f & ModelFile::Normals)) out |= MaskNormals;
    if ((request & MaskColors) && (f & ModelFile::Colors)) out |= MaskColors;
    if (f & ModelFile::Tangents) {
        if (shape.skinned) {
            // A skinned mesh with tangents gets set 0 whether or not the request names it.
            out |= MaskTangents0;
        } else {
            const uint32_t sets = shape.tangentSetCount < ModelFile::MaxTangentSets
                                      ? shape.tangentSetCount
                                      : ModelFile::MaxTangentSets;
            // Only requested sets the file has get through: a request of 0xC gives 0xC with two
            // sets in the file, but 0x4 with one.
            for (uint32_t i = 0; i < sets; ++i) out |= request & (MaskTangents0 << i);
        }
    }
    for (uint32_t i = 0; i < ModelFile::TexCoordSetCount; ++i)
        if ((request & (MaskTexCoords0 << i)) && (f & (ModelFile::TexCoords0 << i)))
            out |= MaskTexCoords0 << i;
    return out;
}

bool WalkVertexBlock(const uint8_t* data, uint32_t size, const VertexBlockShape& shape,
                     uint32_t request, VertexBlockLayout& out, const char*& why) {
    // Pointers are filled in as the walk goes, so after a false return the layout may be half
    // filled and must not be used.
    out = VertexBlockLayout();
    out.mask = VertexBlockOutputMask(shape, request);
    const uint32_t f = shape.vertexFormat;
    const uint64_t v = shape.vertexCount;
    BlockCursor cursor{data, size};
    why = "an array runs past the end of the vertex block";
    // In a skinned block the walk looks for no positions, normals or tangents and starts at the
    // colours.
    if (!shape.skinned) {
        if (f & ModelFile::Positions) {
            if (request & MaskPositions) out.positions = cursor.Here();
            if (!cursor.StepOver(v * ModelFile::VectorBytes)) return false;
        }
        if (f & ModelFile::Normals) {
            if (request & MaskNormals) out.normals = cursor.Here();
            if (!cursor.StepOver(v * ModelFile::VectorBytes)) return false;
        }
        if ((f & (ModelFile::Tangents | ModelFile::SkippedTangents)) != 0) {
            // Sets marked as skipped still take up room: the cursor passes each of them, but none
            // is handed over.
            const bool used = (f & ModelFile::SkippedTangents) == 0;
            for (uint32_t i = 0; i < shape.tangentSetCount; ++i) {
                // Sets beyond the maximum are stepped over as well, or the colours would be read
                // from the wrong place.
                if (used && i < ModelFile::MaxTangentSets && (request & (MaskTangents0 << i)))
                    out.tangents[i] = cursor.Here();
                if (!cursor.StepOver(v * ModelFile::VectorBytes)) return false;
            }
        }
    }
    if (f & ModelFile::Colors) {
        if (request & MaskColors) out.colors = cursor.Here();
        if (!cursor.StepOver(v * ModelFile::ColorBytes)) return false;
    }
    uint32_t table[ModelFile::TexCoordSetCount];
    // The table is expected even when the format names no uv set.
    if (size - cursor.at < ModelFile::UvTableBytes) return false;
    memcpy(table, cursor.Here(), sizeof table);
    cursor.Advance(ModelFile::UvTableBytes);
    for (uint32_t i = 0; i < ModelFile::TexCoordSetCount; ++i) {
        // A set has an array only when its format bit is set and its table entry equals its own
        // number. Otherwise the cursor stays put, and the next array begins right here.
        if ((f & (ModelFile::TexCoords0 << i)) == 0 || table[i] != i) continue;
        if (request & (MaskTexCoords0 << i)) out.texCoords[i] = cursor.Here();
        if (!cursor.StepOver(v * ModelFile::TexCoordBytes)) return false;
    }
    out.indices = cursor.Here();
    // Advance and not StepOver: no padding length follows the indices.
    if (!cursor.Advance(uint64_t(shape.indexCount) * sizeof(uint16_t))) return false;
    for (uint32_t i = 0; i < shape.indexCount; ++i) {
        uint16_t index = 0;
        // Copied out because the array may start at an odd address; aligning happens after the
        // walk.
        memcpy(&index, out.indices + i * sizeof(uint16_t), sizeof index);
        // With 10 vertices index 9 passes and 10 fails; with none, any index fails.
        if (index >= v) {
            why = "an index is not below the vertex count";
            return false;
        }
    }
    return true;
}
