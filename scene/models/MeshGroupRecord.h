#pragma once
// The meshes hanging on one node of a model, one per level-of-detail slot: slot 0 is the base
// mesh, slots 1 to 5 the meshes of LOD levels 1 to 5; empty slots are null.
#include "scene/models/ModelFileFormat.h"

#include <array>
#include <cstdint>

class MeshData;

struct MeshGroupRecord {
    std::array<MeshData*, ModelFile::LodSlotCount> meshes{}; // owned by the mesh registry
    uint16_t nodeIndex = 0;
};
