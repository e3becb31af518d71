/*
 * Reads a sub-mesh's record and later turns its vertex block into a geometry buffer. Read keeps
 * just the stream, offset and size of the block. GetGeometry goes through EnsureGeometry to
 * BuildGeometry, which maps the block, lets WalkVertexBlock find the arrays, copies misaligned
 * ones and hands them to the buffer. Nothing is built until a record has been read and
 * SetAttributeMask has set a mask other than 0. ReleaseGeometry drops the buffer, after which the
 * next request builds it again from the stream.
 */
#include "scene/models/SubMesh.h"

#include "engine/core/DataReader.h"
#include "engine/core/Log.h"
#include "engine/core/Stream.h"
#include "render/driver/GeometryBuffer.h"
#include "render/driver/Renderer.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelFileFormat.h"
#include "scene/models/ModelManager.h"
#include "scene/models/ModelReading.h"
#include "scene/models/VertexBlockLayout.h"

#include <cstring>

bool SubMesh::keepCpuCopies = false;

namespace {

// The block opens with a u16 giving the length of the header bytes behind it; the arrays start
// after those.
constexpr uint32_t HeaderLengthBytes = 2;
constexpr uint32_t FloatsPerVector = 4;
constexpr uint32_t FloatsPerTexCoord = 2;
// Client-side flags of a static buffer and of a skinned one (positions and normals refilled by
// skinning every frame).
constexpr int Packed = 0;
constexpr int Dynamic = 1;

const PooledString* SharedName(const PooledString& name) {
    return ModelManager::GetInstance()->GetSharedName(name);
}

// Arrays behind odd header or padding lengths are copied to aligned storage, kept in store
// until the buffer is built.
void AlignArray(const uint8_t*& p, size_t bytes, std::vector<std::unique_ptr<uint32_t[]>>& store) {
    // Null stands for an array that was not handed over and stays null; an aligned array is used
    // where it lies.
    if (!p || reinterpret_cast<uintptr_t>(p) % alignof(uint32_t) == 0) return;
    // The size is rounded up to whole words: three indices are 6 bytes, (6 + 3) / 4 gives 2 words.
    store.push_back(
        std::make_unique<uint32_t[]>((bytes + sizeof(uint32_t) - 1) / sizeof(uint32_t)));
    memcpy(store.back().get(), p, bytes);
    // The pointer stays valid when store grows, because growing moves the unique_ptrs and not the
    // arrays they own.
    p = reinterpret_cast<const uint8_t*>(store.back().get());
}

void AlignLayout(VertexBlockLayout& layout, size_t vertices, size_t indices,
                 std::vector<std::unique_ptr<uint32_t[]>>& store) {
    AlignArray(layout.positions, vertices * ModelFile::VectorBytes, store);
    AlignArray(layout.normals, vertices * ModelFile::VectorBytes, store);
    for (const uint8_t*& tangents : layout.tangents)
        AlignArray(tangents, vertices * ModelFile::VectorBytes, store);
    AlignArray(layout.colors, vertices * ModelFile::ColorBytes, store);
    for (const uint8_t*& uv : layout.texCoords)
        AlignArray(uv, vertices * ModelFile::TexCoordBytes, store);
    AlignArray(layout.indices, indices * sizeof(uint16_t), store);
}

std::vector<float> CopyFloats(const uint8_t* data, size_t count) {
    std::vector<float> out(count);
    memcpy(out.data(), data, count * sizeof(float));
    return out;
}

} // namespace

SubMesh::~SubMesh() {
    RenderReleaseGeometryBuffer(geometry);
}

bool SubMesh::ReadVersioned(DataReader& reader) {
    if (!ReadRecordVersion(reader, "sub-mesh record")) return false;
    return Read(reader);
}

bool SubMesh::Read(DataReader& reader) {
    // The stream is kept by pointer and opened again for every build, so it has to outlive the
    // last build of this sub-mesh.
    stream = &reader.GetStream();
    uint16_t vertices = 0;
    uint16_t textureCount = 0;
    PooledString name;
    if (!reader.ReadVec3(boundsCentre) || !reader.U16(vertices) || !reader.U16(indexCount) ||
        !reader.U16(tangentSetCount) || !reader.Text(name) || !reader.U16(textureCount))
        return false;
    vertexCount = vertices;
    materialName = SharedName(name);
    // Checked before the reserve, so that a damaged count fails here instead of sizing the vector.
    if (!reader.CanHold(textureCount, sizeof(uint16_t), "texture names")) return false;
    textureNames.reserve(textureCount);
    for (uint16_t i = 0; i < textureCount; ++i) {
        if (!reader.Text(name)) return false;
        textureNames.push_back(SharedName(name));
    }
    if (!reader.U32(blockSize)) return false;
    // The offset points at the block's header length word. The block itself is skipped, after a
    // check that it can hold at least that word.
    blockOffset = reader.Tell();
    if (blockSize < HeaderLengthBytes || !reader.Skip(blockSize))
        return reader.Fail("%s: a vertex block of %u bytes does not fit the file",
                           reader.GetStream().GetName().c_str(), blockSize);
    // Set last: a record that failed halfway leaves it false, and EnsureGeometry then builds
    // nothing.
    hasRecord = true;
    return true;
}

void SubMesh::SetAttributeMask(uint32_t mask) {
    // Setting the same mask again keeps the built geometry. A new mask does not clear blockFailed,
    // so a damaged block stays without geometry under any mask.
    if (mask == attributeMask) return;
    ReleaseGeometry();
    attributeMask = mask;
}

