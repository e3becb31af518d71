#pragma once
// Draws the texture bound on unit 0 over the whole viewport and reads a pixel back, for tests
// that check what a texture holds. Needs a current context; the program is made on first use
// and belongs to that context (Forget it after the context is gone).
#include <GLES2/gl2.h>

#include <array>
#include <cstdint>

class TexturedQuad {
public:
    TexturedQuad() = default;
    ~TexturedQuad();
    TexturedQuad(const TexturedQuad&) = delete;
    TexturedQuad& operator=(const TexturedQuad&) = delete;

    // RGBA of the centre pixel after drawing; the sampler reads unit 0.
    std::array<uint8_t, 4> DrawAndRead(int width, int height);
    // Drops the program without deleting it (its context is gone).
    void Forget() { program = 0; }

private:
    GLuint program = 0;
};
