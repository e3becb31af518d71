// Floating texts: their styles' motion and lifetime, the slot limit, and drawing through a
// camera that leaves out points behind it.
#include "gui/FloatingTextManager.h"

#include "gui/TextRenderer.h"
#include "scene/graph/CameraNode.h"
#include "tests/support/TechniqueTestBed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

const PooledString Hit("12");

// Looks down -z: clip w = -z, so points with z > 0 are behind it.
void LookDownZ(CameraNode& camera) {
    // Elements 11 and 15 are the z and constant terms of clip w. With 1 left in element 15, w
    // would be 1 - z, and a point at z = 0.5, behind the camera, would still count as in front.
    camera.viewProjectionMatrix.m[4 * 2 + 3] = -1.0f;
    camera.viewProjectionMatrix.m[15] = 0.0f;
}

} // namespace

// At 40 ms an update, the 24th ends at 960 ms with the text still opaque, the 25th at 1000 ms with
// the fade begun, and the 49th at 1960 ms with the slot free.
TEST(FloatingTextManagerTest, RisingTextFadesFromItsTwentyFifthUpdateAndIsFreedAtTheFortyNinth) {
    FloatingTextManager texts;
    texts.Spawn(Hit, Vec3{}, 0); // style 0 is 2
    ASSERT_EQ(texts.GetSlot(0).style, FloatingTextManager::Rise);
    for (int update = 1; update <= 49; ++update) {
        texts.Update(40);
        const FloatingTextManager::Slot& slot = texts.GetSlot(0);
        if (update < 25) {
            EXPECT_EQ(slot.alpha, 1.0f) << update;
        } else if (update == 25) {
            EXPECT_LT(slot.alpha, 1.0f);
        }
        if (update < 49) {
            EXPECT_EQ(slot.style, FloatingTextManager::Rise) << update;
        }
    }
    EXPECT_EQ(texts.GetSlot(0).style, FloatingTextManager::Free);
    EXPECT_TRUE(texts.GetSlot(0).text.IsEmpty());
}

TEST(FloatingTextManagerTest, StylesStartAndMoveTheirOwnWay) {
    FloatingTextManager texts;
    // Spawns take the slots in order, so slots 0 to 4 hold styles 1, 3, 4, 9 and -2. The last two
    // are no known styles and fall back to Rise.
    for (int32_t style : {1, 3, 4, 9, -2}) texts.Spawn(Hit, Vec3{}, style);
    EXPECT_EQ(texts.GetSlot(0).sway, -12.0f);
    EXPECT_GE(texts.GetSlot(0).rise, 12.0f);
    EXPECT_EQ(texts.GetSlot(2).sway, 12.0f);
    EXPECT_EQ(texts.GetSlot(3).style, FloatingTextManager::Rise);
    EXPECT_EQ(texts.GetSlot(4).style, FloatingTextManager::Rise);
    // Read from the slot because just its range is fixed: 15 to 30 units, to either side.
    const float amplitude = texts.GetSlot(1).amplitude;
    EXPECT_GE(std::fabs(amplitude), 15.0f);
    EXPECT_LE(std::fabs(amplitude), 30.0f);
    for (int i = 0; i < 15; ++i) texts.Update(40); // 600 ms
    const FloatingTextManager::Slot& hop = texts.GetSlot(1);
    EXPECT_NEAR(hop.rise, 0.0f, 1e-3f); // back at its start height
    EXPECT_NEAR(hop.sway, amplitude / 2, 1e-3f);
    texts.Update(40);
    EXPECT_LT(texts.GetSlot(1).rise, 0.0f);

    // Ten slots: an eleventh text is not shown.
    for (int i = 0; i < 10; ++i) texts.Spawn(Hit, Vec3{}, 2);
    // Ten spawns are enough to fill the slots whether or not the first five texts still live; the
    // surplus must not disturb a slot in use.
    for (size_t i = 0; i < FloatingTextManager::SlotCount; ++i)
        EXPECT_NE(texts.GetSlot(i).style, FloatingTextManager::Free);
}

TEST(FloatingTextManagerTest, TextsBehindTheCameraAreNotDrawnButKeepMoving) {
    TechniqueTestBed bed;
    ASSERT_TRUE(bed.IsValid()) << bed.Error();
    // A point on the camera's axis lands in the middle, (240, 160); one update's rise gives 160 -
    // 1.2 = 158.8, drawn at 158.
    bed.renderer->SetViewport({0, 0, 480, 320});
    TextRenderer renderer;
    FloatingTextManager texts;
    CameraNode camera;
    LookDownZ(camera);
    texts.Spawn(PooledString("front"), Vec3{0, 0, -5}, 2);
    texts.Spawn(PooledString("behind"), Vec3{0, 0, 5}, 1);
    texts.Update(40);
    texts.DrawWith(&camera);
    const auto& drawn = renderer.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].text, "front");
    EXPECT_EQ(drawn[0].x, 240);
    EXPECT_EQ(drawn[0].y, 158); // risen by 1.2 units, truncated
    EXPECT_EQ(drawn[0].font, FloatingTextManager::TextFont);
    EXPECT_EQ(drawn[0].colour, 5);
    EXPECT_EQ(drawn[0].alpha, 255);
    EXPECT_EQ(drawn[0].shadow, 1);
    EXPECT_GT(texts.GetSlot(1).rise, 12.0f);                    // the hidden one still moves
    // The font is shared, so a colour left set on it would tint later texts drawn by others.
    EXPECT_EQ(renderer.GetFont(3)->GetColor(), Font::NoColour); // restored
}
