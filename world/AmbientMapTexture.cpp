/*
 * Loads a TGA image into main memory and looks up the colour under a ground position. Load picks
 * the file by device profile, stores the map's placement and takes over the decoded texels;
 * GetColorAt turns a world position into a texel through that placement. Unload drops the texels
 * and also resets the renderer's colour correction. The current map and the test profile are
 * file-wide variables, apart from any one object.
 */
#include "world/AmbientMapTexture.h"

#include "engine/core/DataReader.h"
#include "engine/core/FileSystem.h"
#include "engine/core/Log.h"
#include "engine/core/NoCaseText.h"
#include "engine/core/Stream.h"
#include "engine/core/System.h"
#include "render/driver/Renderer.h"
#include "world/TgaImage.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace {

AmbientMapTexture* current = nullptr;
int32_t profileForTesting = AmbientMapTexture::DeviceProfile;

constexpr std::string_view TgaExtension = ".tga";
constexpr const char* DeviceVariant = "_ipad";
// Single precision, not 1/255: the tint the game was tuned with.
constexpr float ByteToUnit = 0.003922f;
const Vec3 White{1.0f, 1.0f, 1.0f};

int32_t Profile() {
    return profileForTesting == AmbientMapTexture::DeviceProfile ? Renderer::GetDeviceProfileId()
                                                                 : profileForTesting;
}

bool PrefersDeviceVariant(int32_t profile) {
    return profile == 0 || profile == 3 || profile == 4 || profile == 5;
}

// The name with "_ipad" in front of its first ".tga" (any letter case); empty when the name is
// too short or has none.
std::string DeviceVariantOf(std::string_view name) {
    if (name.size() <= 3) return {};
    // The end of the window is compared with the size, which avoids an unsigned subtraction that
    // could wrap. "maps/a.tga" matches at 6 and becomes "maps/a_ipad.tga".
    for (size_t at = 0; at + TgaExtension.size() <= name.size(); ++at) {
        if (EqualNoCase(name.substr(at, TgaExtension.size()), TgaExtension)) {
            std::string variant(name);
            variant.insert(at, DeviceVariant);
            return variant;
        }
    }
    return {};
}

// The name goes through the file system's name check, as every resource name does.
Stream* OpenMap(const PooledString& name) {
    FileSystem* files = FileSystem::GetInstance();
    if (PrefersDeviceVariant(Profile())) {
        const std::string variant = DeviceVariantOf(name.c_str());
        if (!variant.empty()) {
            // A variant that cannot be opened is no error: control falls through to the plain
            // name.
            if (Stream* stream = files->Open(PooledString(variant.c_str()))) return stream;
        }
    }
    return files->Open(name);
}

} // namespace

AmbientMapTexture::~AmbientMapTexture() {
    Unload();
}

AmbientMapTexture* AmbientMapTexture::GetCurrent() {
    return current;
}

void AmbientMapTexture::SetCurrent(AmbientMapTexture* texture) {
    current = texture;
}

void AmbientMapTexture::SetProfileForTesting(int32_t profile) {
    profileForTesting = profile;
}

void AmbientMapTexture::Load(const PooledString& name, const AmbientMapAxes& mapOffset,
                             const AmbientMapAxes& mapScale) {
    // The placement is stored before the file is looked for, so it is set even when no map opens.
    offset = mapOffset;
    scale = mapScale;
    Stream* stream = OpenMap(name);
    if (!stream) {
        // The map stays unloaded: characters are drawn with the level's ambient colour.
        if (!name.IsEmpty()) LogErrorPrintf("ambient map %s: no such file", name.c_str());
        return;
    }
    stream->Open();
    stream->Seek(0);
    TgaImage image;
    {
        const std::string what = std::string("ambient map ") + stream->GetName().c_str();
        DataReader reader(*stream, what.c_str());
        ReadTgaImage(reader, what.c_str(), image);
    }
    // The reader refers to the stream, so its scope ends before the stream is closed and handed
    // back to the file system.
    stream->Close();
    FileSystem::GetInstance()->Close(stream);
    width = image.width;
    height = image.height;
    bytesPerTexel = image.bytesPerTexel;
    texels = std::move(image.texels);
}

void AmbientMapTexture::Unload() {
    // Only the texels go; the width, height and texel size keep their old values, so HasTexels is
    // the test for a loaded map.
    texels.reset();
    System* system = System::GetInstance();
    if (Renderer* renderer = system ? system->GetRenderer() : nullptr)
        renderer->SetColorCorrection({1.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 0.0f});
}

Vec3 AmbientMapTexture::GetColorAt(const Vec3& position) const {
    const float u = (position.x + offset.x) * scale.x;
    // v is flipped because the rows run from top to bottom while y grows upwards. With offset 50
    // and scale 0.01 on both axes, position (0, 25) gives u = 0.5 and v = 0.25.
    const float v = 1.0f - (position.y + offset.y) * scale.y;
    // Written so that a NaN coordinate is off the map too.
    if (!(u >= 0.0f && u <= 1.0f && v >= 0.0f && v <= 1.0f)) return White;
    if (!texels) return White;
    // A u of exactly 1 is still on the map but would give a column equal to the width, one past
    // the end, so it is clamped to the last one.
    const uint32_t column = std::min(uint32_t(u * float(width)), uint32_t(width) - 1);
    const uint32_t row = std::min(uint32_t(v * float(height)), uint32_t(height) - 1);
    const uint8_t* texel = texels.get() + (size_t(row) * width + column) * size_t(bytesPerTexel);
    // Texels are stored blue first, so the indices run backwards to give red, green, blue. A full
    // byte of 255 comes out as about 1.0001.
    return Vec3{texel[2] * ByteToUnit, texel[1] * ByteToUnit, texel[0] * ByteToUnit};
}
