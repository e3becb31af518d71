#pragma once
// A fixture for texture cache tests: an offscreen context, a mounted engine with its renderer,
// frames to advance the renderer's frame number, and a quad that reads back what a texture
// holds.
#include "render/driver/GLES2Renderer.h"
#include "render/effects/TextureBase.h"
#include "tests/support/GlTestBed.h"
#include "tests/support/MountedSystem.h"
#include "tests/support/TexturedQuad.h"

#include <gtest/gtest.h>

#include <array>

class TextureTestBed : public ::testing::Test {
protected:
    static constexpr int Side = 16;

    void SetUp() override;
    void TearDown() override { engine.Stop(); }
    void Frames(int count);
    // Binds the texture on unit 0 and reads the centre pixel of a quad drawn with it.
    std::array<uint8_t, 4> Draw(TextureBase* texture);
    // Waits, bounded, until the worker ran every task the texture manager queued.
    static bool WaitForWorker();

    GlTestBed gl{Side, Side};
    MountedSystem engine;
    GLES2Renderer* renderer = nullptr;
    TexturedQuad quad;
};
