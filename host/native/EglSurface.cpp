/*
 * Sets up an offscreen EGL surface with an OpenGL ES 2.0 context, and reads its pixels back as an
 * image. The constructor runs the EGL steps in order and stops at the first failure, leaving a
 * message in error and no context, which is what marks the object as invalid. The context can
 * later be replaced while display, config and surface stay. ReadPixels and WritePng work on the
 * context current on the calling thread, so MakeCurrent comes first.
 */
#include "host/native/EglSurface.h"

#include "host/native/PngWriter.h"

#include <EGL/eglext.h>
#include <GLES2/gl2.h>

#include <cstring>

namespace {

constexpr uint8_t OpaqueAlpha = 255;

// The surfaceless platform needs no window system. Its entry point is an extension that has to be
// looked up at run time; when the lookup or the call gives nothing, the default display is tried.
EGLDisplay OpenDisplay() {
    auto getPlatformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(
        eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay) {
        EGLDisplay display =
            getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (display != EGL_NO_DISPLAY) return display;
    }
    return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}

} // namespace

EglSurface::EglSurface(int w, int h) : width(w), height(h) {
    display = OpenDisplay();
    if (display == EGL_NO_DISPLAY) {
        Fail("no EGL display");
        return;
    }
    if (!eglInitialize(display, nullptr, nullptr)) {
        Fail("eglInitialize");
        return;
    }
    const EGLint configAttributes[] = {EGL_SURFACE_TYPE,
                                       EGL_PBUFFER_BIT,
                                       EGL_RENDERABLE_TYPE,
                                       EGL_OPENGL_ES2_BIT,
                                       EGL_RED_SIZE,
                                       8,
                                       EGL_GREEN_SIZE,
                                       8,
                                       EGL_BLUE_SIZE,
                                       8,
                                       EGL_ALPHA_SIZE,
                                       8,
                                       EGL_DEPTH_SIZE,
                                       16,
                                       EGL_STENCIL_SIZE,
                                       8,
                                       EGL_NONE};
    EGLint count = 0;
    // eglChooseConfig can succeed with no match, so count is tested as well; otherwise config
    // would stay unset.
    if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
        Fail("no RGBA8 pbuffer config for OpenGL ES 2.0");
        return;
    }
    const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
    surface = eglCreatePbufferSurface(display, config, surfaceAttributes);
    if (surface == EGL_NO_SURFACE) {
        Fail("eglCreatePbufferSurface");
        return;
    }
    // eglCreateContext makes a context for the API bound on this thread, so the binding has to
    // come first.
    if (!eglBindAPI(EGL_OPENGL_ES_API)) {
        Fail("eglBindAPI");
        return;
    }
    context = NewContext(EGL_NO_CONTEXT);
    if (context == EGL_NO_CONTEXT) {
        Fail("eglCreateContext");
        return;
    }
    if (!MakeCurrent()) Fail("eglMakeCurrent");
}

EglSurface::~EglSurface() {
    if (display == EGL_NO_DISPLAY) return;
    // A context that is still current is only marked for deletion, so it is unbound before being
    // destroyed.
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglReleaseThread();
}

bool EglSurface::Fail(const char* what) {
    char code[16];
    // The error code is read before eglDestroyContext below, because each EGL call replaces it.
    snprintf(code, sizeof code, "0x%04x", eglGetError());
    error = std::string(what) + " failed (EGL error " + code + ")";
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    // Clearing the member makes IsValid false and keeps the destructor from destroying the context
    // twice.
    context = EGL_NO_CONTEXT;
    return false;
}

EGLContext EglSurface::NewContext(EGLContext share) {
    const EGLint attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    return eglCreateContext(display, config, share, attributes);
}

bool EglSurface::MakeCurrent() {
    return context != EGL_NO_CONTEXT && eglMakeCurrent(display, surface, surface, context);
}

void EglSurface::ReleaseCurrent() {
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
}

// The new context shares nothing with the old one, so textures, buffers and programs must be
// uploaded again. If creation fails, MakeCurrent sees no context and returns false.
bool EglSurface::RecreateContext() {
    ReleaseCurrent();
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    context = NewContext(EGL_NO_CONTEXT);
    return MakeCurrent();
}

// The caller owns the result and hands it to DestroySharedContext. It shares with the context of
// this moment, so after RecreateContext a new one is needed.
EGLContext EglSurface::CreateSharedContext() {
    return NewContext(context);
}

bool EglSurface::MakeSharedCurrent(EGLContext shared) {
    return eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, shared);
}

void EglSurface::DestroySharedContext(EGLContext shared) {
    if (shared != EGL_NO_CONTEXT) eglDestroyContext(display, shared);
}

void EglSurface::SwapBuffers() {
    eglSwapBuffers(display, surface);
}

std::vector<uint8_t> EglSurface::ReadPixels() const {
    std::vector<uint8_t> pixels(size_t(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows start at the bottom; images start at the top.
    const size_t row = size_t(width) * 4;
    std::vector<uint8_t> line(row);
    // Swaps rows from both ends toward the middle. For height 5, rows 0 and 4 and rows 1 and 3
    // change places, and row 2 stays.
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* top = pixels.data() + y * row;
        uint8_t* bottom = pixels.data() + (height - 1 - y) * row;
        memcpy(line.data(), top, row);
        memcpy(top, bottom, row);
        memcpy(bottom, line.data(), row);
    }
    return pixels;
}

bool EglSurface::WritePng(const std::string& path) const {
    std::vector<uint8_t> pixels = ReadPixels();
    // Alpha is the fourth byte of each pixel. Blending may leave it below 255, which would make
    // the PNG partly transparent.
    for (size_t alpha = 3; alpha < pixels.size(); alpha += 4) pixels[alpha] = OpaqueAlpha;
    return WritePngRgba(path, width, height, pixels.data());
}
