/*
 * Serialises a SpriteDescription into .bsprite bytes. The Add helpers fill flat tables: a frame or
 * an animation holds just a count and the index of its first element in frameModules or
 * animFrames, so its elements must lie side by side there. WriteSprite then emits the tables one
 * after another, each behind a 16-bit count and without offsets, so a reader finds a table by
 * parsing those before it.
 */
#include "tools/lib/SpriteWriter.h"

#include "tools/lib/StreamWriter.h"

namespace {

constexpr uint32_t FrameRectsFlag = 0x8000;
constexpr uint32_t FrameSkippedBytes = 8;

// A lie of 0 or more replaces the written count but not the records: lies.modules = 5 with two
// modules writes 5, then two records.
uint16_t Count(int32_t lie, size_t size) {
    return uint16_t(lie >= 0 ? uint32_t(lie) : uint32_t(size));
}

} // namespace

uint16_t SpriteDescription::AddModule(uint16_t x, uint16_t y, uint16_t width, uint16_t height) {
    modules.push_back({0, x, y, width, height});
    return uint16_t(modules.size() - 1);
}

uint16_t SpriteDescription::AddMarker(uint16_t x, uint16_t y) {
    modules.push_back({MarkerType, x, y, 0, 0});
    return uint16_t(modules.size() - 1);
}

uint16_t SpriteDescription::AddFrame(const std::vector<FrameModule>& parts) {
    // The start index is taken before the parts are inserted: with 3 frame-modules stored, a frame
    // of 2 parts gets first 3 and count 2. rectCount stays 0 here.
    frames.push_back({uint8_t(parts.size()), uint16_t(frameModules.size()), 0});
    frameModules.insert(frameModules.end(), parts.begin(), parts.end());
    return uint16_t(frames.size() - 1);
}

uint16_t SpriteDescription::AddAnimation(const std::vector<AnimFrame>& steps) {
    animations.push_back({uint8_t(steps.size()), uint16_t(animFrames.size())});
    animFrames.insert(animFrames.end(), steps.begin(), steps.end());
    return uint16_t(animations.size() - 1);
}

std::vector<uint8_t> WriteSprite(const SpriteDescription& sprite, const SpriteCountLies& lies) {
    StreamWriter out;
    out.U16(0);
    out.U32(sprite.withRects ? FrameRectsFlag : 0);
    out.U16(Count(lies.modules, sprite.modules.size()));
    for (const SpriteDescription::Module& m : sprite.modules) {
        out.U8(m.type);
        out.U16(m.x);
        out.U16(m.y);
        // A marker record stops after its position, 5 bytes against an image module's 9.
        if (m.type == SpriteDescription::MarkerType) continue;
        out.U16(m.width);
        out.U16(m.height);
    }
    out.U16(Count(lies.frameModules, sprite.frameModules.size()));
    for (const SpriteDescription::FrameModule& e : sprite.frameModules) {
        out.U16(e.module);
        out.S16(e.dx);
        out.S16(e.dy);
        out.U8(e.flags);
    }
    // This table and the rectangle byte of each frame must appear exactly when the flag above is
    // set, or the later tables shift.
    if (sprite.withRects) {
        out.U16(uint16_t(sprite.rects.size()));
        for (const SpriteDescription::Rect& r : sprite.rects) {
            out.S16(r.x);
            out.S16(r.y);
            out.U16(r.width);
            out.U16(r.height);
        }
    }
    out.U16(Count(lies.frames, sprite.frames.size()));
    for (const SpriteDescription::Frame& f : sprite.frames) {
        out.U8(f.count);
        out.U8(0);
        out.U16(f.first);
        if (sprite.withRects) out.U8(f.rectCount);
    }
    // The zero filler follows the true frame count, even when lies.frames changes the written one.
    for (size_t i = 0; i < sprite.frames.size() * FrameSkippedBytes; ++i) out.U8(0);
    out.U16(Count(lies.animFrames, sprite.animFrames.size()));
    for (const SpriteDescription::AnimFrame& f : sprite.animFrames) {
        out.U8(f.frame);
        out.U8(f.duration);
        out.S16(f.dx);
        out.S16(f.dy);
        out.U8(f.flags);
    }
    out.U16(Count(lies.animations, sprite.animations.size()));
    for (const SpriteDescription::Animation& a : sprite.animations) {
        out.U8(a.count);
        out.U8(0);
        out.U16(a.first);
    }
    return out.Data();
}
