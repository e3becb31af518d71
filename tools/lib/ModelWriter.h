#pragma once
// Writes ".zor" model files: the node table, the model flag and the mesh groups with their plain
// or skinned meshes, vertex blocks (header, arrays with padding, uv table, indices), rigid
// vertices and bone influences. Every version word and count can be set apart from the data,
// and the size fields overridden, for the damaged files readers must refuse.
#include "engine/core/Quat.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The one version word of every record.
constexpr uint32_t ModelRecordVersion = 100;

// File vertex-format bits.
enum ModelVertexFormat : uint32_t {
    ModelHasPositions = 0x1,
    ModelHasNormals = 0x2,
    ModelHasTangents = 0x4,
    ModelHasColors = 0x8,
    ModelHasTexCoords0 = 0x10, // set i is 0x10 << i
    ModelSkipsTangents = 0x1000,
};

struct ModelNodeDescription {
    uint32_t version = ModelRecordVersion;
    std::string name;
    int8_t type = 0; // bit 0: dummy
    int16_t parent = -1;
    Vec3 position;
    Quat rotation;
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<std::pair<std::string, std::string>> properties;
};

struct ModelInfluenceDescription {
    uint16_t vertex = 0;
    Vec3 position; // in the bone's space
    Vec3 normal;
    Vec3 tangent;
    float weight = 1.0f;
};

struct ModelBoneDescription {
    uint16_t node = 0;
    std::vector<ModelInfluenceDescription> influences;
    std::optional<uint16_t> influenceCount; // a lying count
};

struct ModelSubMeshDescription {
    uint32_t version = ModelRecordVersion;
    Vec3 boundsCentre;
    uint16_t vertexCount = 0;
    uint16_t tangentSetCount = 0;
    std::string material;
    std::vector<std::string> textures;
    // Four floats per vertex; missing values are written as 0.
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<std::vector<float>> tangents; // tangentSetCount arrays are written
    std::vector<uint32_t> colors;
    std::array<std::vector<float>, 8> texCoords; // two floats per vertex
    // Entry i is i for a stored set; another value leaves a gap (the set is not written).
    std::optional<std::array<uint32_t, 8>> uvTable;
    std::vector<uint16_t> indices;
    uint16_t headerSize = 0;
    uint16_t padding = 0; // bytes after every padded array
    // Skinned records only.
    uint16_t nodeIndex = 0;
    std::vector<uint16_t> rigidVertices;
    std::vector<Vec3> rigidPositions;
    std::vector<Vec3> rigidNormals;
    std::vector<Vec3> rigidTangents;
    std::vector<ModelBoneDescription> bones;
    // Lying counts and sizes.
    std::optional<uint16_t> indexCount;
    std::optional<uint32_t> blockSize;
    std::optional<uint16_t> textureCount;
    std::optional<uint16_t> rigidCount;
    std::optional<uint16_t> boneCount;
};

struct ModelMeshDescription {
    uint32_t version = ModelRecordVersion;
    bool skinned = false;
    uint32_t vertexFormat = ModelHasPositions;
    Vec3 boundsMin{-1.0f, -1.0f, -1.0f};
    Vec3 boundsMax{1.0f, 1.0f, 1.0f};
    std::vector<ModelSubMeshDescription> subMeshes;
    std::optional<uint16_t> subMeshCount;
};

struct ModelMeshGroupDescription {
    uint32_t version = ModelRecordVersion;
    uint32_t node = 0;
    // (LOD slot, mesh) pairs; slots above 5 mean slot 0.
    std::vector<std::pair<uint8_t, ModelMeshDescription>> meshes;
    std::optional<uint16_t> meshCount;
};

struct ModelDescription {
    uint32_t version = ModelRecordVersion;
    std::vector<ModelNodeDescription> nodes;
    uint8_t flag = 0;
    std::vector<ModelMeshGroupDescription> groups;
    std::optional<uint16_t> nodeCount;
    std::optional<uint16_t> groupCount;
};

// The bytes of the model file.
std::vector<uint8_t> WriteModel(const ModelDescription& model);
// The vertex block of one sub-mesh (headerSize field to the last index), as the model file holds
// it after the blockSize field.
std::vector<uint8_t> WriteVertexBlock(const ModelSubMeshDescription& subMesh, uint32_t vertexFormat,
                                      bool skinned);
