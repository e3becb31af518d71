// A model file as the model manager reads it: every record checked at load, then every
// sub-mesh's vertex block walked for every attribute, the influences of skinned sub-meshes read
// and skinned with identity matrices.
#include "engine/core/Matrix4.h"
#include "scene/models/MeshData.h"
#include "scene/models/ModelData.h"
#include "scene/models/ModelManager.h"
#include "scene/models/SkinSubMesh.h"
#include "scene/models/VertexBlockLayout.h"
#include "tests/fuzz/FuzzInput.h"

#include <vector>

namespace {

constexpr uint32_t EveryAttribute = 0x7FFF;
constexpr uint32_t HeaderLengthBytes = 2;

// Reads the sub-mesh's block straight from the input, since blockOffset counts from the start of
// the file, and steps over its length-prefixed header before the walk.
void WalkBlock(const SubMesh& sub, const MeshData& mesh, const uint8_t* data, size_t size) {
    // Widening before the addition keeps a huge offset from wrapping round to a small sum that
    // would pass the bounds test.
    if (uint64_t(sub.blockOffset) + sub.blockSize > size || sub.blockSize < HeaderLengthBytes)
        return;
    const uint8_t* block = data + sub.blockOffset;
    // Low byte first: bytes 0x10 0x01 give 272, so the walk starts 274 bytes into the block.
    const uint32_t header = uint32_t(block[0]) | uint32_t(block[1]) << 8;
    // Keeps the unsigned size passed below from wrapping; a header that fills the block leaves a
    // size of 0.
    if (header + HeaderLengthBytes > sub.blockSize) return;
    const VertexBlockShape shape{mesh.vertexFormat, mesh.skinned != 0, sub.vertexCount,
                                 sub.indexCount, sub.tangentSetCount};
    VertexBlockLayout layout;
    const char* why = nullptr;
    WalkVertexBlock(block + HeaderLengthBytes + header, sub.blockSize - HeaderLengthBytes - header,
                    shape, EveryAttribute, layout, why);
}

void Skin(SkinSubMesh& skin, Stream& stream) {
    stream.Open();
    const bool read = skin.LoadInfluences(stream);
    // Closed before the result is tested, so a failed read does not leave the stream open for the
    // next sub-mesh.
    stream.Close();
    if (!read) return;
    // Static because the skin keeps pointers to it after this function returns.
    static const Matrix4 identity;
    skin.rigidTransform = &identity;
    for (const Matrix4*& matrix : skin.boneMatrices) matrix = &identity;
    // Four floats for each vertex in each array, so 3 vertices need 12.
    std::vector<float> positions(size_t(skin.vertexCount) * 4), normals(positions.size()),
        tangents(positions.size());
    skin.Skin(positions.data(), normals.data(), tangents.data(), skin.vertexCount);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto stream = FuzzStream(data, size, "fuzz.zor");
    {
        // The inner scope destroys the model before the shared mesh data and the manager are shut
        // down below, while the stream outlives it.
        ModelData model;
        if (model.SetStream(stream.get()) && model.Load() == 0) {
            for (const MeshGroupRecord& group : model.meshGroups) {
                for (MeshData* mesh : group.meshes) {
                    if (!mesh) continue;
                    for (auto& sub : mesh->subMeshes) {
                        WalkBlock(*sub, *mesh, data, size);
                        if (auto* skin = dynamic_cast<SkinSubMesh*>(sub.get()))
                            Skin(*skin, *stream);
                    }
                }
            }
        }
    }
    ShutdownMeshData();
    ModelManager::Destroy();
    EndFuzzInput();
    return 0;
}
