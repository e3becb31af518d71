/*
 * Keeps a fixed set of slots, each holding one text on its way up. Spawn fills a free slot, Update
 * moves and fades the texts and frees a slot once its alpha reaches 0, and DrawWith projects each
 * world position anew and subtracts sway and rise from the screen point. A slot is free exactly
 * when its style is Free, so resetting it to Slot() is all it takes to release it.
 */
#include "gui/FloatingTextManager.h"

#include "engine/core/Random.h"
#include "gui/GuiSettings.h"
#include "gui/SpriteBatch.h"
#include "gui/TextRenderer.h"
#include "render/driver/Renderer.h"
#include "render/driver/ScreenPoint.h"
#include "scene/graph/CameraNode.h"

#include <cmath>

namespace {

constexpr float SideOffset = 12.0f;
constexpr float StartRiseMin = 12.0f, StartRiseMax = 18.0f;
constexpr float AmplitudeMin = 15.0f, AmplitudeMax = 30.0f;
constexpr float RisePerMs = 0.03f;
constexpr float FadeStartRise = 30.0f;
constexpr float FadePerMs = 0.001f;
constexpr float HopPhasePerMs = 0.0026179939f; // π / 1200
constexpr float QuarterTurn = 0.78539819f;     // π / 4
constexpr float HopFadePhase = 1.5707964f;     // π / 2
constexpr float InverseSqrt2 = 0.70710677f;
constexpr float SwayPhaseFactor = 0.33333334f;
constexpr float AlphaScale = 256.0f;
constexpr int32_t FullAlpha = 256;

// Palette colour by style 1 to 4.
constexpr int32_t StyleColours[] = {0, 3, 5, 4, 6};

void Fade(FloatingTextManager::Slot& slot, int32_t ms) {
    slot.alpha -= float(ms) * FadePerMs;
    if (slot.alpha < 0) slot.alpha = 0;
}

} // namespace

void FloatingTextManager::Spawn(const PooledString& text, const Vec3& position, int32_t style) {
    // Besides choosing the motion, the style indexes StyleColours when drawing, and Free would
    // leave the filled slot counted as unused.
    if (style < RiseRight || style > RiseLeft) style = Rise;
    for (Slot& slot : slots) {
        if (slot.style != Free) continue;
        slot = Slot();
        slot.text = text;
        slot.style = style;
        slot.position = position;
        slot.alpha = 1.0f;
        slot.amplitude = RandomFloat(AmplitudeMin, AmplitudeMax);
        if (style == RiseLeft) {
            slot.sway += SideOffset;
            slot.rise += RandomFloat(StartRiseMin, StartRiseMax);
        } else if (style == RiseRight) {
            slot.sway -= SideOffset;
            slot.rise += RandomFloat(StartRiseMin, StartRiseMax);
        }
        // Only Hop reads the amplitude: its size sets the height of the hop, its sign the side to
        // which the text drifts.
        if (RandomNext() & 1) slot.amplitude = -slot.amplitude;
        return;
    }
}

void FloatingTextManager::Update(int32_t ms) {
    elapsedMs += ms;
    for (Slot& slot : slots) {
        if (slot.style == Free) continue;
        if (slot.style == Hop) {
            const float size = std::fabs(slot.amplitude);
            slot.phase += float(ms) * HopPhasePerMs;
            // The last term makes the hop start at 0. For size 20 it peaks at 20 - 14.1 = 5.9
            // after 300 ms, is back at 0 after 600 ms, where the fade begins, and then sinks below
            // the start.
            slot.rise = std::sin(slot.phase + QuarterTurn) * size - size * InverseSqrt2;
            slot.sway = std::sin(slot.phase * SwayPhaseFactor) * slot.amplitude;
            if (slot.phase > HopFadePhase) Fade(slot, ms);
        } else {
            // A plain Rise needs 1000 ms to reach the fade height of 30; the side styles start 12
            // to 18 up and need 400 to 600 ms. The fade then takes another 1000 ms.
            slot.rise += float(ms) * RisePerMs;
            if (slot.rise >= FadeStartRise) Fade(slot, ms);
        }
        if (slot.alpha <= 0) slot = Slot();
    }
}

void FloatingTextManager::Draw() {
    Renderer* renderer = GetSpriteRenderer();
    DrawWith(renderer ? renderer->camera : nullptr);
}

void FloatingTextManager::DrawWith(const CameraNode* camera) {
    ++drawCount;
    TextRenderer* texts = TextRenderer::GetInstance();
    Font* font = texts ? texts->GetFont(TextFont) : nullptr;
    if (!camera || !font) return;
    const float scale = GetGuiSettings().uiPositionScale;
    for (const Slot& slot : slots) {
        if (slot.style == Free) continue;
        ScreenPoint point;
        if (!camera->WorldToScreen(slot.position, point)) continue;
        // Sway is subtracted, so a positive one moves the text to the left.
        const float x = point.x * scale - slot.sway;
        const float y = point.y * scale - slot.rise;
        font->SaveColor();
        const int32_t saved = font->GetSavedColor();
        font->SetColor(StyleColours[slot.style]);
        font->SetAlpha(int32_t(slot.alpha * AlphaScale));
        texts->DrawString(slot.text.IsEmpty() ? "" : slot.text.c_str(), int32_t(x), int32_t(y),
                          TextAnchor::HCenter | TextAnchor::VCenter, TextFont, 0, 0, 1);
        // Alpha goes back before the colour, because SetColor stores the font's current alpha in
        // the sprite's colour. SetAlpha limits 256 to 255.
        font->SetAlpha(FullAlpha);
        font->SetColor(saved);
    }
}
