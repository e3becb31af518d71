#pragma once
// A bar of the HUD and of the inventory: a background frame and a fill frame of one sprite, the
// fill clipped to the share value / maximum of the bar's width, with an optional secondary and
// extra layer, a cursor at the end of the fill and the value as a number. Without a sprite it
// is two plain rectangles. Its owner sets the values every step and draws it.
#include <cstdint>

class Sprite;

class AnimatedGauge {
public:
    static constexpr int32_t LabelFont = 4;
    static constexpr int32_t LabelAnchor = 2;
    // The bar behind the fill when there is no sprite.
    static constexpr uint32_t EmptyColour = 0x7F000000u;

    AnimatedGauge() = default;

    // Takes the frames (a cursor below 0 or a layer frame of 0 or below is none) and the bar's
    // place in screen units; the bar's size is the fill frame's bounding rectangle.
    void Init(Sprite* sprite, int32_t backgroundFrame, int32_t fillFrame, int32_t cursorFrame,
              int32_t secondaryFrame, int32_t extraFrame, int32_t x, int32_t y);
    void SetValue(float value, float maxValue) { SetValues(value, 0, maxValue); }
    void SetValues(float value, float secondaryValue, float maxValue);

    // Offset by (dx, dy) interface units. Nothing while hidden, for a maximum of 0 or below, or
    // for a value or maximum that is not a finite number.
    void Draw(int32_t dx, int32_t dy);
    // The text in font 4, centred on the bar.
    void DrawLabel(const char* text, int32_t dx, int32_t dy);

    // The number the label shows: the value truncated, 1 for a value between 0 and 1.
    static int32_t LabelNumber(float value);

    bool visible = true;
    float maxValue = 0;
    float value = 0;
    float secondaryValue = 0; // 0: no secondary layer
    float extraValue = 0;     // 0: no extra layer; the owner writes it directly
    int32_t x = 0, y = 0;
    int32_t width = 0, height = 0;
    uint32_t fillColour = 0xFFFFFFFFu;
    bool showLabel = false;
    Sprite* sprite = nullptr; // not owned
    int32_t backgroundFrame = 0, fillFrame = 0, cursorFrame = -1, secondaryFrame = 0,
            extraFrame = 0;

private:
    // The frame painted at (left, top), clipped to left .. left + share, top .. top + height
    // within the clip already in force, which holds again afterwards.
    void PaintClipped(int32_t frame, int32_t left, int32_t top, float share) const;
};