GeometryBuffer* SubMesh::GetGeometry() {
    EnsureGeometry();
    // Stamped even when no geometry came out, so the frame tells of the last request and not of
    // the last successful build.
    lastUsedFrame = int32_t(CurrentRendererFrame());
    return geometry;
}

void SubMesh::EnsureGeometry() {
    if (geometry || attributeMask == 0 || !hasRecord || blockFailed) return;
    BuildGeometry(attributeMask);
    // Rises after a failed attempt too; since blockFailed stops later attempts, a damaged block
    // raises it here once.
    ++generation;
}

void SubMesh::ReleaseGeometry() {
    if (geometry) {
        RenderReleaseGeometryBuffer(geometry);
        geometry = nullptr;
    }
    // Rises even when there was no geometry to release, so a changed generation does not prove
    // that a buffer went away.
    ++generation;
    ReleaseCpuCopy();
}

// The steps are chained through ok: the first failure turns the later ones off, and control still
// reaches the Unmap and Close at the end. why holds the text for the log and is set ahead of the
// step it describes.
void SubMesh::BuildGeometry(uint32_t request) {
    const VertexBlockShape shape{meshData->vertexFormat, meshData->skinned != 0, vertexCount,
                                 indexCount, tangentSetCount};
    stream->Open();
    stream->Seek(blockOffset);
    uint16_t header = 0;
    stream->ReadU16(header);
    VertexBlockLayout layout;
    const char* why = "the header runs past the end of the vertex block";
    // Tested before the subtraction below, which would wrap otherwise. With a block of 100 bytes
    // and a header of 10, 12 <= 100 holds and 88 bytes of arrays remain.
    bool ok = uint32_t(header) + HeaderLengthBytes <= blockSize;
    const uint32_t dataSize = ok ? blockSize - header - HeaderLengthBytes : 0;
    const uint8_t* data = nullptr;
    std::vector<std::unique_ptr<uint32_t[]>> alignedArrays;
    if (ok) {
        stream->Skip(header);
        data = static_cast<const uint8_t*>(stream->Map(dataSize, false));
        // A null mapping is accepted for an empty range; the walk then judges the zero bytes.
        ok = data != nullptr || dataSize == 0;
        why = "the vertex block cannot be mapped";
    }
    if (ok) ok = WalkVertexBlock(data, dataSize, shape, request, layout, why);
    if (ok) AlignLayout(layout, vertexCount, indexCount, alignedArrays);
    // Runs before the buffer is created, so a sub-mesh whose skinning data cannot be prepared gets
    // no geometry.
    if (ok) ok = PrepareSkinning();
    if (!ok) {
        LogErrorPrintf("Model %s: no geometry for a sub-mesh: %s", stream->GetName().c_str(), why);
        blockFailed = true;
    }
    if (ok) {
        RenderReleaseGeometryBuffer(geometry);
        // The walk finds no position or normal arrays in a skinned block, so these two streams are
        // made dynamic and left to be filled by skinning. The mask set below still names them when
        // they were requested.
        const int dynamic = meshData->skinned ? Dynamic : Packed;
        geometry = RenderCreateGeometryBuffer(dynamic, dynamic, Packed, Packed, Packed);
    }
    // A buffer that could not be created does not set blockFailed, so a later request tries again.
    if (ok && geometry) {
        if (keepCpuCopies) cpuCopy = std::make_unique<SubMeshCpuCopy>();
        geometry->attributeMask = layout.mask;
        geometry->vertexCount = vertexCount;
        const size_t vectorFloats = size_t(vertexCount) * FloatsPerVector;
        auto floats = [](const uint8_t* p) { return reinterpret_cast<const float*>(p); };
        if (layout.positions) {
            geometry->SetPositions(floats(layout.positions));
            if (cpuCopy) cpuCopy->positions = CopyFloats(layout.positions, vectorFloats);
        }
        if (layout.normals) {
            geometry->SetNormals(floats(layout.normals));
            if (cpuCopy) cpuCopy->normals = CopyFloats(layout.normals, vectorFloats);
        }
        for (int i = 0; i < VertexBlockLayout::MaxTangentSets; ++i)
            if (layout.tangents[i]) geometry->SetTangents(floats(layout.tangents[i]), i);
        if (layout.colors) geometry->SetColors(reinterpret_cast<const uint32_t*>(layout.colors));
        // The CPU copy closes gaps between sets: when sets 0 and 2 are present, they become
        // uvSets[0] and uvSets[1].
        for (int i = 0; i < VertexBlockLayout::TexCoordSets; ++i) {
            if (!layout.texCoords[i]) continue;
            geometry->SetTexCoords(i, floats(layout.texCoords[i]));
            if (cpuCopy)
                cpuCopy->uvSets.push_back(
                    CopyFloats(layout.texCoords[i], size_t(vertexCount) * FloatsPerTexCoord));
        }
        const uint16_t* indices = reinterpret_cast<const uint16_t*>(layout.indices);
        if (cpuCopy) cpuCopy->indices.assign(indices, indices + indexCount);
        geometry->drawCount = indexCount;
        geometry->topology = GeometryBufferBase::List;
        geometry->primitive = GeometryBufferBase::Triangles;
        drawIndices.assign(indices, indices + indexCount);
        geometry->SetIndices(drawIndices.data());
        // Has to come before the Unmap and before alignedArrays goes out of scope, since the
        // arrays handed over, apart from the indices, lie in one of the two.
        geometry->Build();
    }
    stream->Unmap();
    stream->Close();
}
