#pragma once
// The GLES2 renderer on an offscreen surface with a sprite bank whose entries the test writes
// as sprite files (with a texture each) before loading them.
#include "gui/SpriteBank.h"
#include "gui/SpriteBatch.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class SpriteBankBed : public ::testing::Test {
protected:
    void TearDown() override { ReleaseSpriteBatch(); }
    // Writes the sprite file and texture of a bank entry.
    void Install(int32_t entry, const SpriteDescription& sprite) {
        const std::string name = SpriteBank::Names[entry];
        bed.Write(name + ".bsprite", Bytes(WriteSprite(sprite)));
        bed.Write(name + ".tga", Bytes(BuildPvr(PvrTexture())));
    }
    // Loads entries 1 to lastEntry (those not installed stay without a sprite).
    void LoadBank(int32_t lastEntry) {
        InitSpriteBatch();
        ASSERT_EQ(bank.LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, lastEntry + 1, true,
                                   false),
                  lastEntry);
    }
    // count frames of one width x height module each.
    static SpriteDescription PlainFrames(int32_t count, uint16_t width, uint16_t height) {
        SpriteDescription sprite;
        sprite.AddModule(0, 0, width, height);
        for (int32_t i = 0; i < count; ++i) sprite.AddFrame({{0, 0, 0, 0}});
        return sprite;
    }
    // Button faces of base 3: twelve pieces of 20 x 10 (halves 10 x 5) unless told, one
    // animation each.
    static SpriteDescription ButtonFaces(uint16_t width = 20, uint16_t height = 10) {
        SpriteDescription faces;
        faces.AddModule(0, 0, width, height);
        faces.withRects = true;
        for (int i = 0; i < 12; ++i) {
            faces.rects.push_back({0, 0, width, height});
            faces.AddFrame({{0, 0, 0, 0}});
            faces.frames.back().rectCount = 1;
            faces.AddAnimation({{uint8_t(i), 1, 0, 0, 0}});
        }
        return faces;
    }
    // The width, left and top of the batched quad that starts at that vertex, in virtual units.
    static float QuadWidth(int32_t firstVertex) {
        const float* x = SpriteBatchPositions() + size_t(firstVertex) * SpriteBatchPositionFloats;
        return (x[SpriteBatchPositionFloats] - x[0]) / GetSpriteUnitScale();
    }
    static float QuadLeft(int32_t firstVertex) {
        return SpriteBatchPositions()[size_t(firstVertex) * SpriteBatchPositionFloats] /
               GetSpriteUnitScale();
    }
    static float QuadTop(int32_t firstVertex) {
        return SpriteBatchPositions()[size_t(firstVertex) * SpriteBatchPositionFloats + 1] /
               GetSpriteUnitScale();
    }
    static std::string Bytes(const std::vector<uint8_t>& bytes) {
        return std::string(bytes.begin(), bytes.end());
    }

    TechniqueTestBed bed{};
    SpriteBank bank;
};
