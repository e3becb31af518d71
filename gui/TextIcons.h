#pragma once
// The icons a text names inline with "#" and a letter: frames of the interface controls sprite
// (sprite-bank entry 1) painted at a per-icon scale and sized by rectangle 0 of their frame.
#include <cstdint>

class GlesSprite;

struct TextIcon {
    char letter;
    int32_t frame;
    float scale;
};

// The icon of a letter, or null when the letter names none.
const TextIcon* FindTextIcon(char letter);
// The sprite the icons come from, or null while its bank entry is empty.
GlesSprite* GetTextIconSprite();
// Rectangle 0 of the icon's frame, times its scale, truncated; 0 without the sprite.
int32_t GetTextIconWidth(const TextIcon& icon);
