#pragma once
// A readable description of a level in JSON, compiled into the level writer's records. The
// description names every string by its text (the string table is built while compiling),
// interpolation modes and property types by name, and lists a folder's children in any order:
// movies go first in their folder, since the pairs of a movie count as children of the folder
// (filler children are added when a movie has more pairs than the folder has other children).
//
//   { "types": [{"id": 1, "name": "deco", "flag": 0}],
//     "nameLists": [{"name": "music", "entries": ["a", "b"]}],
//     "roots": [{"scene": "main", "folder": {"id": 1, "name": "Root", "children": [
//         {"entity": {"type": 1, "id": 100, "name": "Rock", "position": [0, 0, 0],
//                     "rotation": [0, 0, 0, 1], "scale": [1, 1, 1],
//                     "clip": {"id": 50, "start": 0, "end": 30}, "parent": {"id": 7, "flags": 1},
//                     "properties": [{"name": "Speed", "type": "float", "keep": true,
//                                     "values": [2.5]}]}},
//         {"group": {"id": 70, "name": "Rocks", "members": [100]}},
//         {"clip": {"id": 50, "name": "Roll", "rate": 30, "frames": 30,
//                   "position": [[0, 0, 0, 0, "linear"], [30, 5, 0, 0, "curve"]],
//                   "rotation": [[0, 0, 0, 0, 1, "linear"]], "scale": [[0, 1, 1, 1]],
//                   "tracks": [{"path": "Speed", "keys": [{"frame": 0, "mode": "linear",
//                               "type": "float", "values": [1]}]}]}},
//         {"movie": {"id": 60, "name": "Intro", "pairs": [[100, 50]]}},
//         {"particle": {"id": 80, "name": "Dust", "emitters": [{...}]}},
//         {"folder": {...}}]}}]}
//
// Property types: "float", "enum", "int", "text", "object", "labels", "vector", "intpair" (or
// 0 to 7). A value is written plainly (2.5, "text", [1, 2], ["left", "right"], [4, "Walk"] for
// an enum, null for an absent object) or as an object with a "label" and its fields ("value",
// "number" and "name", "text", "first" and "second", "values", "type" and "entity"). Modes:
// "hold" (1), "step" (2), "linear" (4), "curve" (8), "components" (16) or a number.
#include "tools/lib/LevelWriter.h"

#include <string>

// Compiles the JSON text; throws std::runtime_error naming the place of the first problem. A text
// value {"file": "name.lua"} is the content of that file in sourceFolder (a name inside it).
LevelDesc CompileLevelDescription(const std::string& json, const std::string& sourceFolder);
// The same for a description that reads no file.
LevelDesc CompileLevelDescription(const std::string& json);
