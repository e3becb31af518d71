#pragma once
// DirectDraw Surface files with DXT1, DXT3 or DXT5 blocks: a 128-byte header, then the mip
// levels top first.
#include "render/effects/TextureLayout.h"

class DataReader;

class DdsContainer {
public:
    static constexpr uint32_t HeaderBytes = 128;

    // True when the file starts with a usable DDS header; nothing is logged otherwise.
    static bool ReadHeader(DataReader& reader, TextureHeader& header);
    // The uploads of every level; false (logged) for a volume texture, a cube map or a level
    // past the end of the file.
    static bool Plan(DataReader& reader, const TextureHeader& header, TextureLayout& layout);
};
