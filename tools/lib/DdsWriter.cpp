/*
 * Builds a DDS file in memory from a size, a format and one colour per mip level. BuildDds writes
 * the header field by field, then walks down the levels and repeats a compressed block until each
 * is filled. SolidDxtBlock makes that block with stb_dxt, adding the DXT3 alpha part by hand.
 * Overrides alter header fields only, except for the truncated size, which cuts the finished
 * bytes.
 */
#include "tools/lib/DdsWriter.h"

#include "tools/lib/StreamWriter.h"

#include <stb_dxt.h>

#include <algorithm>

namespace {

constexpr uint32_t DdsMagic = 0x20534444; // "DDS "
constexpr uint32_t DdsHeaderSize = 124;
constexpr uint32_t DdsRequiredFlags = 0x1007; // caps, height, width, pixel format
constexpr uint32_t DdsLinearSizeFlag = 0x80000;
constexpr uint32_t DdsMipCountFlag = 0x20000;
constexpr uint32_t DdsPixelFormatSize = 32;
constexpr uint32_t DdsFourCCFlag = 0x4;
constexpr uint32_t DdsTextureCaps = 0x1000;
constexpr uint32_t DdsMipmapCaps = 0x400008; // mipmap, complex
constexpr size_t DdsFirstReservedWords = 11;
constexpr size_t DdsUnusedPixelFormatWords = 5; // bit count and masks
constexpr size_t DdsTrailingWords = 3;          // caps 3, caps 4, reserved
constexpr int BlockPixels = 16;
constexpr uint8_t AlphaNibble = 4;

uint32_t EffectiveSize(uint32_t size) {
    return std::max<uint32_t>(size, 1);
}

// Explicit 4-bit alpha of DXT3: one nibble per pixel.
void AppendExplicitAlpha(std::vector<uint8_t>& block, uint8_t alpha) {
    // The top four bits of the alpha are kept and doubled into a byte: 200 (0xC8) becomes 0xC and
    // then 0xCC. Eight such bytes cover the 16 pixels.
    const uint8_t nibble = alpha >> AlphaNibble;
    block.insert(block.end(), 8, uint8_t(nibble << AlphaNibble | nibble));
}

} // namespace

uint32_t DxtBlockBytes(DxtFormat format) {
    return format == DxtFormat::Dxt1 ? 8 : 16;
}

uint32_t DdsLevelBytes(DxtFormat format, uint32_t width, uint32_t height) {
    return FourByFourLevelBytes(DxtBlockBytes(format), width, height);
}

// DXT1 gives 8 bytes of colour, DXT3 puts 8 bytes of explicit alpha before them, and DXT5 takes
// all 16 bytes from the encoder.
std::vector<uint8_t> SolidDxtBlock(DxtFormat format, Rgba8 colour) {
    unsigned char pixels[BlockPixels * 4];
    for (int i = 0; i < BlockPixels; ++i) {
        pixels[i * 4 + 0] = colour.r;
        pixels[i * 4 + 1] = colour.g;
        pixels[i * 4 + 2] = colour.b;
        pixels[i * 4 + 3] = colour.a;
    }
    std::vector<uint8_t> block;
    if (format == DxtFormat::Dxt3) AppendExplicitAlpha(block, colour.a);
    const bool interpolatedAlpha = format == DxtFormat::Dxt5;
    unsigned char encoded[16];
    // The alpha argument decides how much the encoder writes: 16 bytes, alpha first, when it is 1,
    // and 8 bytes of colour when it is 0. The insert below must copy the matching length.
    stb_compress_dxt_block(encoded, pixels, interpolatedAlpha ? 1 : 0, STB_DXT_HIGHQUAL);
    block.insert(block.end(), encoded, encoded + (interpolatedAlpha ? 16 : 8));
    return block;
}

std::vector<uint8_t> BuildDds(const DdsTexture& texture) {
    const DdsOverrides& o = texture.overrides;
    const uint32_t levels = uint32_t(texture.levelColours.size());
    // A single level is written without the mipmap flag and caps. An empty colour list also counts
    // as not mipmapped and yields a header with no data.
    const bool mipmapped = levels > 1;
    const uint32_t topBytes =
        DdsLevelBytes(texture.format, EffectiveSize(texture.width), EffectiveSize(texture.height));

    StreamWriter out;
    // The fields must follow in exactly this order, since their position is all that identifies
    // them. An override replaces the written value alone; the level data still follows the size
    // and format of the texture.
    out.U32(o.magic.value_or(DdsMagic));
    out.U32(o.headerSize.value_or(DdsHeaderSize));
    out.U32(
        o.flags.value_or(DdsRequiredFlags | DdsLinearSizeFlag | (mipmapped ? DdsMipCountFlag : 0)));
    out.U32(o.height.value_or(texture.height));
    out.U32(o.width.value_or(texture.width));
    // With the linear size flag set, this field holds the byte size of the top level rather than
    // the length of a row.
    out.U32(o.pitch.value_or(topBytes));
    out.U32(o.depth.value_or(0));
    out.U32(o.mipCount.value_or(levels));
    for (size_t i = 0; i < DdsFirstReservedWords; ++i) out.U32(0);
    out.U32(DdsPixelFormatSize);
    out.U32(o.pixelFormatFlags.value_or(DdsFourCCFlag));
    // The values of DxtFormat are the FourCC codes themselves, so a cast is enough.
    out.U32(o.fourCC.value_or(uint32_t(texture.format)));
    for (size_t i = 0; i < DdsUnusedPixelFormatWords; ++i) out.U32(0);
    out.U32(o.caps.value_or(DdsTextureCaps | (mipmapped ? DdsMipmapCaps : 0)));
    out.U32(o.caps2.value_or(0));
    for (size_t i = 0; i < DdsTrailingWords; ++i) out.U32(0);

    uint32_t w = EffectiveSize(texture.width);
    uint32_t h = EffectiveSize(texture.height);
    for (const Rgba8& colour : texture.levelColours) {
        const std::vector<uint8_t> block = SolidDxtBlock(texture.format, colour);
        if (texture.stripeColour) {
            const std::vector<uint8_t> stripe =
                SolidDxtBlock(texture.format, *texture.stripeColour);
            // A height of 1 still takes a whole row of blocks, so this is the size of one block
            // row: 32 bytes for a DXT1 level 16 pixels wide.
            const uint32_t rowBytes = DdsLevelBytes(texture.format, w, 1);
            // A partial row of blocks counts as a full one: height 10 gives 13 / 4 = 3 rows,
            // coloured block, stripe, block.
            for (uint32_t row = 0; row < (h + 3) / 4; ++row)
                AppendRepeated(out.Data(), row % 2 ? stripe : block, rowBytes);
        } else {
            AppendRepeated(out.Data(), block, DdsLevelBytes(texture.format, w, h));
        }
        w = HalvedLevelSize(w);
        h = HalvedLevelSize(h);
    }
    std::vector<uint8_t> bytes = std::move(out.Data());
    // Cutting comes last, so the header keeps describing the full data.
    CutFileShort(bytes, o.truncatedSize);
    return bytes;
}
