/*
 * Reads the header of a DXT-compressed DDS file and plans the upload of its levels. ReadHeader
 * turns the file's fields into a TextureHeader; Plan then walks the mip chain from it, halving the
 * size and moving the file offset on at each level. Volume and cube files get through ReadHeader
 * and are refused only in Plan, where the reason is logged.
 */
#include "render/effects/DdsContainer.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "render/effects/TextureLevelCheck.h"

#include <GLES2/gl2ext.h>

#include <cstring>

namespace {

// The size field does not count the four magic bytes in front of it: 4 + 124 gives the 128 of
// HeaderBytes.
constexpr uint32_t HeaderSize = 124;
constexpr uint32_t RequiredFlags = 0x1007; // caps, height, width, pixel format
constexpr uint32_t PixelFormatFlags = 0x4 | 0x40;
constexpr uint32_t CapsTexture = 0x1000;
constexpr uint32_t Caps2CubeMap = 0x200;
constexpr uint32_t Dxt1 = 0x31545844;
constexpr uint32_t Dxt3 = 0x33545844;
constexpr uint32_t Dxt5 = 0x35545844;

// Holds just the fields read below, in reading order. It is not the file's layout, so one block
// read cannot fill it.
struct DdsFields {
    char magic[4];
    uint32_t headerSize, flags, height, width, pitch, depth, mipCount;
    uint32_t pixelFlags, fourCc, caps, caps2;
};

bool ReadFields(DataReader& reader, DdsFields& f) {
    constexpr uint32_t PixelFlagsAt = 80;
    constexpr uint32_t CapsAt = 108;
    if (reader.Size() < DdsContainer::HeaderBytes || !reader.Seek(0)) return false;
    // The magic and seven numbers take the first 32 bytes, and the two seeks jump over fields that
    // are not used. Both offsets count from the start of the file, magic included.
    return reader.Bytes(f.magic, 4) && reader.U32(f.headerSize) && reader.U32(f.flags) &&
           reader.U32(f.height) && reader.U32(f.width) && reader.U32(f.pitch) &&
           reader.U32(f.depth) && reader.U32(f.mipCount) && reader.Seek(PixelFlagsAt) &&
           reader.U32(f.pixelFlags) && reader.U32(f.fourCc) && reader.Seek(CapsAt) &&
           reader.U32(f.caps) && reader.U32(f.caps2);
}

} // namespace

bool DdsContainer::ReadHeader(DataReader& reader, TextureHeader& header) {
    DdsFields f{};
    if (!ReadFields(reader, f)) return false;
    // All the required flags must be set, but either one of the two pixel format bits is enough.
    // The header is still untouched here, so a refused file leaves it as it was.
    if (memcmp(f.magic, "DDS ", 4) != 0 || f.headerSize != HeaderSize ||
        (f.flags & RequiredFlags) != RequiredFlags || (f.pixelFlags & PixelFormatFlags) == 0 ||
        (f.caps & CapsTexture) == 0 || f.pitch == 0) {
        return false;
    }
    switch (f.fourCc) {
    case Dxt1:
        header.internalFormat = GL_COMPRESSED_RGB_S3TC_DXT1_EXT;
        header.blockBytes = 8;
        header.hasAlpha = false;
        break;
    case Dxt3:
        header.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT3_EXT;
        header.blockBytes = 16;
        header.hasAlpha = true;
        break;
    case Dxt5:
        header.internalFormat = GL_COMPRESSED_RGBA_S3TC_DXT5_EXT;
        header.blockBytes = 16;
        header.hasAlpha = true;
        break;
    default:
        return false;
    }
    header.container = TextureContainer::Dds;
    // A stored size of 0 becomes 1, so Plan starts from a level of at least 1 x 1.
    header.width = f.width ? f.width : 1;
    header.height = f.height ? f.height : 1;
    header.mipCount = f.mipCount;
    // The count includes the top level: one level has no mips to sample.
    header.hasMips = f.mipCount > 1;
    header.cube = (f.caps2 & Caps2CubeMap) != 0;
    header.depth = f.depth;
    return true;
}

bool DdsContainer::Plan(DataReader& reader, const TextureHeader& header, TextureLayout& layout) {
    const char* file = reader.GetStream().GetName().c_str();
    if (header.depth != 0) return reader.Fail("%s: volume textures are not supported", file);
    if (header.cube) return reader.Fail("%s: DDS cube maps are not supported", file);
    uint32_t count = 0;
    if (!BlockLevelCount(reader, header.mipCount, count)) return false;
    layout.internalFormat = header.internalFormat;
    // Kept in 64 bits, as a 32-bit sum of huge level sizes could wrap back into the file.
    uint64_t offset = HeaderBytes;
    uint32_t w = header.width;
    uint32_t h = header.height;
    for (uint32_t i = 0; i < count; ++i) {
        const uint64_t size = BlockBytes(header.blockBytes, w, h);
        TextureLevel level;
        level.level = int32_t(i);
        level.width = w;
        level.height = h;
        level.memory = ClampedU32(size);
        // The size goes in twice because block data is uploaded just as it is stored; raw PVR
        // levels pass two different sizes.
        if (!AddCheckedLevel(reader, layout, level, offset, size, size)) return false;
        offset += size;
        w = HalfSize(w);
        h = HalfSize(h);
    }
    return true;
}
