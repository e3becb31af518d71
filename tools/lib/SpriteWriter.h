#pragma once
// Builds .bsprite files: modules (images and markers), frame-modules, frame rectangles, frames,
// anim-frames and animations, in the order the reader takes them. Counts written may be made to
// lie, so that tests and fuzz seeds reach the reader's refusals.
#include <cstdint>
#include <vector>

struct SpriteDescription {
    static constexpr uint8_t MarkerType = 253;
    static constexpr uint8_t FrameReference = 0x10;

    struct Module {
        uint8_t type = 0;
        uint16_t x = 0, y = 0, width = 0, height = 0;
    };
    struct FrameModule {
        uint16_t module = 0;
        int16_t dx = 0, dy = 0;
        uint8_t flags = 0;
    };
    struct Rect {
        int16_t x = 0, y = 0;
        uint16_t width = 0, height = 0;
    };
    struct Frame {
        uint8_t count = 0;
        uint16_t first = 0;
        uint8_t rectCount = 0;
    };
    struct AnimFrame {
        uint8_t frame = 0;
        uint8_t duration = 0;
        int16_t dx = 0, dy = 0;
        uint8_t flags = 0;
    };
    struct Animation {
        uint8_t count = 0;
        uint16_t first = 0;
    };

    // With rectangles the file carries flag 0x8000 and a rectangle count byte per frame.
    bool withRects = false;
    std::vector<Module> modules;
    std::vector<FrameModule> frameModules;
    std::vector<Rect> rects;
    std::vector<Frame> frames;
    std::vector<AnimFrame> animFrames;
    std::vector<Animation> animations;

    // Helpers for the common shapes: an image module, a frame of the given frame-modules, an
    // animation of the given anim-frames; each returns the new entry's index.
    uint16_t AddModule(uint16_t x, uint16_t y, uint16_t width, uint16_t height);
    uint16_t AddMarker(uint16_t x, uint16_t y);
    uint16_t AddFrame(const std::vector<FrameModule>& parts);
    uint16_t AddAnimation(const std::vector<AnimFrame>& steps);
};

// Written counts that differ from the tables: -1 writes the true count.
struct SpriteCountLies {
    int32_t modules = -1;
    int32_t frameModules = -1;
    int32_t frames = -1;
    int32_t animFrames = -1;
    int32_t animations = -1;
};

std::vector<uint8_t> WriteSprite(const SpriteDescription& sprite, const SpriteCountLies& lies = {});
