/*
 * Checks the record that TextRenderer keeps of its draw calls: strings with their position and
 * style values, in call order and up to a fixed limit.
 */
#include "gui/TextRenderer.h"

#include <gtest/gtest.h>

#include <string>

TEST(TextRendererTest, DrawStringKeepsEachTextWithItsPlaceAndStyle) {
    TextRenderer texts;
    texts.DrawString("Score: 100%", 12, -4, 0x11, 3, 1, 2, 9);
    texts.DrawString(nullptr, 0, 0, 0, 0, 0, 0, 0); // nothing to draw
    // An empty string is still recorded, unlike a null one, so two entries are expected.
    texts.DrawString("", 1, 2, 0, 0, 0, 0, 0);
    const auto& drawn = texts.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[0].text, "Score: 100%"); // drawn as it stands, never used as a format
    EXPECT_EQ(drawn[0].x, 12);
    EXPECT_EQ(drawn[0].y, -4);
    EXPECT_EQ(drawn[0].anchor, 0x11);
    EXPECT_EQ(drawn[0].font, 3);
    EXPECT_EQ(drawn[0].glyphAnchor, 1);
    EXPECT_EQ(drawn[0].outline, 2);
    EXPECT_EQ(drawn[0].shadow, 9);
    EXPECT_EQ(drawn[1].text, "");
    texts.ClearDrawnTexts();
    EXPECT_TRUE(texts.GetDrawnTexts().empty());
}

TEST(TextRendererTest, OnlyTheNewestTextsAreKept) {
    TextRenderer texts;
    // Ten more than the limit, so the entries 0 to 9 must drop out and "10" becomes the front one.
    const int32_t total = static_cast<int32_t>(TextRenderer::DrawnTextLimit) + 10;
    for (int32_t i = 0; i < total; ++i)
        texts.DrawString(std::to_string(i).c_str(), i, 0, 0, 0, 0, 0, 0);
    const auto& drawn = texts.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), TextRenderer::DrawnTextLimit);
    EXPECT_EQ(drawn.front().text, "10");
    EXPECT_EQ(drawn.back().x, total - 1);
}
