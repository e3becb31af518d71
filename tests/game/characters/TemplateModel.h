#pragma once
// The model of the character template tests and fuzz target, written by the model writer.
#include "tools/lib/ModelShapes.h"
#include "tools/lib/ModelWriter.h"

#include <cstdint>
#include <string>
#include <vector>

namespace character_level {

// The template model: a root, then "Mesh_BODY1" .. "Mesh_BODY12", "Mesh_HEAD1" .. "Mesh_HEAD3",
// "mesh_head4" (lower case) and "Hat", each carrying one box; the boxes of the body nodes use
// the material "cloth", the others "skin".
inline std::vector<std::string> TemplateNodeNames() {
    std::vector<std::string> names = {"root"};
    for (int k = 1; k <= 12; ++k) names.push_back("Mesh_BODY" + std::to_string(k));
    for (int k = 1; k <= 3; ++k) names.push_back("Mesh_HEAD" + std::to_string(k));
    names.push_back("mesh_head4");
    names.push_back("Hat");
    return names;
}

inline std::vector<uint8_t> TemplateModel() {
    ModelDescription model;
    const std::vector<std::string> names = TemplateNodeNames();
    for (size_t i = 0; i < names.size(); ++i) {
        ModelNodeDescription node;
        node.name = names[i];
        node.parent = i == 0 ? int16_t(-1) : int16_t(0);
        model.nodes.push_back(node);
        if (i == 0) continue;
        ModelMeshDescription mesh;
        mesh.vertexFormat = ModelHasPositions | ModelHasNormals | ModelHasTexCoords0;
        mesh.subMeshes.push_back(MakeBoxSubMesh({0, 0, 1}, {0.5f, 0.5f, 1}));
        mesh.subMeshes[0].material = names[i].find("BODY") != std::string::npos ? "cloth" : "skin";
        mesh.subMeshes[0].textures = {"t_d.dds"};
        ModelMeshGroupDescription group;
        group.node = uint32_t(i);
        group.meshes.push_back({0, mesh});
        model.groups.push_back(group);
    }
    return WriteModel(model);
}

} // namespace character_level
