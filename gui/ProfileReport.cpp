/*
 * Prints the report as text lines through the shared TextRenderer. BeginReport sets rows back to
 * 0, and ReportSample places its line by rows and then adds one, so a report has to start with
 * BeginReport.
 */
#include "gui/ProfileReport.h"

#include "engine/core/PooledString.h"
#include "gui/TextRenderer.h"

namespace {

constexpr int32_t Left = 10;
constexpr int32_t HeadingY = 60;
constexpr int32_t RuleY = 75;
constexpr int32_t FirstRowY = 90;
constexpr int32_t RowHeight = 15;
constexpr int32_t Font = 2;

// Without a text renderer there is nowhere to draw.
void Draw(const char* text, int32_t y) {
    if (TextRenderer* texts = TextRenderer::GetInstance())
        texts->DrawString(text, Left, y, 0, Font, 0, 0, 0);
}

} // namespace

void ProfileReport::BeginReport(int32_t loop) {
    Draw(FormatString("Sample :       Loop[%d] : Call : Count", loop), HeadingY);
    Draw("--------------------------------------", RuleY);
    rows = 0;
}

// A null name prints as empty text. The third sample finds rows at 2 and lands at y 90 + 15 * 2 =
// 120.
void ProfileReport::ReportSample(const char* name, float a, float b, int32_t count) {
    Draw(FormatString("%s : %3.1f : %3.1f : %3d", name ? name : "", static_cast<double>(a),
                      static_cast<double>(b), count),
         FirstRowY + RowHeight * rows);
    ++rows;
}
