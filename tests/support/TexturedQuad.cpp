/*
 * Builds a small shader program on the first draw, then reuses it to paint the bound texture over
 * the viewport and return one pixel. It issues GL calls directly, so it first switches off the
 * tests that could hide the quad and afterwards resets the matching cache fields. The caller binds
 * the texture beforehand.
 */
#include "tests/support/TexturedQuad.h"

#include "render/driver/GpuStateCache.h"

namespace {

// Maps clip positions to texture coordinates: -1 becomes 0, 0 becomes 0.5 and 1 becomes 1.
const char* const VertexSource = "attribute vec2 a_position;\n"
                                 "varying vec2 v_uv;\n"
                                 "void main() {\n"
                                 "  v_uv = a_position * 0.5 + 0.5;\n"
                                 "  gl_Position = vec4(a_position, 0.0, 1.0);\n"
                                 "}\n";
const char* const FragmentSource = "precision mediump float;\n"
                                   "varying vec2 v_uv;\n"
                                   "uniform sampler2D u_texture;\n"
                                   "void main() { gl_FragColor = texture2D(u_texture, v_uv); }\n";

GLuint Compile(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    return shader;
}

} // namespace

TexturedQuad::~TexturedQuad() {
    if (program) glDeleteProgram(program);
}

std::array<uint8_t, 4> TexturedQuad::DrawAndRead(int width, int height) {
    if (!program) {
        program = glCreateProgram();
        GLuint vs = Compile(GL_VERTEX_SHADER, VertexSource);
        GLuint fs = Compile(GL_FRAGMENT_SHADER, FragmentSource);
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        // Attribute locations take effect at link time, so this must come before glLinkProgram;
        // the draw relies on location 0.
        glBindAttribLocation(program, 0, "a_position");
        glLinkProgram(program);
        // The shaders are attached, so deleting them only marks them; GL frees them along with the
        // program.
        glDeleteShader(vs);
        glDeleteShader(fs);
    }
    static const float corners[] = {-1, -1, 1, -1, -1, 1, 1, 1};
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "u_texture"), 0);
    // With no buffer bound, the pointer passed below is read as client memory instead of as an
    // offset into a buffer.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, corners);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    glDisableVertexAttribArray(0);
    std::array<uint8_t, 4> pixel{};
    // A 16 by 16 viewport reads pixel (8, 8).
    glReadPixels(width / 2, height / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    // The state above went around the cache: make it send everything again. Texture bindings
    // were not touched.
    GpuStateCache::applied.program = 0;
    GpuStateCache::applied.arrayBuffer = 0;
    GpuStateCache::applied.depthTest = GpuStateCache::applied.blend = 0;
    GpuStateCache::applied.cull = 0;
    return pixel;
}
