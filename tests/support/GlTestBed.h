#pragma once
// An offscreen OpenGL ES 2.0 surface, current on the constructing thread, and the driver's
// renderer on it when a test wants its own (tests that start the System, a game or the glue let
// those make theirs). The renderer goes before the surface, and the context is released.
#include "host/native/EglSurface.h"
#include "render/driver/GLES2Renderer.h"

#include <memory>
#include <string>

class GlTestBed {
public:
    GlTestBed(int width, int height);
    ~GlTestBed();
    GlTestBed(const GlTestBed&) = delete;
    GlTestBed& operator=(const GlTestBed&) = delete;

    // A test checks the surface first: ASSERT_TRUE(gl.IsValid()) << gl.Error().
    bool IsValid() const { return surface.IsValid(); }
    const std::string& Error() const { return surface.Error(); }

    // Makes the renderer on the current context and runs its Init.
    GLES2Renderer& StartRenderer();

    EglSurface surface;
    std::unique_ptr<GLES2Renderer> renderer;
};
