/*
 * Loads trail definitions from level properties and checks the fields that result: colours packed,
 * fade speeds turned into steps, lengths copied and the material id resolved to an object. The
 * tests first turn key names into string ids, then install the level, and then load a list of
 * typed properties built from those ids. One test gives the full set of keys, the other leaves
 * most of them out.
 */
#include "fx/effects/TrailDef.h"

#include "tests/fx/effects/DefinitionFixture.h"

#include <gtest/gtest.h>

namespace {

// Type codes paired with the values below: IntType serves both the material's id and the loop
// flag, VectorType the colours.
constexpr int FloatType = 0, IntType = 2, VectorType = 6;

// Puts several floats into one value, as a colour needs its three channels together.
PropertyValueDesc Floats(std::vector<float> floats) {
    PropertyValueDesc v;
    v.floats = std::move(floats);
    return v;
}

using TrailDefFixture = DefinitionFixture;

} // namespace

TEST(TrailDefTest, KeysAreReadConvertedAndClamped) {
    TrailDefFixture level;
    const int32_t color1 = level.S("Color1"), color2 = level.S("Color2"),
                  red = level.S("RedFadeSpeed"), green = level.S("GreenFadeSpeed"),
                  blue = level.S("BlueFadeSpeed"), reduction = level.S("LengthReductionSpeed"),
                  fade = level.S("StartFadeLength"), material = level.S("Material"),
                  loop = level.S("TextureLoop"), loopLength = level.S("LoopLength");
    level.InstallWithMaterial();
    const MaterialDef* materialDef = level.material;

    TrailDef def;
    level.Load(def,
               {Property(color1, VectorType, {Floats({255.5f, 16.0f, 1.9f})}),
                Property(color2, VectorType, {Floats({300.0f, -4.0f, 0.0f})}),
                Property(red, FloatType, {FloatValue(1.0f)}),
                Property(green, FloatType, {FloatValue(4.0f)}),
                Property(blue, FloatType, {FloatValue(-0.5f)}),
                Property(reduction, FloatType, {FloatValue(2.0f)}),
                Property(fade, FloatType, {FloatValue(0.75f)}),
                Property(material, IntType, {IntValue(40)}), Property(loop, IntType, {IntValue(1)}),
                Property(loopLength, FloatType, {FloatValue(3.0f)})});
    // Fractions are cut off, not rounded: 255.5 gives 0xFF, 16 gives 0x10 and 1.9 gives 0x01.
    EXPECT_EQ(def.color1, 0xFF1001u);
    // Out of range channels are clamped: 300 becomes 255 and -4 becomes 0.
    EXPECT_EQ(def.color2, 0xFF0000u);
    EXPECT_EQ(def.redFade, TrailDef::FullFade);
    // A speed of 4 is held at the same full fade as a speed of 1, and a negative speed gives 0.
    EXPECT_EQ(def.greenFade, TrailDef::FullFade);
    EXPECT_EQ(def.blueFade, 0);
    EXPECT_EQ(def.lengthReductionSpeed, 2.0f);
    // The single StartFadeLength key fills both the head and the tail length.
    EXPECT_EQ(def.headFadeLength, 0.75f);
    EXPECT_EQ(def.tailFadeLength, 0.75f);
    EXPECT_EQ(def.materialId, 40);
    EXPECT_EQ(def.GetMaterial(), &materialDef->GetMaterial());
    EXPECT_TRUE(def.textureLoop);
    EXPECT_EQ(def.loopLength, 3.0f);
}

TEST(TrailDefTest, AbsentKeysStayZeroAndUnresolvedMaterialsDrawNothing) {
    TrailDefFixture level;
    const int32_t material = level.S("Material"), loopLength = level.S("LoopLength");
    level.Install();
    TrailDef def;
    // "LoopLength" counts only with "TextureLoop"; id 41 names no object.
    level.Load(def, {Property(material, IntType, {IntValue(41)}),
                     Property(loopLength, FloatType, {FloatValue(3.0f)})});
    EXPECT_EQ(def.GetMaterial(), nullptr);
    EXPECT_EQ(def.color1, 0u);
    EXPECT_EQ(def.redFade, 0);
    EXPECT_FALSE(def.textureLoop);
    EXPECT_EQ(def.loopLength, 0.0f);
}
