/*
 * Feeds samples to a ProfileReport and compares the texts that reach a TextRenderer, row by row.
 * The report is never handed the renderer, so a test has to have one alive while reporting, and
 * the drawn list keeps growing until it is cleared. One test covers layout and number formatting,
 * the other an overlong name and reporting with no renderer at all.
 */
#include "gui/ProfileReport.h"

#include "gui/TextRenderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Expected {
    const char* text;
    int32_t y;
};

// The size check is an ASSERT because the loop indexes both lists by the expected count. It leaves
// this helper only, so the calling test carries on after a mismatch.
void ExpectDrawn(const TextRenderer& texts, const std::vector<Expected>& expected) {
    const auto& drawn = texts.GetDrawnTexts();
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn[i].text, expected[i].text);
        EXPECT_EQ(drawn[i].x, 10);
        EXPECT_EQ(drawn[i].y, expected[i].y);
        EXPECT_EQ(drawn[i].anchor, 0);
        EXPECT_EQ(drawn[i].font, 2);
        EXPECT_EQ(drawn[i].outline, 0);
        EXPECT_EQ(drawn[i].shadow, 0);
    }
}

} // namespace

TEST(ProfileReportTest, DrawsTheHeadingAndOneRowPerSampleDownTheScreen) {
    TextRenderer texts;
    ProfileReport report;
    report.BeginReport(3);
    report.ReportSample("Tick", 12.34f, 4.0f, 7);
    report.ReportSample("Render", 0.26f, 100.0f, 1234);
    report.ReportSample("Step", -1.0f, 0.0f, -5);
    report.ReportSample(nullptr, 1.0f, 2.0f, 0);
    report.ReportSample("Sound", 99.96f, 0.04f, 12);
    report.EndReport();
    EXPECT_EQ(report.GetRowCount(), 5);
    // Rows sit 15 apart from y = 60, so sample n (from 0) lands at 90 + 15n. Values are rounded to
    // one decimal (99.96 becomes 100.0), the count is padded to three characters but may grow past
    // them (1234), and a null name prints as empty. The two heading lines are not part of the row
    // count of 5.
    ExpectDrawn(texts, {
                           {"Sample :       Loop[3] : Call : Count", 60},
                           {"--------------------------------------", 75},
                           {"Tick : 12.3 : 4.0 :   7", 90},
                           {"Render : 0.3 : 100.0 : 1234", 105},
                           {"Step : -1.0 : 0.0 :  -5", 120},
                           {" : 1.0 : 2.0 :   0", 135},
                           {"Sound : 100.0 : 0.0 :  12", 150},
                       });

    // A new report starts again at the first row.
    texts.ClearDrawnTexts();
    report.BeginReport(4);
    report.ReportSample("Tick", 1.0f, 1.0f, 1);
    ExpectDrawn(texts, {
                           {"Sample :       Loop[4] : Call : Count", 60},
                           {"--------------------------------------", 75},
                           {"Tick : 1.0 : 1.0 :   1", 90},
                       });
}

TEST(ProfileReportTest, ALongNameIsCutAndNoTextRendererDrawsNothing) {
    {
        // The inner scope destroys this renderer before the second half, which needs GetInstance()
        // to be null.
        TextRenderer texts;
        ProfileReport report;
        const std::string name(5000, 'n');
        report.ReportSample(name.c_str(), 1.0f, 2.0f, 3);
        ASSERT_EQ(texts.GetDrawnTexts().size(), 1u);
        const std::string& text = texts.GetDrawnTexts()[0].text;
        EXPECT_EQ(text.size(), 2047u); // the formatter's bound
        // The cut applies to the whole formatted row, so the separators and numbers after the name
        // are lost too.
        EXPECT_EQ(text.find_first_not_of('n'), std::string::npos);
    }
    ASSERT_EQ(TextRenderer::GetInstance(), nullptr);
    ProfileReport report;
    report.BeginReport(0);
    report.ReportSample("Tick", 1.0f, 2.0f, 3);
    // The row is counted even though nothing could be drawn.
    EXPECT_EQ(report.GetRowCount(), 1);
}
