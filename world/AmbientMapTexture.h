#pragma once
// A level's ambient map: a top-down colour image over the ground plane that tells how much light
// falls at each place; characters and vehicles tint themselves with the colour under them. The
// texels stay in main memory (nothing is uploaded). The World owns one and names it as the
// current ambient map. Game thread only.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <memory>

// Two floats of the map's placement: x and y of the ground plane.
struct AmbientMapAxes {
    float x = 0.0f;
    float y = 0.0f;
};

class AmbientMapTexture {
public:
    // The profile that Load uses when no test set one: the device's.
    static constexpr int32_t DeviceProfile = -1;

    AmbientMapTexture() = default;
    // Runs Unload.
    virtual ~AmbientMapTexture();
    AmbientMapTexture(const AmbientMapTexture&) = delete;
    AmbientMapTexture& operator=(const AmbientMapTexture&) = delete;

    // The current ambient map, which the World sets; null when there is none. Not owned.
    static AmbientMapTexture* GetCurrent();
    static void SetCurrent(AmbientMapTexture* texture);
    // For tests: the device profile that picks the "_ipad" variant; DeviceProfile restores the
    // device's.
    static void SetProfileForTesting(int32_t profile);

    // Expects the texture to be unloaded. On profiles 0, 3, 4 and 5 a name holding ".tga" (any
    // letter case) is first tried with "_ipad" in front of it. No file: nothing changes. A file
    // that is not a 24- or 32-bit uncompressed TGA, or is shorter than it says, gives no texels
    // (with a log line).
    void Load(const PooledString& name, const AmbientMapAxes& offset, const AmbientMapAxes& scale);
    // Drops the texels and resets the renderer's colour correction.
    void Unload();
    // The colour under a world position (its x and y); white off the map and without texels.
    Vec3 GetColorAt(const Vec3& position) const;

    bool HasTexels() const { return texels != nullptr; }
    uint16_t GetWidth() const { return width; }
    uint16_t GetHeight() const { return height; }
    int32_t GetBytesPerTexel() const { return bytesPerTexel; }

private:
    uint16_t width = 0;
    uint16_t height = 0;
    std::unique_ptr<uint8_t[]> texels; // rows top to bottom, blue, green, red (, alpha)
    int32_t bytesPerTexel = 0;
    AmbientMapAxes offset;
    AmbientMapAxes scale;
};
