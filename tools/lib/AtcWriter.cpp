#include "tools/lib/AtcWriter.h"

#include "tools/lib/StreamWriter.h"

#include <algorithm>

uint32_t AtcBlockBytes(AtcFormat format) {
    return format == AtcFormat::Rgb ? 8 : 16;
}

uint32_t AtcLevelBytes(AtcFormat format, uint32_t width, uint32_t height) {
    return FourByFourLevelBytes(AtcBlockBytes(format), width, height);
}

std::vector<uint8_t> BuildAtc(const AtcTexture& texture) {
    const AtcOverrides& o = texture.overrides;
    StreamWriter out;
    out.U16(o.width.value_or(texture.width));
    out.U16(o.height.value_or(texture.height));
    out.U16(o.format.value_or(uint16_t(texture.format)));
    out.U16(0);
    out.U32(o.mipCount.value_or(texture.levelCount));
    out.U32(0);

    // Readers take a size of 0 as 1.
    uint32_t w = std::max<uint32_t>(texture.width, 1);
    uint32_t h = std::max<uint32_t>(texture.height, 1);
    for (size_t level = 0; level < texture.levelCount; ++level) {
        const uint32_t size = AtcLevelBytes(texture.format, w, h);
        const auto count = o.levelByteCounts.find(level);
        out.U32(count != o.levelByteCounts.end() ? count->second : size);
        AppendOpaqueBlocks(out.Data(), size, level);
        w = HalvedLevelSize(w);
        h = HalvedLevelSize(h);
    }
    std::vector<uint8_t> bytes = std::move(out.Data());
    CutFileShort(bytes, o.truncatedSize);
    return bytes;
}
