/*
 * Reads the rigid vertices and bone table of a sub-mesh, later loads the influences of each bone,
 * and turns both into posed vertices. Read only steps over the influences and remembers where the
 * table starts; LoadInfluences returns there and packs them with the weight already multiplied in.
 * Before each Skin call the caller must set rigidTransform and fill boneMatrices in the order of
 * boneNodeIndices. The vertex format of the mesh decides in all three which streams exist, so a
 * change to one must be matched in the others.
 */
#include "scene/models/SkinSubMesh.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelFileFormat.h"

#include <cstring>

namespace {

// Output vertices and the parts of a packed influence are both laid out as x, y, z and a fourth
// float.
constexpr uint32_t FloatsPerRecord = 4;
constexpr uint32_t VectorFileBytes = 12;

bool ReadVectors(DataReader& reader, std::vector<Vec3>& out, uint16_t count) {
    out.resize(count);
    for (Vec3& v : out)
        if (!reader.ReadVec3(v)) return false;
    return true;
}

// Points are row vectors, so the translation sits in elements 12 to 14. Only three floats are
// written; the caller sets the fourth.
void TransformPoint(float* out, const Matrix4& m, const Vec3& p) {
    out[0] = p.x * m.m[0] + p.y * m.m[4] + p.z * m.m[8] + m.m[12];
    out[1] = p.x * m.m[1] + p.y * m.m[5] + p.z * m.m[9] + m.m[13];
    out[2] = p.x * m.m[2] + p.y * m.m[6] + p.z * m.m[10] + m.m[14];
}

// Leaves the translation out, so moving a node does not alter its normals or tangents.
void TransformDirection(float* out, const Matrix4& m, const Vec3& d) {
    out[0] = d.x * m.m[0] + d.y * m.m[4] + d.z * m.m[8];
    out[1] = d.x * m.m[1] + d.y * m.m[5] + d.z * m.m[9];
    out[2] = d.x * m.m[2] + d.y * m.m[6] + d.z * m.m[10];
}

// out.xyz += the weighted record in (x, y, z, w) through m; w scales the translation.
void AddWeighted(float* out, const Matrix4& m, const float* in) {
    // With weight 0.25, a point at x = 4 is stored as (1, 0, 0, 0.25). A matrix that only moves by
    // 8 along x adds 1 + 0.25 * 8 = 3, which is a quarter of the moved point's 12. The other bones
    // of the vertex add the rest.
    out[0] += in[0] * m.m[0] + in[1] * m.m[4] + in[2] * m.m[8] + in[3] * m.m[12];
    out[1] += in[0] * m.m[1] + in[1] * m.m[5] + in[2] * m.m[9] + in[3] * m.m[13];
    out[2] += in[0] * m.m[2] + in[1] * m.m[6] + in[2] * m.m[10] + in[3] * m.m[14];
}

} // namespace

bool SkinSubMesh::ReadVersioned(DataReader& reader) {
    return SubMesh::ReadVersioned(reader);
}

