#pragma once
// The readable description of an animation that makeanim compiles into an animation file:
//
//   {"header": 0,
//    "nodes": [{"name": "Bip01_Spine", "compressed": true,
//               "position": {"keys": [{"ms": 0, "value": [x, y, z], "hold": false}, ...]},
//               "rotation": {"constant": [x, y, z, w]},
//               "scale": {"constant": [x, y, z]}}],
//    "textures": [{"name": "water", "layers": [{"uvOffset": {"keys": [{"ms": 0, "value": [u, v]}]},
//                                               "uvAngle": {"constant": 0.5},
//                                               "uvScale": {"constant": [u, v]}}]}]}
//
// A channel without "keys" writes its "constant", or the default of its kind (no move, no
// turn, scale 1) when that is absent too. Key times are rounded down to the file's 8 ms grid.
#include "tools/lib/AnimationWriter.h"

#include <json/json.h>

// Throws std::runtime_error naming the place of a problem.
AnimationDescription ReadAnimationDescription(const Json::Value& source);
