/*
 * Reads the header of a legacy PVR file and plans the upload of every level of every surface.
 * ReadHeader copies the raw fields and judges only the size and the magic. Plan then looks the
 * pixel format up in a constant table, checks the counts that bound its loops, and walks surface
 * by surface, top level first. The table row decides how many bytes a level takes in the file, and
 * for raw formats also how many the upload reads, which the file's bit count does not control.
 */
#include "render/effects/PvrContainer.h"

#include "engine/core/DataReader.h"
#include "engine/core/Stream.h"
#include "render/effects/TextureLevelCheck.h"

#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t CubeFlag = 0x1000;
constexpr uint32_t AlphaFlag = 0x8000;
constexpr uint32_t PixelFormatMask = 0xFF;
// The magic and the surface count are the last eight bytes of the header: 44 + 4 + 4 = 52.
constexpr uint32_t MagicAt = 44;
constexpr uint32_t MaxBitCount = 64;

// One row of the pixel-format table. A raw format has a type; a compressed one has none.
struct PvrPixelFormat {
    uint32_t code;
    GLenum internalFormat; // for PVRTC: the format without alpha
    GLenum alphaFormat;    // for PVRTC: the format with the alpha bit; else the same
    GLenum type;
    // Used only for raw formats; compressed rows hold 0.
    uint32_t bytesPerPixel;
    // A level counts at least minBlocks blocks each way, however small it is.
    uint32_t blockWidth, blockHeight, minBlocks;
    bool alpha;
};

// The ETC1 row counts single pixels with a minimum of 4 each way. At 4 bits per pixel, a 2 x 2
// level takes 4 * 4 * 4 / 8 = 8 bytes, one full ETC1 block.
constexpr PvrPixelFormat Formats[] = {
    {0x01, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2, 1, 1, 1, true},
    {0x0C, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 8, 4, 2,
     false},
    {0x18, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, 8, 4, 2,
     false},
    {0x0D, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, 4, 2,
     false},
    {0x19, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, 4, 4, 2,
     false},
    {0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2, 1, 1, 1, true},
    {0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2, 1, 1, 1, true},
    {0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 4, 1, 1, 1, true},
    {0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2, 1, 1, 1, false},
    {0x15, GL_RGB, GL_RGB, GL_UNSIGNED_BYTE, 3, 1, 1, 1, false},
    {0x16, GL_LUMINANCE, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1, 1, 1, 1, false},
    {0x17, GL_LUMINANCE_ALPHA, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2, 1, 1, 1, true},
    {0x36, GL_ETC1_RGB8_OES, GL_ETC1_RGB8_OES, 0, 0, 1, 1, 4, false},
};

const PvrPixelFormat* FindFormat(uint32_t code) {
    for (const PvrPixelFormat& f : Formats)
        if (f.code == code) return &f;
    return nullptr;
}

bool IsPvrtc(const PvrPixelFormat& f) {
    // Only the PVRTC rows hold two different formats. A new row of another kind has to repeat its
    // format, or its alpha would follow the header's bit.
    return f.internalFormat != f.alphaFormat;
}

// The file's bytes of one level, as the bit count sizes it.
uint64_t LevelBytes(const PvrPixelFormat& f, uint32_t bitCount, uint32_t w, uint32_t h) {
    // For PVRTC at 4 bits per pixel, an 8 x 8 level has 2 x 2 blocks, or 32 bytes. A 4 x 4 level
    // comes to one block, is raised to 2 x 2 and takes 32 bytes as well.
    const uint64_t across = std::max<uint64_t>(w / f.blockWidth, f.minBlocks);
    const uint64_t down = std::max<uint64_t>(h / f.blockHeight, f.minBlocks);
    // The product across * down fits in 64 bits, since both come from 32-bit sizes. Multiplying in
    // the bits of a block can pass 64 bits, hence the helper.
    return SaturatingProduct(across * down, uint64_t(bitCount) * f.blockWidth * f.blockHeight) / 8;
}

} // namespace

