/*
 * Paints one debug label as a dark box with its text on top, and plugs that painter into the
 * scene's hooks together with the camera callback. The box is filled in virtual-screen units while
 * the text is measured and drawn in units twice as large, so sizes are doubled and positions
 * halved between the two.
 */
#include "gui/DebugText.h"

#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "render/driver/Rect.h"
#include "render/driver/Renderer.h"
#include "scene/graph/DebugDrawHelpers.h"

#include <cstring>

namespace {

constexpr int32_t LabelFont = 3;
constexpr int32_t LabelAnchor = 1;
constexpr int32_t MeasureLimitPerChar = 100;
constexpr int32_t BoxMargin = 5;
constexpr int32_t BoxWidthMargin = 10;
constexpr uint32_t BoxColour = 0xB2000000;
constexpr float VirtualToText = 0.5f;

} // namespace

void InstallDebugTextHooks(const CameraNode* (*sceneCamera)()) {
    DebugTextHooks hooks;
    hooks.drawText2D = DrawDebugText2D;
    hooks.camera = sceneCamera;
    SetDebugTextHooks(hooks);
}

void RemoveDebugTextHooks() {
    SetDebugTextHooks(DebugTextHooks());
}

void DrawDebugText2D(int32_t x, int32_t y, const char* text) {
    TextRenderer* texts = TextRenderer::GetInstance();
    if (!texts || !text) return;
    const int32_t limit = MeasureLimitPerChar * int32_t(strlen(text));
    const float w = texts->GetLineWidth(text, limit, LabelFont);
    const float h = texts->GetTextHeight(text, limit, LabelFont);
    // Half the box, centred on x: a text 40 wide gives (80 + 10) >> 1 = 45, so the box runs from x
    // - 45 to x + 45.
    const int32_t half = int32_t(2 * w + BoxWidthMargin) >> 1;
    if (Renderer* renderer = GetSpriteRenderer()) {
        const Rect box{x - half, y - BoxMargin, x + half, y + BoxMargin + int32_t(2 * h)};
        renderer->FillRect(box, BoxColour);
    }
    texts->DrawString(text, int32_t(float(x) * VirtualToText), int32_t(float(y) * VirtualToText),
                      LabelAnchor, LabelFont, 0, 0, 0);
}
