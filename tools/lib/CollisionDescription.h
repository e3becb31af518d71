#pragma once
// The JSON description of a collision-geometry file, as makecollision reads it:
//
//   { "vertices": [[x, y, z], ...], "triangles": [[a, b, c, flags], ...],
//     "grids": [{ "origin": [x, y, z], "columns": 8, "rows": 8, "cell": 2, "flags": 1,
//                 "heights": [h, ...] }],            // (columns + 1) x (rows + 1), row by row
//     "boxes": [{ "centre": [x, y, z], "size": [x, y, z], "flags": 1 }] }
//
// Every part is optional; a grid without heights is flat. Problems throw std::runtime_error
// naming the place.
#include "tools/lib/CollisionWriter.h"

#include <json/json.h>

CollisionWriter ReadCollisionDescription(const Json::Value& source);
