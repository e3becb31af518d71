#pragma once
// The engine's own container of ATC blocks: a 16-byte header (u16 width, u16 height, u16
// format, u16 reserved, u32 mip count, u32 reserved), then each level as a u32 byte count and
// that many bytes, top level first.
#include "render/effects/TextureLayout.h"

class DataReader;

class AtcContainer {
public:
    static constexpr uint32_t HeaderBytes = 16;
    static constexpr GLenum AtcRgb = 0x8C92;
    static constexpr GLenum AtcRgbaExplicitAlpha = 0x8C93;

    // True when the format field names one of the two ATC formats; nothing is logged.
    static bool ReadHeader(DataReader& reader, TextureHeader& header);
    // Reads each level's count; false (logged) when a count runs past the end of the file.
    static bool Plan(DataReader& reader, const TextureHeader& header, TextureLayout& layout);
};
