#pragma once
// A readable description of a texture file, for demo content, compiled into the file's bytes:
//
//   { "container": "dds", "format": "DXT1", "width": 64, "height": 32,
//     "levels": ["#FF0000", "#00FF0080"] }
//
// "levels" gives one colour per level, top first ("#RRGGBB" or "#RRGGBBAA"); a DDS texture may
// add "stripes", a colour for every other row of 4x4 blocks of each level; a PVR cube map
// gives "faces" instead, six such lists (+X, -X, +Y, -Y, +Z, -Z). ATC blocks are opaque, so
// only the number of its levels counts. Formats by container:
//   dds: DXT1, DXT3, DXT5
//   atc: ATC_RGB, ATC_RGBA_EXPLICIT
//   pvr: RGBA5551_LEGACY, RGBA4444, RGBA5551, RGBA8888, RGB565, RGB888, L8, LA88,
//        PVRTC2, PVRTC4, PVRTC2_LEGACY, PVRTC4_LEGACY (with "alpha": true for the alpha flag),
//        ETC1
//   tga: RGB, RGBA (24 or 32 bits a texel), with "texels" instead of "levels": every texel's
//        colour, rows top first
#include "tools/lib/TextureWriting.h"

#include <json/json.h>

#include <cstdint>
#include <string>
#include <vector>

// Largest width or height a description may give.
constexpr int32_t MaxDescribedTextureSize = 4096;
constexpr int32_t MaxDescribedLevels = 13;

// Throws std::runtime_error naming the place of a problem ("levels[1]: ...").
std::vector<uint8_t> CompileTextureDescription(const Json::Value& source);
// "#RRGGBB" or "#RRGGBBAA"; throws std::runtime_error naming where.
Rgba8 ParseColourText(const std::string& text, const std::string& where);
