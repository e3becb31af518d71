#pragma once
// The demo game started on the built first level with the engine's renderer on Mesa: the GL
// bed's frame, the start through the continue state into play, and the frame read back.
#include "tests/app/game/DemoGameTest.h"
#include "tests/support/GlTestBed.h"

#include <GLES2/gl2.h>

#include <vector>

class DemoDrawnTest : public DemoGameTest {
protected:
    static constexpr int Width = 960;
    static constexpr int Height = 640;

    // The frame as RGBA bytes, bottom row first.
    static std::vector<uint8_t> ReadFrame() {
        std::vector<uint8_t> pixels(size_t(Width) * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    // The game on the GL bed, through the continue state into play; false when play never came.
    bool StartDrawnPlay() { return RunToPlay(true) > 0; }

    GlTestBed gl{Width, Height};
};
