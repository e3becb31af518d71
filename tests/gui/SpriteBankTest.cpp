// The sprite bank loading its entries' sprites and full or low-resolution textures from a
// mounted folder, and freeing ranges of entries.
#include "gui/SpriteBank.h"

#include "gui/SpriteBatch.h"
#include "tests/support/TechniqueTestBed.h"
#include "tools/lib/PvrWriter.h"
#include "tools/lib/SpriteWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Bytes(const std::vector<uint8_t>& bytes) {
    return std::string(bytes.begin(), bytes.end());
}

class SpriteBankTest : public ::testing::Test {
protected:
    // Each of the entries 1 to 7 gets a sprite, a full texture and a _low texture, so a test can
    // tell which texture was chosen by the multiplier rather than by a missing file. A failed
    // ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        SpriteDescription d;
        d.AddModule(0, 0, 4, 4);
        d.AddFrame({{0, 0, 0, 0}});
        PvrTexture texture;
        for (int32_t i = 1; i <= 7; ++i) {
            const std::string name = SpriteBank::Names[i];
            bed.Write(name + ".bsprite", Bytes(WriteSprite(d)));
            bed.Write(name + ".tga", Bytes(BuildPvr(texture)));
            bed.Write(name + "_low.tga", Bytes(BuildPvr(texture)));
        }
        InitSpriteBatch();
    }
    void TearDown() override {
        // The bank goes first, so its sprites are freed while the sprite batch and the test bed
        // still exist.
        bank.reset();
        ReleaseSpriteBatch();
    }

    TechniqueTestBed bed{};
    std::unique_ptr<SpriteBank> bank = std::make_unique<SpriteBank>();
};

} // namespace

TEST_F(SpriteBankTest, EntriesLoadTheirSpritesWithTheLowExceptions) {
    // The end of the range is exclusive: 1 to 8 loads entries 1 to 7, hence the result 7 and the
    // empty entry 8 below.
    EXPECT_EQ(bank->LoadSprites(SpriteBank::Names, SpriteBank::NameCount, 1, 8, true, true), 7);
    for (int32_t i = 1; i < 8; ++i) {
        GlesSprite* sprite = bank->GetSprite(i);
        ASSERT_NE(sprite, nullptr) << i;
        EXPECT_EQ(sprite->textureCount, 1) << i;
        // Entries 1 to 4 are expected to keep multiplier 1 although their _low textures exist as
        // well.
        const bool low = i >= 5;
        EXPECT_EQ(sprite->GetTexCoordMultiplier(), low ? 0.5f : 1.0f) << i;
    }
    EXPECT_EQ(bank->GetSprite(8), nullptr);
    // The end is exclusive here too: entry 3 is freed and 4 stays.
    bank->FreeSprites(3, 4);
    EXPECT_EQ(bank->GetSprite(3), nullptr);
    EXPECT_NE(bank->GetSprite(4), nullptr);
    // An end of -1 reaches through to the last entry.
    bank->FreeSprites(0, -1);
    for (int32_t i = 0; i < SpriteBank::NameCount; ++i) EXPECT_EQ(bank->GetSprite(i), nullptr);

    // start >= last loads nothing and leaves a fresh array of empty entries.
    EXPECT_EQ(bank->LoadSprites(SpriteBank::Names, 5, 3, 3, true, false), 0);
    EXPECT_EQ(bank->GetCount(), 5);
    EXPECT_FALSE(bank->IsLoaded(3));
}
