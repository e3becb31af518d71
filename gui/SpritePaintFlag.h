#pragma once
// The paint flags passed down through every sprite paint call.
#include <cstdint>

namespace SpritePaintFlag {
constexpr uint32_t FlipX = 0x10;
constexpr uint32_t FlipY = 0x20;
constexpr uint32_t QuarterTurn = 0x40;
constexpr uint32_t Centred = 0x80;
// The four bits a frame-module or an anim-frame toggles.
constexpr uint32_t OwnBits = 0x0F;
} // namespace SpritePaintFlag

// 0 to 3: 2 × FlipX + FlipY.
inline int32_t SpriteFlipIndex(uint32_t flags) {
    return ((flags & SpritePaintFlag::FlipX) ? 2 : 0) + ((flags & SpritePaintFlag::FlipY) ? 1 : 0);
}
