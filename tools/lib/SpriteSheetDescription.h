#pragma once
// A readable description of an interface sprite, compiled into its .bsprite records and its
// full-resolution texture (the "_low" texture is that texture halved):
//
//   { "width": 512, "height": 256,
//     "modules": [ { "x": 0, "y": 0, "width": 256, "height": 256,
//                    "shapes": [ { "kind": "rect", "colour": "#203050", "to": "#101828" },
//                                { "kind": "ellipse", "x": 8, "y": 8, "width": 32,
//                                  "height": 32, "colour": "#FFFFFF80" },
//                                { "kind": "label", "text": "Tarnwick", "size": 40,
//                                  "colour": "#FFFFFF" } ] },
//                  { "marker": [10, 20] } ],
//     "rects": [ { "x": -160, "y": -160, "width": 96, "height": 96 } ],
//     "frames": [ { "parts": [ { "module": 0, "dx": 0, "dy": 0, "flags": 0,
//                                "repeat": [4, 2] } ],
//                   "rects": 1 } ],
//     "animations": [ [ { "frame": 0, "duration": 2, "dx": 0, "dy": 0, "flags": 0 } ] ] }
//
// Shapes are drawn in order inside their module, in a box relative to it (the whole module when
// x, y, width and height are absent); a rect shades from "colour" to "to" downwards. A part with
// "repeat": [columns, rows] stands for that grid of the module, a module's size apart. A frame's
// "rects" takes that many of the rectangles, in order.
#include "tools/lib/RgbaImage.h"
#include "tools/lib/SpriteWriter.h"

#include <json/json.h>

#include <string>

struct SpriteSheet {
    SpriteDescription sprite;
    RgbaImage texture{1, 1};
};

// The face labels are drawn with.
extern const char* const SpriteLabelFace;

// Throws std::runtime_error naming the place of a problem ("frames[1].parts[0].module: ...").
SpriteSheet CompileSpriteSheet(const Json::Value& source);
