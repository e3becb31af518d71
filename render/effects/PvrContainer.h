#pragma once
// PowerVR legacy texture files (header version 2): a 52-byte header, then each surface (one, or
// six cube faces) with its mip chain top first. Raw RGB, RGBA and luminance formats, PVRTC and
// ETC1.
#include "render/effects/TextureLayout.h"

class DataReader;

class PvrContainer {
public:
    static constexpr uint32_t HeaderBytes = 52;
    static constexpr uint32_t CubeSurfaces = 6;

    // True when the header size is 52 and the magic is "PVR!"; nothing is logged otherwise.
    static bool ReadHeader(DataReader& reader, TextureHeader& header);
    // False (logged) for a pixel format outside the table, more surfaces than a cube has, or a
    // level past the end of the file. Sets the texture's alpha from the pixel format.
    static bool Plan(DataReader& reader, TextureHeader& header, TextureLayout& layout);
};
