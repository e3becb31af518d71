#include "render/driver/GLES2Renderer.h"

#include <GLES2/gl2.h>

namespace {

unsigned char FoldAscii(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + ('a' - 'A')) : c;
}

} // namespace

bool GLES2Renderer::ExtensionOrder::operator()(const std::string& a, const std::string& b) const {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const unsigned char ca = FoldAscii(static_cast<unsigned char>(a[i]));
        const unsigned char cb = FoldAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

GLES2Renderer::~GLES2Renderer() {
    Shutdown();
}

void GLES2Renderer::Init() {
    extensions.clear();
    const char* names = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    for (const char* p = names; p && *p;) {
        const char* space = p;
        while (*space && *space != ' ') ++space;
        if (space > p) extensions.emplace(p, static_cast<size_t>(space - p));
        p = *space ? space + 1 : space;
    }
    glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &maxTextureUnits);
    glGetIntegerv(GL_MAX_VERTEX_ATTRIBS, &maxVertexAttribs);
}

void GLES2Renderer::Shutdown() {}

void GLES2Renderer::ReleaseShaderCompiler() {
    glReleaseShaderCompiler();
}

bool GLES2Renderer::BeginFrame() {
    return Renderer::BeginFrame();
}

bool GLES2Renderer::EndFrame() {
    if (!Renderer::EndFrame()) return false;
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GLES2Renderer::SetViewport(const Rect& rect) {
    viewport = rect;
    const int32_t width = rect.Width();
    const int32_t height = rect.Height();
    if (width > 0 && height > 0) glViewport(rect.left, rect.top, width, height);
}

bool GLES2Renderer::HasExtension(const std::string& name) const {
    return extensions.count(name) != 0;
}
