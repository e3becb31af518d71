/*
 * Maps single letters to icon frames of one bank sprite, and measures the width an icon takes at
 * its own scale.
 */
#include "gui/TextIcons.h"

#include "gui/GlesSprite.h"
#include "gui/SpriteBank.h"

namespace {

constexpr int32_t IconBankEntry = 1;
constexpr float Half = 0.5f;
constexpr float Quarter = 0.25f;

// Letters are case-sensitive, and two may share a frame: S and s both show 161, at half and
// quarter size.
constexpr TextIcon Icons[] = {
    {'*', 284, Half},    {'E', 282, Half},    {'G', 293, Quarter}, {'H', 256, Half},
    {'L', 294, Quarter}, {'M', 160, Half},    {'Q', 283, Half},    {'S', 161, Half},
    {'s', 161, Quarter}, {'U', 280, Quarter}, {'V', 281, Quarter}, {'W', 295, Half},
    {'X', 255, Half},    {'Z', 285, Half},    {'h', 276, Half},    {'m', 278, Half},
    {'x', 277, Half},
};

} // namespace

const TextIcon* FindTextIcon(char letter) {
    for (const TextIcon& icon : Icons)
        if (icon.letter == letter) return &icon;
    return nullptr;
}

GlesSprite* GetTextIconSprite() {
    // Looked up on each call, so a reloaded or freed bank entry is noticed.
    SpriteBank* bank = SpriteBank::GetInstance();
    return bank ? bank->GetSprite(IconBankEntry) : nullptr;
}

int32_t GetTextIconWidth(const TextIcon& icon) {
    GlesSprite* sprite = GetTextIconSprite();
    if (!sprite) return 0;
    int32_t x = 0, y = 0, w = 0, h = 0;
    sprite->GetFrameRectEx(icon.frame, 0, &x, &y, &w, &h);
    // Rounded down: a frame 25 wide at quarter scale takes 6.
    return int32_t(float(w) * icon.scale);
}
