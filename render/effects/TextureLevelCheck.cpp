/*
 * Guards the upload plan: a level joins the layout only after its byte range has been checked
 * against the file size, and a mip count is bounded before it is used. Both checks report failure
 * through the reader.
 */
#include "render/effects/TextureLevelCheck.h"

#include "engine/core/Stream.h"

#include <algorithm>
#include <climits>

bool AddCheckedLevel(DataReader& reader, TextureLayout& layout, TextureLevel level, uint64_t offset,
                     uint64_t size, uint64_t readByGl) {
    const uint64_t fileSize = reader.Size();
    const uint64_t reach = std::max(size, readByGl);
    // The offset is tested first so that the subtraction cannot wrap. In a 1000-byte file, offset
    // 900 with size 64 but 128 bytes read by OpenGL fails, as 128 exceeds the 100 left. The
    // INT_MAX bound exists because OpenGL takes the byte count as a signed int.
    if (offset > fileSize || reach > fileSize - offset || size > uint64_t(INT_MAX)) {
        return reader.Fail("%s: level %d of surface %u (%llu bytes at %llu) lies past the end "
                           "of the file (%llu bytes)",
                           reader.GetStream().GetName().c_str(), level.level, level.surface,
                           static_cast<unsigned long long>(reach),
                           static_cast<unsigned long long>(offset),
                           static_cast<unsigned long long>(fileSize));
    }
    level.offset = uint32_t(offset);
    level.size = uint32_t(size);
    layout.levels.push_back(level);
    return true;
}

bool BlockLevelCount(DataReader& reader, uint32_t mipCount, uint32_t& count) {
    count = mipCount ? mipCount : 1;
    // A stored 0 has already become 1 here; 33 passes and 34 is refused.
    if (count <= MaxTextureLevels) return true;
    return reader.Fail("%s: %u mip levels is more than a texture can have",
                       reader.GetStream().GetName().c_str(), count);
}
