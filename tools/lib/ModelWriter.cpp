/*
 * Serialises a model description depth first: nodes, then groups, their meshes, and each mesh's
 * sub-meshes. The mesh's vertex format and skinned flag are handed down to its sub-meshes and
 * decide which arrays appear, so a reader needs both to find its way. A count override changes
 * just the number written; the loops still follow the real data. Node, group, mesh and sub-mesh
 * records stop right after a version word other than the current one, and the next record follows
 * directly.
 */
#include "tools/lib/ModelWriter.h"

#include "tools/lib/StreamWriter.h"

namespace {

constexpr int TexCoordSetCount = 8;
constexpr size_t FloatsPerVertex = 4;
constexpr size_t FloatsPerTexCoord = 2;

void WriteVec3(StreamWriter& out, const Vec3& v) {
    out.F32(v.x);
    out.F32(v.y);
    out.F32(v.z);
}

// The length comes before the filler bytes, so a padding of 0 still writes its 16-bit field.
void WritePadding(StreamWriter& out, uint16_t padding) {
    out.U16(padding);
    for (uint16_t i = 0; i < padding; ++i) out.U8(0xA5);
}

// count floats from values, 0 where values is short, then the padding.
void WriteFloats(StreamWriter& out, const std::vector<float>& values, size_t count,
                 uint16_t padding) {
    for (size_t i = 0; i < count; ++i) out.F32(i < values.size() ? values[i] : 0.0f);
    WritePadding(out, padding);
}

// Without an explicit table, entry i is i, which marks all eight sets as stored and leaves the
// choice to the format bits.
std::array<uint32_t, 8> UvTable(const ModelSubMeshDescription& subMesh) {
    if (subMesh.uvTable) return *subMesh.uvTable;
    std::array<uint32_t, 8> table{};
    for (uint32_t i = 0; i < TexCoordSetCount; ++i) table[i] = i;
    return table;
}

void WriteNode(StreamWriter& out, const ModelNodeDescription& node) {
    out.U32(node.version);
    if (node.version != ModelRecordVersion) return;
    out.String(node.name);
    out.U8(uint8_t(node.type));
    out.S16(node.parent);
    WriteVec3(out, node.position);
    out.F32(node.rotation.x);
    out.F32(node.rotation.y);
    out.F32(node.rotation.z);
    out.F32(node.rotation.w);
    WriteVec3(out, node.scale);
    out.U16(uint16_t(node.properties.size()));
    for (const auto& [key, value] : node.properties) {
        out.String(key);
        out.String(value);
    }
}

void WriteSkinPart(StreamWriter& out, const ModelSubMeshDescription& subMesh, uint32_t format) {
    out.U16(subMesh.nodeIndex);
    const size_t rigid = subMesh.rigidVertices.size();
    out.U16(subMesh.rigidCount.value_or(uint16_t(rigid)));
    // The test uses the real list, not the count written: with no rigid vertices, an overriding
    // rigidCount stands alone with no arrays after it.
    if (rigid > 0) {
        for (uint16_t v : subMesh.rigidVertices) out.U16(v);
        auto vectors = [&](const std::vector<Vec3>& values) {
            for (size_t i = 0; i < rigid; ++i)
                WriteVec3(out, i < values.size() ? values[i] : Vec3{});
        };
        if (format & ModelHasPositions) vectors(subMesh.rigidPositions);
        if (format & ModelHasNormals) vectors(subMesh.rigidNormals);
        // Each tangent bit writes an array of its own here, so a format with both bits holds
        // rigidTangents twice. The vertex block tests the two bits together and writes its sets
        // once.
        if (format & ModelHasTangents) vectors(subMesh.rigidTangents);
        if (format & ModelSkipsTangents) vectors(subMesh.rigidTangents);
    }
    out.U16(subMesh.boneCount.value_or(uint16_t(subMesh.bones.size())));
    for (const ModelBoneDescription& bone : subMesh.bones) {
        out.U16(bone.node);
        out.U16(bone.influenceCount.value_or(uint16_t(bone.influences.size())));
        for (const ModelInfluenceDescription& influence : bone.influences) {
            out.U16(influence.vertex);
            WriteVec3(out, influence.position);
            // The normals bit alone governs both vectors; the tangent bits play no part in the
            // size of an influence.
            if (format & ModelHasNormals) {
                WriteVec3(out, influence.normal);
                WriteVec3(out, influence.tangent);
            }
            out.F32(influence.weight);
        }
    }
}

void WriteSubMesh(StreamWriter& out, const ModelSubMeshDescription& subMesh, uint32_t format,
                  bool skinned) {
    out.U32(subMesh.version);
    if (subMesh.version != ModelRecordVersion) return;
    WriteVec3(out, subMesh.boundsCentre);
    out.U16(subMesh.vertexCount);
    out.U16(subMesh.indexCount.value_or(uint16_t(subMesh.indices.size())));
    out.U16(subMesh.tangentSetCount);
    out.String(subMesh.material);
    out.U16(subMesh.textureCount.value_or(uint16_t(subMesh.textures.size())));
    for (const std::string& texture : subMesh.textures) out.String(texture);
    // The block is built in a buffer of its own because its size has to be written ahead of it.
    // The skin part comes after the block and is not counted in that size.
    const std::vector<uint8_t> block = WriteVertexBlock(subMesh, format, skinned);
    out.U32(subMesh.blockSize.value_or(uint32_t(block.size())));
    out.Bytes(block.data(), block.size());
    if (skinned) WriteSkinPart(out, subMesh, format);
}

void WriteMesh(StreamWriter& out, const ModelMeshDescription& mesh) {
    out.U32(mesh.version);
    if (mesh.version != ModelRecordVersion) return;
    out.U8(mesh.skinned ? 1 : 0);
    out.U32(mesh.vertexFormat);
    WriteVec3(out, mesh.boundsMin);
    WriteVec3(out, mesh.boundsMax);
    out.U16(mesh.subMeshCount.value_or(uint16_t(mesh.subMeshes.size())));
    for (const ModelSubMeshDescription& subMesh : mesh.subMeshes)
        WriteSubMesh(out, subMesh, mesh.vertexFormat, mesh.skinned);
}

void WriteGroup(StreamWriter& out, const ModelMeshGroupDescription& group) {
    out.U32(group.version);
    if (group.version != ModelRecordVersion) return;
    out.U32(group.node);
    out.U16(group.meshCount.value_or(uint16_t(group.meshes.size())));
    for (const auto& [slot, mesh] : group.meshes) {
        out.U8(slot);
        WriteMesh(out, mesh);
    }
}

} // namespace

