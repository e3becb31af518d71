#pragma once
// The clip rectangle of the 2D layer, in pixels, set and read in virtual units.
#include <cstdint>

struct SpriteClipRect {
    float x0, y0, x1, y1;
};

// r in virtual units; scaled in place to pixels, copied and enabled.
void SetClipRect(float r[4]);
void SetClipRectXYWH(int32_t x, int32_t y, int32_t w, int32_t h);
// The rectangle in virtual units, enabled or not.
void GetClipRect(float out[4]);
void ClearClipRect();
bool IsClipEnabled();
// In pixels.
const SpriteClipRect& GetClipRectPixels();
// Sets the pixel rectangle to the whole viewport when it is still empty.
void InitClipRectToViewport(float width, float height);
