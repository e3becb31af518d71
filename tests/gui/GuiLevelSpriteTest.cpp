// HUD layout sprite records over a loaded sprite bank: their animations tick by tick, the
// stretched record on wide screens, and records that name what the bank does not have.
#include "engine/core/MemoryStream.h"
#include "gui/GuiLevel.h"
#include "gui/GuiSettings.h"
#include "tests/gui/SpriteBankBed.h"
#include "tools/lib/LayoutWriter.h"

#include <vector>

namespace {

constexpr int32_t HudEntry = 1;
constexpr int32_t FrameTicks = 3;
constexpr int16_t Loop = 0;
constexpr int16_t NoAnimation = -1;
constexpr int16_t MissingAnimation = 7;
constexpr int32_t ModuleWidth = 40;

class GuiLevelSpriteTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // Four frames of one 40 x 20 module; animation 0 shows frames 0, 1, 2 for 3 ticks each.
        SpriteDescription hud = PlainFrames(4, ModuleWidth, 20);
        hud.AddAnimation(
            {{0, FrameTicks, 0, 0, 0}, {1, FrameTicks, 0, 0, 0}, {2, FrameTicks, 0, 0, 0}});
        Install(HudEntry, hud);
        LoadBank(HudEntry);
    }
    void TearDown() override {
        GetGuiSettings().screenWidth = 0;
        GetGuiSettings().screenHeight = 0;
        SpriteBankBed::TearDown();
    }
    size_t AddSprite(int16_t anim, int16_t sprite = 0) {
        const size_t r = writer.Add(GuiLevel::SpriteRecordType, 40, 20);
        writer.SetWord(r, GuiLevel::SpriteWord, sprite);
        writer.SetWord(r, GuiLevel::AnimWord, anim);
        writer.SetWord(r, GuiLevel::VisibleWord, 1);
        writer.SetWord(r, GuiLevel::TextureWord, -1);
        writer.SetWord(r, GuiLevel::AlphaWord, 255);
        return r;
    }
    void Parse() {
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("hud.level"));
        ASSERT_TRUE(level.Parse(stream, 1));
    }
    int32_t Frame(int32_t r) const { return level.GetWord(r, GuiLevel::FrameWord); }
    // The vertices that drawing the whole layout queues.
    int32_t DrawnVertices() {
        GlesSprite* sprite = bank.GetSprite(HudEntry);
        sprite->Flush();
        level.Draw();
        const int32_t count = sprite->GetVertexCount();
        sprite->Flush();
        return count;
    }

    LayoutWriter writer;
    GuiLevel level;
};

TEST_F(GuiLevelSpriteTest, PlayModesTickByTick) {
    const size_t loop = AddSprite(Loop);
    const size_t hide = AddSprite(Loop | GuiLevel::HideAtEndFlag);
    const size_t hold = AddSprite(Loop | GuiLevel::HoldLastFlag);
    const size_t still = AddSprite(NoAnimation);
    const size_t empty = AddSprite(MissingAnimation);
    Parse();
    bed.renderer->BeginFrame();
    EXPECT_EQ(DrawnVertices(), 4 * 4); // the missing animation paints nothing
    // Every record with an animation advances a frame on every third tick.
    const int32_t expected[] = {0, 0, 1, 1, 1, 2, 2, 2, 0};
    for (int32_t tick = 1; tick <= 6; ++tick) {
        level.UpdateAnimations();
        EXPECT_EQ(Frame(loop), expected[tick - 1]) << tick;
        EXPECT_EQ(Frame(hide), expected[tick - 1]) << tick;
        EXPECT_EQ(Frame(hold), expected[tick - 1]) << tick;
    }
    EXPECT_EQ(level.GetWord(hide, GuiLevel::FinishedWord), 0);
    EXPECT_EQ(DrawnVertices(), 4 * 4); // the last anim-frame is on screen for one tick
    level.UpdateAnimations();
    EXPECT_EQ(level.GetWord(hide, GuiLevel::FinishedWord), 1);
    EXPECT_FALSE(level.GetVisible(hide));
    EXPECT_EQ(level.GetWord(hold, GuiLevel::FinishedWord), 1);
    EXPECT_TRUE(level.GetVisible(hold));
    EXPECT_EQ(DrawnVertices(), 3 * 4);
    for (int32_t tick = 8; tick <= 9; ++tick) {
        level.UpdateAnimations();
        EXPECT_EQ(Frame(loop), expected[tick - 1]) << tick;
        EXPECT_EQ(Frame(hold), 2) << tick;
        EXPECT_EQ(Frame(hide), 2) << tick;
    }
    // No frame changes without an animation, or for an animation the sprite does not have.
    EXPECT_EQ(Frame(still), 0);
    EXPECT_EQ(Frame(empty), 0);
    EXPECT_EQ(level.GetWord(empty, GuiLevel::TicksWord), 0);
    bed.renderer->EndFrame();
}

TEST_F(GuiLevelSpriteTest, OnlyTheThirteenthRecordIsStretchedOnAWideScreen) {
    for (int i = 0; i <= GuiLevel::StretchedRecord; ++i) AddSprite(NoAnimation);
    Parse();
    GlesSprite* sprite = bank.GetSprite(HudEntry);
    bed.renderer->BeginFrame();
    struct Case {
        int32_t width, height;
        float stretch;
    };
    const Case cases[] = {{1280, 720, 1.04f}, {720, 1280, 1.04f}, {960, 640, 1.0f}};
    for (const Case& c : cases) {
        GetGuiSettings().screenWidth = c.width;
        GetGuiSettings().screenHeight = c.height;
        level.DrawRecord(GuiLevel::StretchedRecord - 1, 0, 0);
        level.DrawRecord(GuiLevel::StretchedRecord, 0, 0);
        ASSERT_EQ(sprite->GetVertexCount(), 8);
        EXPECT_FLOAT_EQ(QuadWidth(0), ModuleWidth * 0.5f) << c.width << "x" << c.height;
        EXPECT_FLOAT_EQ(QuadWidth(4), ModuleWidth * 0.5f * c.stretch) << c.width << "x" << c.height;
        sprite->Flush();
    }
    // The sprite's own scale is back to half size afterwards.
    EXPECT_FLOAT_EQ(sprite->scale[0], 0.5f);
    bed.renderer->EndFrame();
}

TEST_F(GuiLevelSpriteTest, RecordsNamingWhatTheBankLacksDrawAndTickNothing) {
    struct Case {
        int16_t sprite, frame, anim;
    };
    const Case cases[] = {
        {30, 0, NoAnimation},                 // an entry outside the loaded ones
        {-2, 0, Loop},                        // before the first entry
        {0, 200, NoAnimation},                // a frame the sprite lacks
        {0, -5, NoAnimation},  {0, 0, 0x1FF}, // an animation index far outside
        {0, 0, -0x400},                       // the hide flag on a negative word: no animation
    };
    for (const Case& c : cases) {
        const size_t r = AddSprite(c.anim, c.sprite);
        writer.SetWord(r, GuiLevel::FrameWord, c.frame);
    }
    Parse();
    bed.renderer->BeginFrame();
    for (int i = 0; i < 4; ++i) level.UpdateAnimations();
    EXPECT_EQ(DrawnVertices(), 4); // only the last one's frame 0
    for (size_t r = 0; r < std::size(cases); ++r)
        EXPECT_EQ(level.GetWord(int32_t(r), GuiLevel::TicksWord), 0) << r;
    bed.renderer->EndFrame();
}

} // namespace
