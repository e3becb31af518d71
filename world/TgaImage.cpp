/*
 * Reads one TGA image in three steps: the header is checked field by field, the id field is
 * skipped, and the rows are copied into a new buffer with their order reversed. The reader keeps
 * the position throughout, so the steps must stay in file order. The result is filled in last,
 * after every row has arrived.
 */
#include "world/TgaImage.h"

#include "engine/core/DataReader.h"

namespace {

constexpr uint32_t HeaderBytes = 18;
constexpr uint32_t ColourMapTypeOffset = 1;
constexpr uint32_t ImageTypeOffset = 2;
constexpr uint32_t WidthOffset = 12;
constexpr uint32_t HeightOffset = 14;
constexpr uint32_t BitsOffset = 16;
constexpr uint8_t NoColourMap = 0;
constexpr uint8_t ColourMappedType = 1;
constexpr uint8_t RunLengthFlag = 8; // types 9, 10 and 11 are the run-length forms of 1, 2, 3

// The low byte comes first: bytes 0x00 0x02 give 512.
uint16_t U16At(const uint8_t* header, uint32_t offset) {
    return uint16_t(header[offset] | header[offset + 1] << 8);
}

} // namespace

bool ReadTgaImage(DataReader& reader, const char* what, TgaImage& out) {
    out = TgaImage{};
    uint8_t header[HeaderBytes];
    if (!reader.Bytes(header, HeaderBytes)) return false;
    const uint8_t idLength = header[0];
    const uint8_t imageType = header[ImageTypeOffset];
    const uint16_t width = U16At(header, WidthOffset);
    const uint16_t height = U16At(header, HeightOffset);
    const uint8_t bits = header[BitsOffset];
    // Clearing the run-length flag turns type 9 into 1, so a run-length colour-mapped image is
    // reported here as colour-mapped.
    if (header[ColourMapTypeOffset] != NoColourMap ||
        (imageType & ~RunLengthFlag) == ColourMappedType)
        return reader.Fail("%s: colour-mapped images are not read", what);
    if ((imageType & RunLengthFlag) != 0)
        return reader.Fail("%s: run-length images are not read", what);
    if (bits != 24 && bits != 32)
        return reader.Fail("%s: %u bits per texel are not read", what, bits);
    if (width == 0 || height == 0)
        return reader.Fail("%s has no texels (%ux%u)", what, width, height);
    if (!reader.Skip(idLength)) return false;

    const int32_t bytesPerTexel = bits / 8;
    const uint32_t rowBytes = uint32_t(width) * uint32_t(bytesPerTexel);
    // Asked before the allocation, so that a damaged size does not reserve memory for rows the
    // data cannot supply.
    if (!reader.CanHold(height, rowBytes, "texel rows")) return false;
    auto texels = std::make_unique<uint8_t[]>(size_t(rowBytes) * height);
    // The file stores the bottom row first; texel row 0 is the top of the image.
    for (uint32_t row = height; row-- > 0;) {
        // With height 4 the rows are filled in the order 3, 2, 1, 0.
        if (!reader.Bytes(texels.get() + size_t(row) * rowBytes, rowBytes)) return false;
    }
    out.width = width;
    out.height = height;
    out.bytesPerTexel = bytesPerTexel;
    out.texels = std::move(texels);
    return true;
}
