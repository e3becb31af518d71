/*
 * Paints a bar as stacked frames of one sprite, each layer cut to its share of the width. Init
 * measures the bar from the fill frame, the owner stores the values, and Draw turns each value
 * into a length with Share, paints from back to front through PaintClipped and passes the number
 * to DrawLabel. Place and width are kept in screen units and halved wherever a sprite or a text is
 * painted.
 */
#include "gui/AnimatedGauge.h"

#include "engine/core/TextTable.h"
#include "gui/NestedClip.h"
#include "gui/Sprite.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "render/driver/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Shares far beyond any screen are cut here, so that their integer positions stay defined.
constexpr float ShareLimit = 65536.0f;
// Label numbers beyond this are shown as this.
constexpr float LabelLimit = 2.0e9f;

float Share(float part, float maxValue, int32_t width) {
    // The result may lie outside the bar: 150 of 100 on a width of 200 gives 300. Draw has checked
    // by then that maxValue is finite and above 0.
    return std::clamp(part / maxValue * float(width), -ShareLimit, ShareLimit);
}

} // namespace

void AnimatedGauge::Init(Sprite* gaugeSprite, int32_t background, int32_t fill, int32_t cursor,
                         int32_t secondary, int32_t extra, int32_t left, int32_t top) {
    sprite = gaugeSprite;
    backgroundFrame = background;
    fillFrame = fill;
    cursorFrame = cursor;
    secondaryFrame = secondary;
    extraFrame = extra;
    x = left;
    y = top;
    // Zeroed, so that without a sprite width and height become 0 until the owner sets them.
    SpriteRect box{};
    if (sprite) sprite->GetFrameRect(&box, fillFrame, 0, 0, 0, 0, 0);
    width = box.right - box.left;
    height = box.bottom - box.top;
}

void AnimatedGauge::SetValues(float main, float secondary, float maximum) {
    value = main;
    secondaryValue = secondary;
    maxValue = maximum;
}

int32_t AnimatedGauge::LabelNumber(float shown) {
    if (!std::isfinite(shown)) return 0;
    const int32_t number = int32_t(std::clamp(shown, -LabelLimit, LabelLimit));
    // A small rest still shows: 0.4 truncates to 0 and is shown as 1, while -0.4 stays 0.
    return number == 0 && shown > 0 ? 1 : number;
}

void AnimatedGauge::PaintClipped(int32_t frame, int32_t left, int32_t top, float share) const {
    const float box[4] = {float(left), float(top), float(left) + share, float(top + height)};
    // Needs a name: the clip holds as long as this object lives, and a temporary would end before
    // the frame is painted.
    const NestedClip clip(box);
    sprite->PaintFrame(frame, left, top, 0);
}

void AnimatedGauge::Draw(int32_t dx, int32_t dy) {
    // NaN passes "maxValue <= 0" and would reach the clip rectangles.
    if (!visible || !(maxValue > 0) || !std::isfinite(maxValue) || !std::isfinite(value)) return;
    const float fill = Share(value, maxValue, width);
    // A layer whose value is not a number is no layer.
    const float secondary = secondaryValue > 0 ? Share(secondaryValue, maxValue, width) : fill;
    const float extra = extraValue > 0 ? Share(extraValue, maxValue, width) : fill;

    if (!sprite) {
        if (Renderer* renderer = GetSpriteRenderer()) {
            renderer->FillRect(Rect{x, y, x + width, y + height}, EmptyColour);
            renderer->FillRect(Rect{x, y, x + int32_t(fill), y + height}, fillColour);
        }
    } else {
        const int32_t left = int32_t(float(x) * 0.5f) + dx;
        const int32_t top = int32_t(float(y) * 0.5f) + dy;
        sprite->PaintFrame(backgroundFrame, left, top, 0);
        // The order decides what covers what: the fill lies over the secondary layer and that over
        // the extra one, so a layer shows where it reaches past those painted after it.
        if (extraValue > 0 && extraFrame > 0) PaintClipped(extraFrame, left, top, extra * 0.5f);
        if (secondaryValue > 0 && secondaryFrame > 0)
            PaintClipped(secondaryFrame, left, top, secondary * 0.5f);
        PaintClipped(fillFrame, left, top, fill * 0.5f);
        if (cursorFrame >= 0 && fill > 0)
            sprite->PaintFrame(cursorFrame, left + int32_t(fill * 0.5f), top, 0);
    }

    if (!showLabel) return;
    const TextTable* texts = TextTable::GetInstance();
    const float number = float(LabelNumber(value));
    DrawLabel(texts ? texts->FormatNumberLocal(number, false)
                    : TextTable::FormatNumber(number, 0, "_", false),
              dx, dy);
}

void AnimatedGauge::DrawLabel(const char* text, int32_t dx, int32_t dy) {
    TextRenderer* renderer = TextRenderer::GetInstance();
    if (!renderer || !text) return;
    const float w = renderer->GetLineWidth(text, int32_t(std::strlen(text)), LabelFont);
    // With x 100, width 200 and a text 40 wide this is (200 - 40) / 2 = 80: the text spans 80 to
    // 120 around 100, which is the bar's centre of 200 halved.
    const int32_t left = int32_t(((float(x) + float(width) * 0.5f) - w) * 0.5f) + dx;
    // The middle, rounded up from a half.
    const float middle = (float(y) + float(height) * 0.5f) * 0.5f;
    const int32_t rounded = int32_t(middle) + (middle - std::floor(middle) >= 0.5f ? 1 : 0);
    renderer->DrawString(text, left, rounded + dy, LabelAnchor, LabelFont, 0, 0, 0);
}