bool SkinSubMesh::Read(DataReader& reader) {
    if (!SubMesh::Read(reader)) return false;
    const uint32_t format = meshData->vertexFormat;
    const char* name = reader.GetStream().GetName().c_str();
    uint16_t rigidCount = 0;
    if (!reader.U16(nodeIndex) || !reader.U16(rigidCount)) return false;
    if (rigidCount > 0) {
        // Asked before the resize, so a count the data cannot back is refused before memory is
        // taken for it.
        if (!reader.CanHold(rigidCount, sizeof(uint16_t), "rigid vertices")) return false;
        rigidVertexIndices.resize(rigidCount);
        for (uint16_t& index : rigidVertexIndices) {
            if (!reader.U16(index)) return false;
            // An index equal to vertexCount is already out of range.
            if (index >= vertexCount)
                return reader.Fail("%s: rigid vertex %u of %u vertices", name, index, vertexCount);
        }
        // The streams follow one another in this fixed order, each with rigidCount entries. Entry
        // k of each belongs to the vertex in rigidVertexIndices[k].
        if ((format & ModelFile::Positions) && !ReadVectors(reader, rigidPositions, rigidCount))
            return false;
        if ((format & ModelFile::Normals) && !ReadVectors(reader, rigidNormals, rigidCount))
            return false;
        if ((format & ModelFile::Tangents) && !ReadVectors(reader, rigidTangents, rigidCount))
            return false;
        if ((format & ModelFile::SkippedTangents) &&
            !reader.Skip(uint32_t(rigidCount) * VectorFileBytes))
            return false;
    }
    // Skinning writes every rigid vertex from its stored position.
    if (rigidCount > 0 && (format & ModelFile::Positions) == 0)
        return reader.Fail("%s: rigid vertices without positions", name);
    // Marks the bone count itself, not the first influence, because LoadInfluences reads the count
    // again.
    influenceOffset = reader.Tell();
    uint16_t boneCount = 0;
    if (!reader.U16(boneCount) || !reader.CanHold(boneCount, 2 * sizeof(uint16_t), "bones"))
        return false;
    boneNodeIndices.resize(boneCount);
    boneInfluences.resize(boneCount);
    boneMatrices.assign(boneCount, nullptr);
    // In the file an influence has both a normal and a tangent or neither, so only the Normals bit
    // changes its size. LoadInfluences reads 2 + 12 + 4 = 18 bytes, or 42 with the two vectors.
    const uint32_t influenceBytes = (format & ModelFile::Normals)
                                        ? ModelFile::InfluenceWithNormalBytes
                                        : ModelFile::InfluenceBytes;
    // Walks the whole table although the influences are not kept: this collects the node indices,
    // finds truncated data early and leaves the reader behind the record.
    for (uint16_t b = 0; b < boneCount; ++b) {
        uint16_t count = 0;
        if (!reader.U16(boneNodeIndices[b]) || !reader.U16(count) ||
            !reader.CanHold(count, influenceBytes, "influences") ||
            !reader.Skip(uint32_t(count) * influenceBytes))
            return false;
    }
    return true;
}

bool SkinSubMesh::PrepareSkinning() {
    // Every sub-mesh of the mesh reads its influences again when one builds its geometry.
    for (uint32_t i = 0; i < meshData->subMeshCount; ++i) {
        auto* skin = dynamic_cast<SkinSubMesh*>(meshData->subMeshes[i].get());
        // Each one seeks to its own offset in this sub-mesh's stream, so their order does not
        // matter. The first failure ends the loop.
        if (skin && skin->HasRecord() && !skin->LoadInfluences(*stream)) return false;
    }
    return true;
}

bool SkinSubMesh::LoadInfluences(Stream& from) {
    const uint32_t format = meshData->vertexFormat;
    DataReader reader(from);
    if (!reader.Seek(influenceOffset)) return false;
    uint16_t boneCount = 0;
    // The count must match the first reading, since boneInfluences was sized then and is indexed
    // by b below.
    if (!reader.U16(boneCount) || boneCount != boneNodeIndices.size()) return false;
    const bool normals = (format & ModelFile::Normals) != 0;
    // Tangents are kept only together with normals, the same rule Skin applies.
    const bool tangents = normals && (format & ModelFile::Tangents) != 0;
    const uint16_t stride = tangents  ? BoneInfluences::TangentStride
                            : normals ? BoneInfluences::NormalStride
                                      : BoneInfluences::PositionStride;
    uint32_t dropped = 0;
    for (uint16_t b = 0; b < boneCount; ++b) {
        uint16_t node = 0;
        uint16_t count = 0;
        if (!reader.U16(node) || !reader.U16(count)) return false;
        BoneInfluences& bone = boneInfluences[b];
        bone.stride = stride;
        // Starts at zero and grows with each influence kept, so count never covers elements that
        // were not filled. The buffer has room for the file's full count and may end up partly
        // unused.
        bone.count = 0;
        bone.data = std::make_unique<uint8_t[]>(size_t(count) * stride);
        for (uint16_t k = 0; k < count; ++k) {
            uint16_t vertex = 0;
            Vec3 position;
            Vec3 normal;
            Vec3 tangent;
            float weight = 0.0f;
            if (!reader.U16(vertex) || !reader.ReadVec3(position)) return false;
            if (normals && (!reader.ReadVec3(normal) || !reader.ReadVec3(tangent))) return false;
            if (!reader.F32(weight)) return false;
            // Tested only after the whole influence has been read, so that dropping one leaves the
            // reader at the start of the next.
            if (vertex >= vertexCount) {
                ++dropped;
                continue;
            }
            float element[3 * FloatsPerRecord] = {
                position.x * weight, position.y * weight, position.z * weight, weight,
                normal.x * weight,   normal.y * weight,   normal.z * weight,   0.0f,
                tangent.x * weight,  tangent.y * weight,  tangent.z * weight,  0.0f};
            uint8_t* out = bone.data.get() + size_t(bone.count) * stride;
            const uint32_t index = vertex;
            // Copies the first 16, 32 or 48 bytes of element, cutting off the parts the stride has
            // no room for, and the vertex index takes the last four.
            memcpy(out, element, stride - sizeof index);
            memcpy(out + stride - sizeof index, &index, sizeof index);
            ++bone.count;
        }
    }
    if (dropped > 0)
        LogErrorPrintf("Model %s: %u bone influences name a vertex past %u; dropped",
                       from.GetName().c_str(), dropped, vertexCount);
    return true;
}

