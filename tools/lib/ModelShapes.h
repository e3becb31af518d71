#pragma once
// Generated sub-meshes for demo models and tests.
#include "tools/lib/ModelWriter.h"

// Demo shapes: an axis-aligned box centred on centre with the given half extents (24 vertices,
// 36 indices, positions, normals and one uv set) and a flat grid in the xy plane of
// cellsX x cellsY cells of the given cell size, centred on the origin.
ModelSubMeshDescription MakeBoxSubMesh(const Vec3& centre, const Vec3& halfExtents);
ModelSubMeshDescription MakeGridSubMesh(uint16_t cellsX, uint16_t cellsY, float cellSize);
// A model of one root node whose one mesh group (positions, normals and one uv set) holds the
// sub-mesh, drawn with the material.
ModelDescription MakeSingleMeshModel(ModelSubMeshDescription subMesh, const std::string& material);
