/*
 * Reads the header of an ATC texture file and plans its mip levels. ReadHeader must succeed first,
 * because Plan takes the size, block size and mip count from the header it fills. Plan then walks
 * the levels, each stored as a 32-bit byte count followed by its data, and adds them to the
 * layout.
 */
#include "render/effects/AtcContainer.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "render/effects/TextureLevelCheck.h"

bool AtcContainer::ReadHeader(DataReader& reader, TextureHeader& header) {
    // reserved is read only to reach the mip count behind it.
    uint16_t width = 0, height = 0, format = 0, reserved = 0;
    uint32_t mipCount = 0;
    if (reader.Size() < HeaderBytes || !reader.Seek(0)) return false;
    if (!reader.U16(width) || !reader.U16(height) || !reader.U16(format) || !reader.U16(reserved) ||
        !reader.U32(mipCount)) {
        return false;
    }
    if (format != AtcRgb && format != AtcRgbaExplicitAlpha) return false;
    header.container = TextureContainer::Atc;
    // A stored width or height of 0 is taken as 1.
    header.width = width ? width : 1;
    header.height = height ? height : 1;
    header.internalFormat = format;
    header.hasAlpha = format == AtcRgbaExplicitAlpha;
    header.blockBytes = header.hasAlpha ? 16 : 8;
    header.mipCount = mipCount;
    header.hasMips = mipCount > 1;
    header.cube = false;
    return true;
}

bool AtcContainer::Plan(DataReader& reader, const TextureHeader& header, TextureLayout& layout) {
    const char* file = reader.GetStream().GetName().c_str();
    uint32_t count = 0;
    if (!BlockLevelCount(reader, header.mipCount, count)) return false;
    layout.internalFormat = header.internalFormat;
    uint64_t offset = HeaderBytes;
    uint32_t w = header.width;
    uint32_t h = header.height;
    constexpr uint32_t CountBytes = 4;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t n = 0;
        // offset is 64-bit and is tested before it is narrowed for Seek, so a large byte count
        // cannot wrap it.
        if (offset + CountBytes > reader.Size() || !reader.Seek(uint32_t(offset)) ||
            !reader.U32(n)) {
            return reader.Fail("%s: the count of level %u lies past the end of the file", file, i);
        }
        TextureLevel level;
        level.level = int32_t(i);
        level.width = w;
        level.height = h;
        level.memory = ClampedU32(BlockBytes(header.blockBytes, w, h));
        if (!AddCheckedLevel(reader, layout, level, offset + CountBytes, n, n)) return false;
        // A level of 32 bytes moves offset by 36.
        offset += CountBytes + uint64_t(n);
        w = HalfSize(w);
        h = HalfSize(h);
    }
    return true;
}