void SkinSubMesh::Skin(float* positionsOut, float* normalsOut, float* tangentsOut,
                       uint32_t outCount) {
    const uint32_t format = meshData->vertexFormat;
    const bool normals = (format & ModelFile::Normals) != 0 && normalsOut;
    const bool tangents = normals && (format & ModelFile::Tangents) != 0 && tangentsOut;
    const size_t floats = size_t(outCount) * FloatsPerRecord;
    // Outputs the format has no stream for may be null.
    auto clear = [&](float* out) {
        if (out && floats > 0) memset(out, 0, floats * sizeof(float));
    };
    // Bone contributions are added up, so the outputs must start at zero. A vertex that no rigid
    // entry or bone reaches stays there.
    clear(positionsOut);
    clear(normals ? normalsOut : nullptr);
    if (format & ModelFile::Tangents) clear(tangentsOut);
    if (rigidTransform) {
        const Matrix4& m = *rigidTransform;
        for (size_t k = 0; k < rigidVertexIndices.size(); ++k) {
            const uint32_t v = rigidVertexIndices[k];
            // The index was checked against vertexCount when read, but the buffer's size is the
            // caller's outCount.
            if (v >= outCount) continue;
            float* p = positionsOut + size_t(v) * FloatsPerRecord;
            // Rigid vertices are assigned, not added, so this pass has to run before the bones.
            // Vertex 7 fills floats 28 to 30, and float 31 becomes 1.
            TransformPoint(p, m, rigidPositions[k]);
            p[3] = 1.0f;
            if (normals)
                TransformDirection(normalsOut + size_t(v) * FloatsPerRecord, m, rigidNormals[k]);
            if (tangents && k < rigidTangents.size())
                TransformDirection(tangentsOut + size_t(v) * FloatsPerRecord, m, rigidTangents[k]);
        }
    }
    for (size_t j = 0; j < boneInfluences.size(); ++j) {
        const Matrix4* matrix = boneMatrices[j];
        // Each pointer serves one call. A bone that gets no matrix before the next call adds
        // nothing, instead of following an old pointer.
        boneMatrices[j] = nullptr;
        const BoneInfluences& bone = boneInfluences[j];
        if (!matrix || !bone.data) continue;
        const Matrix4& m = *matrix;
        const uint32_t indexAt = bone.stride - sizeof(uint32_t);
        for (uint16_t k = 0; k < bone.count; ++k) {
            const uint8_t* element = bone.data.get() + size_t(k) * bone.stride;
            uint32_t v = 0;
            memcpy(&v, element + indexAt, sizeof v);
            if (v >= outCount) continue;
            float record[3 * FloatsPerRecord];
            // Fills only the parts this stride holds. The normal and tangent floats are read below
            // under the same format bits that chose the stride.
            memcpy(record, element, indexAt);
            AddWeighted(positionsOut + size_t(v) * FloatsPerRecord, m, record);
            if (normals) {
                float* n = normalsOut + size_t(v) * FloatsPerRecord;
                float d[3];
                // The stored normal already carries its weight, so plain addition gives the
                // weighted sum; it is not normalised afterwards.
                TransformDirection(d, m, {record[4], record[5], record[6]});
                n[0] += d[0], n[1] += d[1], n[2] += d[2];
            }
            if (tangents) {
                float* t = tangentsOut + size_t(v) * FloatsPerRecord;
                float d[3];
                TransformDirection(d, m, {record[8], record[9], record[10]});
                t[0] += d[0], t[1] += d[1], t[2] += d[2];
            }
        }
    }
}
