/*
 * Keeps one clip rectangle in pixels and an enabled flag, converting with the sprite unit scale on
 * the way in and out.
 */
#include "gui/SpriteClip.h"

#include "gui/SpriteBatch.h"

namespace {

SpriteClipRect clip = {0, 0, 0, 0};
bool enabled = false;

} // namespace

void SetClipRect(float r[4]) {
    const float s = GetSpriteUnitScale();
    // Changes the caller's array, so passing the same array again would scale it twice.
    for (int i = 0; i < 4; ++i) r[i] *= s;
    clip = {r[0], r[1], r[2], r[3]};
    enabled = true;
}

void SetClipRectXYWH(int32_t x, int32_t y, int32_t w, int32_t h) {
    const int32_t s = int32_t(GetSpriteUnitScale());
    clip = {float(x * s), float(y * s), float((x + w) * s), float((y + h) * s)};
    enabled = true;
}

void GetClipRect(float out[4]) {
    const float s = GetSpriteUnitScale();
    out[0] = clip.x0 / s;
    out[1] = clip.y0 / s;
    out[2] = clip.x1 / s;
    out[3] = clip.y1 / s;
}

void ClearClipRect() {
    // The rectangle itself is kept, and GetClipRect still returns it.
    enabled = false;
}

bool IsClipEnabled() {
    return enabled;
}

const SpriteClipRect& GetClipRectPixels() {
    return clip;
}

void InitClipRectToViewport(float width, float height) {
    if (clip.x1 - clip.x0 <= 0) clip = {0, 0, width, height};
}
