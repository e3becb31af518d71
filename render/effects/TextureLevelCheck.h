#pragma once
// The one test every container's upload plan passes: a level's bytes lie within the file, the
// sums done in 64 bits so that no lying count or offset can wrap.
#include "engine/core/DataReader.h"
#include "render/effects/TextureLayout.h"

#include <cstdint>

// Adds the level when offset + size (and offset + the bytes OpenGL will read, when more) stay
// within the file; otherwise logs through the reader and returns false.
bool AddCheckedLevel(DataReader& reader, TextureLayout& layout, TextureLevel level, uint64_t offset,
                     uint64_t size, uint64_t readByGl);
// The levels a DDS or ATC mip count gives (0 uploads one); false (logged) past what a texture
// can have.
bool BlockLevelCount(DataReader& reader, uint32_t mipCount, uint32_t& count);
// Bytes of tightly packed 4x4 blocks of a w x h level.
inline uint64_t BlockBytes(uint32_t blockBytes, uint32_t width, uint32_t height) {
    return uint64_t(blockBytes) * ((uint64_t(width) + 3) / 4) * ((uint64_t(height) + 3) / 4);
}
inline uint32_t HalfSize(uint32_t value) {
    return value > 1 ? value / 2 : 1;
}
// a x b, or the largest value when that does not fit: no lying size can wrap into a small one.
inline uint64_t SaturatingProduct(uint64_t a, uint64_t b) {
    return b != 0 && a > UINT64_MAX / b ? UINT64_MAX : a * b;
}
// Memory sizes saturate rather than wrap.
inline uint32_t ClampedU32(uint64_t value) {
    return value > UINT32_MAX ? UINT32_MAX : uint32_t(value);
}
