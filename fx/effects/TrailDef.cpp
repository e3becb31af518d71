/*
 * Turns the properties of a trail definition into the forms Trail works with: packed colours, and
 * fades in 1/65536 steps that its update applies with integers. A colour or fade whose property is
 * missing keeps its value.
 */
#include "fx/effects/TrailDef.h"

#include "engine/core/PooledString.h"
#include "scene/models/MaterialSource.h"
#include "world/LevelScene.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float FadeScale = 65536.0f;
constexpr float ChannelMax = 255.0f;

// Truncates towards zero and saturates: NaN and negatives give 0.
uint32_t Channel(float value) {
    if (!(value > 0.0f)) return 0;
    return static_cast<uint32_t>(std::min(value, ChannelMax));
}

} // namespace

// Red 255, green 128.9 and blue -3 give 0x00FF8000.
uint32_t TrailDef::PackColor(float red, float green, float blue) {
    return Channel(red) << 16 | Channel(green) << 8 | Channel(blue);
}

// A speed of 0.01 gives 655. The upper bound is tested before the cast, because converting a float
// too large for the integer is undefined, and it keeps the remaining share in Trail's decay from
// going negative.
int32_t TrailDef::FadeSteps(float speed) {
    const float steps = speed * FadeScale;
    if (!(steps > 0.0f)) return 0;
    if (steps >= static_cast<float>(FullFade)) return FullFade;
    return static_cast<int32_t>(steps);
}

void TrailDef::LoadProperties() {
    Entity::LoadProperties();
    static const PooledString color1Name("Color1"), color2Name("Color2");
    static const PooledString redName("RedFadeSpeed"), greenName("GreenFadeSpeed"),
        blueName("BlueFadeSpeed");
    static const PooledString reductionName("LengthReductionSpeed"),
        fadeLengthName("StartFadeLength");
    static const PooledString materialName("Material"), loopName("TextureLoop"),
        loopLengthName("LoopLength");

    Vec3 colour;
    if (GetVec3Property(color1Name, colour)) color1 = PackColor(colour.x, colour.y, colour.z);
    if (GetVec3Property(color2Name, colour)) color2 = PackColor(colour.x, colour.y, colour.z);
    float speed = 0.0f;
    if (GetFloatProperty(redName, speed)) redFade = FadeSteps(speed);
    if (GetFloatProperty(greenName, speed)) greenFade = FadeSteps(speed);
    if (GetFloatProperty(blueName, speed)) blueFade = FadeSteps(speed);
    GetFloatProperty(reductionName, lengthReductionSpeed);
    // One property sets both ramps, so head and tail fade over the same distance.
    if (GetFloatProperty(fadeLengthName, tailFadeLength)) headFadeLength = tailFadeLength;
    if (GetIntProperty(materialName, materialId) && materialId >= 0) {
        LevelScene* scene = LevelScene::GetCurrent();
        Entity* linked = scene ? scene->entities.FindById(uint32_t(materialId)) : nullptr;
        // Null if the entity is missing or is no material source; the trail then still updates but
        // draws nothing.
        materialDef = dynamic_cast<const MaterialSource*>(linked);
    }
    GetBoolProperty(loopName, textureLoop);
    if (textureLoop) GetFloatProperty(loopLengthName, loopLength);
}

const Material* TrailDef::GetMaterial() const {
    return materialDef ? &materialDef->GetMaterial() : nullptr;
}
