// The full-screen fade to and from black.
#include "app/game/GS_GamePlay.h"

#include "engine/core/System.h"
#include "gui/GlesSprite.h"
#include "gui/SpriteBank.h"
#include "render/driver/Renderer.h"

#include <algorithm>

namespace {

// Runs the full-screen fade from one set of fields: StartFade resets them, UpdateFade advances the
// time, FadeColour turns progress into alpha and DrawFade fills the viewport with it. A finished
// FadeIn ends in FadeNone. Any other kind holds its last value until play resumes without a
// cinematic, and is then replaced by a 1500 ms FadeIn.
constexpr float FullStrength = 1.0f;
constexpr int32_t FadeInMs = 1500;
constexpr float OpaqueAlpha = 255.0f;
constexpr int32_t AlphaShift = 24;
// The HUD sprites whose batches go out before the fade, so that they lie under it.
constexpr int32_t SpritesUnderFade[] = {5, 2, 1};

} // namespace

void GS_GamePlay::StartFade(int32_t kind, int32_t durationMs, float strength) {
    fadeStrength = strength;
    fadeElapsedMs = 0;
    // At least 1, so a zero or negative duration cannot divide by zero and ends on the first step
    // of a millisecond or more.
    fadeDurationMs = std::max(durationMs, 1);
    fadeKind = kind;
    fadeAtEnd = false;
}

void GS_GamePlay::UpdateFade(int32_t dtMs) {
    if (fadeKind == FadeNone) return;
    fadeElapsedMs += dtMs;
    if (fadeElapsedMs < fadeDurationMs) return;
    // Pinned to the duration so that the progress ratio is exactly 1 and DrawFade's equality test
    // for the end can hold.
    fadeElapsedMs = fadeDurationMs;
    if (fadeKind == FadeIn) {
        fadeKind = FadeNone;
    } else if (hudMode == HudPlaying && !cinematic) {
        // Black only lasts while something holds it.
        StartFade(FadeIn, FadeInMs, FullStrength);
    }
}

uint32_t GS_GamePlay::FadeColour() const {
    const float c = float(fadeElapsedMs) / float(std::max(fadeDurationMs, 1)) * fadeStrength;
    // A kind not handled below stays fully black.
    float alpha = OpaqueAlpha;
    // FadeIn starts from fadeStrength, FadeInFromBlack from full black. Halfway at strength 0.5, c
    // is 0.25, giving alpha 63 for the first and 191 for the second.
    if (fadeKind == FadeIn)
        alpha = (fadeStrength - c) * OpaqueAlpha;
    else if (fadeKind == FadeOut)
        alpha = c * OpaqueAlpha;
    else if (fadeKind == FadeInFromBlack)
        alpha = (FullStrength - c) * OpaqueAlpha;
    // A strength above 1 would otherwise spill past the eight alpha bits.
    alpha = std::clamp(alpha, 0.0f, OpaqueAlpha);
    return uint32_t(int32_t(alpha)) << AlphaShift;
}

void GS_GamePlay::DrawFade() {
    if (fadeKind == FadeNone) return;
    const float c = float(fadeElapsedMs) / float(std::max(fadeDurationMs, 1)) * fadeStrength;
    // Updated only when drawn, and before the viewport check, so it is set even if nothing can be
    // filled.
    fadeAtEnd = c == fadeStrength;
    if (SpriteBank* sprites = SpriteBank::GetInstance()) {
        for (const int32_t index : SpritesUnderFade)
            if (GlesSprite* sprite = sprites->GetSprite(index)) sprite->Flush();
    }
    System* system = System::GetInstance();
    Renderer* renderer = system ? system->GetRenderer() : nullptr;
    const Rect* viewport = renderer ? renderer->GetViewport() : nullptr;
    if (!viewport) return;
    Rect screen;
    screen.right = viewport->Width();
    screen.bottom = viewport->Height();
    renderer->FillRect(screen, FadeColour());
}
