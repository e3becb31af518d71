// Sprite elements and button faces painted from a sprite bank on an offscreen surface.
#include "gui/GuiSprite.h"
#include "engine/core/MemoryStream.h"
#include "gui/GuiButton.h"
#include "gui/InterfaceLevel.h"
#include "tests/gui/SpriteBankBed.h"
#include "tools/lib/LayoutWriter.h"

#include <vector>

namespace {

constexpr int32_t ControlsEntry = 1;
constexpr int32_t FacesEntry = 2;

class GuiSpriteTest : public SpriteBankBed {
protected:
    void SetUp() override {
        ASSERT_TRUE(bed.IsValid()) << bed.Error();
        // Entry 1: frames 0 to 9, each one 40 x 20 module; animation 2 loops frames 1 and 2.
        SpriteDescription controls;
        controls.AddModule(0, 0, 40, 20);
        for (int i = 0; i < 10; ++i) controls.AddFrame({{0, 0, 0, 0}});
        // Three equal animations, so that number 2 exists.
        for (int a = 0; a < 3; ++a) controls.AddAnimation({{1, 2, 0, 0, 0}, {2, 2, 0, 0, 0}});
        // Entry 2: faces of base 3.
        const SpriteDescription faces = ButtonFaces();
        Install(ControlsEntry, controls);
        Install(FacesEntry, faces);
        // Loads the entries up to this one, so ControlsEntry is in the bank as well.
        LoadBank(FacesEntry);
    }
    // Fills level, whose address the tests then give to their sprites. The stream gets a pointer
    // into bytes, so bytes must live until the parse is done.
    void Parse(const LayoutWriter& writer) {
        const std::vector<uint8_t> bytes = writer.Build();
        MemoryStream stream(bytes.data(), uint32_t(bytes.size()), PooledString("sprites.level"));
        stream.Open();
        ASSERT_TRUE(level.Parse(stream));
    }

    InterfaceLevel level;
};

TEST_F(GuiSpriteTest, StaticFramesAndLoopingAnimations) {
    LayoutWriter writer;
    // Record 0 has anim -1 and stays still, record 1 has anim 2 and plays. Both name frame 9, so
    // only the animation tells them apart.
    for (int16_t anim : {-1, 2}) {
        const size_t record = writer.Add(InterfaceLevel::SpriteRecord, 20, 40);
        writer.SetWord(record, "frame", 9);
        writer.SetWord(record, "anim", anim);
    }
    Parse(writer);
    GuiSprite still(&level, 0), playing(&level, 1);
    still.Init();
    playing.Init();
    EXPECT_EQ(still.frame, 9);
    EXPECT_EQ(still.GetPlayer(), nullptr);
    ASSERT_NE(playing.GetPlayer(), nullptr);
    EXPECT_EQ(playing.GetPlayer()->GetAnimation(), 2);
    // Frame 9 of the record is not taken when an animation plays.
    EXPECT_EQ(playing.frame, 0);
    // A page offset moves the static frame only.
    still.Draw(100, 0);
    // The record's 20, 40 come out halved: 20 / 2 + 100 = 110 and 40 / 2 + 0 = 20.
    EXPECT_EQ(still.GetDrawnX(), 110);
    EXPECT_EQ(still.GetDrawnY(), 20);
    bank.GetSprite(ControlsEntry)->Flush();
}

TEST_F(GuiSpriteTest, AlphaTintsOnlyWhileDrawing) {
    GuiSprite sprite;
    GlesSprite* painted = bank.GetSprite(ControlsEntry);
    bed.renderer->BeginFrame();
    sprite.alpha = 0.5f;
    sprite.Draw(0, 0);
    ASSERT_EQ(painted->GetVertexCount(), 4);
    // The top byte is the alpha: 0.5 x 255 = 127.5, rounded to 128. It has to be read before Flush
    // empties the batch.
    EXPECT_EQ(SpriteBatchColours()[0] >> 24, 128u);
    EXPECT_EQ(painted->colour, Sprite::DefaultColour);
    painted->Flush();
    sprite.alpha = 1.0f;
    // A colour already set on the bank's sprite must survive a draw at full alpha.
    painted->colour = 0x40FFFFFF;
    sprite.Draw(0, 0);
    EXPECT_EQ(painted->colour, 0x40FFFFFFu);
    // The colour sits on the bank's sprite, not on the element, so left as it is it would tint
    // later paints of this entry.
    painted->colour = Sprite::DefaultColour;
    painted->Flush();
    bed.renderer->EndFrame();
}

TEST_F(GuiSpriteTest, FitToSizeDoublesTheBox) {
    GuiSprite sprite;
    sprite.FitToSize(100, 50);
    // Twice the box over the 40 x 20 module: 2 x 100 / 40 = 5 and 2 x 50 / 20 = 5.
    EXPECT_FLOAT_EQ(sprite.scaleX, 5.0f);
    EXPECT_FLOAT_EQ(sprite.scaleY, 5.0f);
    EXPECT_FLOAT_EQ(sprite.GetContentWidth(), 200);
    EXPECT_FLOAT_EQ(sprite.GetHeight(), 100);
}

TEST_F(GuiSpriteTest, AMissingFrameOrEntryPaintsNothing) {
    GuiSprite sprite;
    // Past the ten frames of entry 1, so no quad may be queued.
    sprite.frame = 40;
    sprite.Draw(0, 0);
    EXPECT_EQ(bank.GetSprite(ControlsEntry)->GetVertexCount(), 0);
    LayoutWriter writer;
    writer.SetWord(writer.Add(InterfaceLevel::SpriteRecord, 0, 0), "sprite", 30);
    Parse(writer);
    GuiSprite unknown(&level, 0);
    unknown.Init();
    EXPECT_EQ(unknown.GetSprite(), nullptr);
    // There is no result to compare: the draw just has to return with a null sprite.
    unknown.Draw(0, 0);
}

TEST_F(GuiSpriteTest, ButtonFacesMeasureAndPaintTheirNinePieces) {
    GuiButton button;
    button.Setup(-1, -1, -1, 0, 0, nullptr, 3, -1, 0, false);
    EXPECT_EQ(button.leftW, 10);
    EXPECT_EQ(button.rightW, 10);
    EXPECT_EQ(button.midH, 5);
    // With no geometry set yet, the width is one left, one middle and one right piece: 10 + 10 +
    // 10.
    EXPECT_EQ(button.GetWidth(), 30);
    button.SetGeometry(0, 0, 60, 30);
    // (60 - 20) / 10 = 4 middle columns, (30 - 10) / 5 = 4 middle rows: 6 columns of 6.
    EXPECT_EQ(button.GetContentWidth(), 60);
    EXPECT_EQ(button.GetHeight(), 30);
    GlesSprite* faces = bank.GetSprite(FacesEntry);
    bed.renderer->BeginFrame();
    button.Draw(0, 0);
    EXPECT_EQ(faces->GetVertexCount(), 6 * 6 * 4);
    faces->Flush();
    bed.renderer->EndFrame();
}

} // namespace
