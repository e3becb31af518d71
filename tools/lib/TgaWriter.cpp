/*
 * Builds the file in one pass: header, id field, texels, then the optional cut. Header overrides
 * change only what the header states; the loops and the texel layout follow the description, so a
 * damaged header can disagree with the data behind it.
 */
#include "tools/lib/TgaWriter.h"

#include "tools/lib/StreamWriter.h"

#include <stdexcept>

namespace {

constexpr uint8_t TrueColourType = 2;
constexpr size_t ColourMapSpecBytes = 5;
constexpr size_t MaxIdBytes = 255;
constexpr uint8_t AlphaBits = 8; // the descriptor's attribute bits of a 32-bit texel

} // namespace

std::vector<uint8_t> BuildTga(const TgaImageDescription& image) {
    if (image.id.size() > MaxIdBytes) throw std::length_error("TGA image id longer than 255 bytes");
    const TgaOverrides& o = image.overrides;
    const bool alpha = image.bitsPerTexel == 32;

    StreamWriter out;
    out.U8(o.idLength.value_or(uint8_t(image.id.size())));
    out.U8(o.colourMapType.value_or(0));
    out.U8(o.imageType.value_or(TrueColourType));
    for (size_t i = 0; i < ColourMapSpecBytes; ++i) out.U8(0);
    out.U16(0); // x origin
    out.U16(0); // y origin
    out.U16(o.width.value_or(image.width));
    out.U16(o.height.value_or(image.height));
    out.U8(o.bitsPerTexel.value_or(image.bitsPerTexel));
    out.U8(o.descriptor.value_or(alpha ? AlphaBits : uint8_t(0)));
    out.Bytes(image.id.data(), image.id.size());

    // The description starts with the top row and the file with the bottom one, so rows count
    // down: at width 3 and height 2, texels 3 to 5 go out before 0 to 2. Testing before
    // decrementing lets the unsigned counter stop after row 0.
    for (size_t row = image.height; row-- > 0;) {
        for (size_t column = 0; column < image.width; ++column) {
            const size_t at = row * image.width + column;
            const Rgba8 texel = at < image.texels.size() ? image.texels[at] : Rgba8{};
            out.U8(texel.b);
            out.U8(texel.g);
            out.U8(texel.r);
            if (alpha) out.U8(texel.a);
        }
    }
    std::vector<uint8_t> bytes = std::move(out.Data());
    CutFileShort(bytes, o.truncatedSize);
    return bytes;
}
