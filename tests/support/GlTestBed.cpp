#include "tests/support/GlTestBed.h"

GlTestBed::GlTestBed(int width, int height) : surface(width, height) {}

GlTestBed::~GlTestBed() {
    // The renderer deletes its GL objects, so its context must still be current.
    renderer.reset();
    surface.ReleaseCurrent();
}

GLES2Renderer& GlTestBed::StartRenderer() {
    renderer = std::make_unique<GLES2Renderer>();
    renderer->Init();
    return *renderer;
}