bool PvrContainer::ReadHeader(DataReader& reader, TextureHeader& header) {
    uint32_t headerSize = 0, height = 0, width = 0, mipCount = 0, flags = 0, dataSize = 0;
    uint32_t bitCount = 0, surfaces = 0;
    char magic[4] = {};
    if (reader.Size() < HeaderBytes || !reader.Seek(0)) return false;
    if (!reader.U32(headerSize) || !reader.U32(height) || !reader.U32(width) ||
        !reader.U32(mipCount) || !reader.U32(flags) || !reader.U32(dataSize) ||
        !reader.U32(bitCount) || !reader.Seek(MagicAt) || !reader.Bytes(magic, 4) ||
        !reader.U32(surfaces)) {
        return false;
    }
    if (headerSize != HeaderBytes || memcmp(magic, "PVR!", 4) != 0) return false;
    header.container = TextureContainer::Pvr;
    header.width = width;
    header.height = height;
    header.mipCount = mipCount;
    // The count leaves out the top level, unlike the one in DDS files: a count of 1 already means
    // two levels.
    header.hasMips = mipCount != 0;
    header.cube = (flags & CubeFlag) != 0;
    header.pvrFlags = flags;
    header.pvrDataSize = dataSize;
    header.pvrBitCount = bitCount;
    header.pvrSurfaces = surfaces;
    return true;
}

bool PvrContainer::Plan(DataReader& reader, TextureHeader& header, TextureLayout& layout) {
    const char* file = reader.GetStream().GetName().c_str();
    const PvrPixelFormat* f = FindFormat(header.pvrFlags & PixelFormatMask);
    if (!f) {
        return reader.Fail("%s: PVR pixel format 0x%02X is not supported", file,
                           header.pvrFlags & PixelFormatMask);
    }
    if (header.pvrSurfaces > CubeSurfaces)
        return reader.Fail("%s: %u surfaces is more than a cube map has", file, header.pvrSurfaces);
    // The level loop below includes mipCount itself. Without this bound, the largest 32-bit count
    // would make its condition true for every i.
    if (header.mipCount >= MaxTextureLevels)
        return reader.Fail("%s: %u mip levels is more than a texture can have", file,
                           header.mipCount);
    if (header.pvrBitCount > MaxBitCount)
        return reader.Fail("%s: %u bits per pixel is not a pixel format", file, header.pvrBitCount);
    const bool alphaBit = (header.pvrFlags & AlphaFlag) != 0;
    // A PVRTC code does not tell whether there is alpha, only the header's bit does. The other
    // formats take the answer from their row and ignore the bit.
    header.hasAlpha = IsPvrtc(*f) ? alphaBit : f->alpha;
    layout.internalFormat = IsPvrtc(*f) && alphaBit ? f->alphaFormat : f->internalFormat;
    layout.compressed = f->type == 0;
    // OpenGL ES 2.0 requires the format of a raw upload to equal its internal format.
    layout.format = layout.internalFormat;
    layout.type = f->type;
    layout.bindTarget = header.cube ? GL_TEXTURE_CUBE_MAP : GL_TEXTURE_2D;
    layout.perSurface = true;
    for (uint32_t s = 0; s < header.pvrSurfaces; ++s) {
        // A surface starts at a multiple of the header's data size, not where the last one ended:
        // with a data size of 1000, surface 2 starts at 52 + 2000 = 2052.
        uint64_t offset = HeaderBytes + uint64_t(s) * header.pvrDataSize;
        uint32_t w = header.width;
        uint32_t h = header.height;
        for (uint32_t i = 0; i <= header.mipCount; ++i) {
            const uint64_t size = LevelBytes(*f, header.pvrBitCount, w, h);
            // A raw upload reads w x h pixels whatever the bit count says.
            const uint64_t pixels = SaturatingProduct(uint64_t(w) * h, f->bytesPerPixel);
            TextureLevel level;
            // The six face targets are consecutive GL values, and the surface check above keeps s
            // below 6.
            level.target = header.cube ? GL_TEXTURE_CUBE_MAP_POSITIVE_X + s : GL_TEXTURE_2D;
            level.level = int32_t(i);
            level.surface = s;
            level.width = w;
            level.height = h;
            level.memory = ClampedU32(layout.compressed ? size : pixels);
            // With format 0x12 and a bit count of 16, a 4 x 4 level takes 32 bytes in the file
            // while its upload reads 64. Both sizes go to the check, and the offset moves on by
            // the file's 32.
            if (!AddCheckedLevel(reader, layout, level, offset, size,
                                 layout.compressed ? size : pixels)) {
                return false;
            }
            offset += size;
            w = HalfSize(w);
            h = HalfSize(h);
        }
    }
    return true;
}