std::vector<uint8_t> WriteVertexBlock(const ModelSubMeshDescription& subMesh, uint32_t format,
                                      bool skinned) {
    StreamWriter out;
    out.U16(subMesh.headerSize);
    for (uint16_t i = 0; i < subMesh.headerSize; ++i) out.U8(0x5A);
    const size_t vertexFloats = size_t(subMesh.vertexCount) * FloatsPerVertex;
    // Skinned blocks leave out positions, normals and tangents, since the skin part carries them
    // per rigid vertex or influence. Colours, uv sets and indices stay in the block either way.
    if (!skinned) {
        if (format & ModelHasPositions)
            WriteFloats(out, subMesh.positions, vertexFloats, subMesh.padding);
        if (format & ModelHasNormals)
            WriteFloats(out, subMesh.normals, vertexFloats, subMesh.padding);
        if ((format & (ModelHasTangents | ModelSkipsTangents)) != 0) {
            // The number of arrays follows tangentSetCount, not the list: a count of 2 with one
            // array given writes the second as zeros.
            for (uint16_t set = 0; set < subMesh.tangentSetCount; ++set) {
                static const std::vector<float> none;
                WriteFloats(out, set < subMesh.tangents.size() ? subMesh.tangents[set] : none,
                            vertexFloats, subMesh.padding);
            }
        }
    }
    if (format & ModelHasColors) {
        // Vertices without a colour get all bits set, unlike the float arrays, whose gaps are
        // filled with 0.
        for (size_t i = 0; i < subMesh.vertexCount; ++i)
            out.U32(i < subMesh.colors.size() ? subMesh.colors[i] : 0xFFFFFFFFu);
        WritePadding(out, subMesh.padding);
    }
    const std::array<uint32_t, 8> table = UvTable(subMesh);
    // The table takes eight words whatever the format. A positions-only block of 3 vertices and 3
    // indices, with no header bytes or padding, is 2 + 48 + 2 + 32 + 6 = 90 bytes.
    for (uint32_t entry : table) out.U32(entry);
    for (uint32_t set = 0; set < TexCoordSetCount; ++set) {
        // A set needs both its format bit and a table entry equal to its own number. Set 2 has bit
        // 0x40; if entry 2 holds 5, the set is left out although the bit is on.
        if ((format & (ModelHasTexCoords0 << set)) == 0 || table[set] != set) continue;
        WriteFloats(out, subMesh.texCoords[set], size_t(subMesh.vertexCount) * FloatsPerTexCoord,
                    subMesh.padding);
    }
    for (uint16_t index : subMesh.indices) out.U16(index);
    return out.Data();
}

std::vector<uint8_t> WriteModel(const ModelDescription& model) {
    StreamWriter out;
    // Unlike the nested records, the model goes on writing after a differing version word.
    out.U32(model.version);
    out.U16(model.nodeCount.value_or(uint16_t(model.nodes.size())));
    for (const ModelNodeDescription& node : model.nodes) WriteNode(out, node);
    out.U8(model.flag);
    out.U16(model.groupCount.value_or(uint16_t(model.groups.size())));
    for (const ModelMeshGroupDescription& group : model.groups) WriteGroup(out, group);
    return out.Data();
}
