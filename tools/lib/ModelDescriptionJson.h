#pragma once
// The readable description of a model that makemodel compiles into a ".zor" file:
//
//   {"nodes": [{"name": "root", "parent": -1, "dummy": false, "position": [x, y, z],
//               "rotation": [x, y, z, w], "scale": [x, y, z]}],
//    "flag": 0,
//    "groups": [{"node": 0, "meshes": [{"lod": 0, "skinned": false,
//        "format": ["positions", "normals", "tangents", "colors", "uv0", ... "uv7"],
//        "subMeshes": [{"material": "crate", "textures": ["crate.dds"],
//            "box": {"centre": [x, y, z], "half": [x, y, z]}      (or)
//            "grid": {"cells": [x, y], "size": s}                  (or)
//            "positions": [x, y, z, ...], "normals": [...], "uv0": [u, v, ...], "indices": [...],
//            "color": [r, g, b, a],
//            "node": 0, "bones": [{"node": 1, "weight": 1.0, "vertices": [0, 1, ...]}]}]}]}]}
//
// Mesh bounds are those of the positions. A skinned sub-mesh's influences hold the vertex
// positions and normals as they are (the bones' bind pose is the origin); a bone without
// "vertices" takes every vertex.
#include "tools/lib/ModelWriter.h"

#include <json/json.h>

// Throws std::runtime_error naming the place of a problem.
ModelDescription ReadModelDescription(const Json::Value& source);
