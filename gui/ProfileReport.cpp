#include "gui/ProfileReport.h"

#include "engine/core/PooledString.h"
#include "gui/TextRenderer.h"

namespace {

constexpr int32_t kLeft = 10;
constexpr int32_t kHeadingY = 60;
constexpr int32_t kRuleY = 75;
constexpr int32_t kFirstRowY = 90;
constexpr int32_t kRowHeight = 15;
constexpr int32_t kFont = 2;

// Without a text renderer there is nowhere to draw.
void Draw(const char* text, int32_t y) {
    if (TextRenderer* texts = TextRenderer::GetInstance())
        texts->DrawString(text, kLeft, y, 0, kFont, 0, 0, 0);
}

} // namespace

void ProfileReport::BeginReport(int32_t loop) {
    Draw(FormatString("Sample :       Loop[%d] : Call : Count", loop), kHeadingY);
    Draw("--------------------------------------", kRuleY);
    rows = 0;
}

void ProfileReport::ReportSample(const char* name, float a, float b, int32_t count) {
    Draw(FormatString("%s : %3.1f : %3.1f : %3d", name ? name : "", static_cast<double>(a),
                      static_cast<double>(b), count),
         kFirstRowY + kRowHeight * rows);
    ++rows;
}
