#pragma once
// An offscreen OpenGL ES 2.0 surface on Mesa's EGL (surfaceless platform, pbuffer surface), so
// that framebuffer 0 is a real surface as on a device. Serves the renderer's tests and the
// desktop host: make it current on the rendering thread, read its pixels back, write a PNG.
#include <EGL/egl.h>

#include <cstdint>
#include <string>
#include <vector>

class EglSurface {
public:
    EglSurface(int width, int height);
    ~EglSurface();
    EglSurface(const EglSurface&) = delete;
    EglSurface& operator=(const EglSurface&) = delete;

    bool IsValid() const { return context != EGL_NO_CONTEXT; }
    const std::string& Error() const { return error; }
    int Width() const { return width; }
    int Height() const { return height; }

    bool MakeCurrent();
    void ReleaseCurrent();
    // Destroys the context and makes a new one current, as when a device loses its context.
    bool RecreateContext();
    // A context sharing objects with the main one, for a loader thread; current on no surface.
    EGLContext CreateSharedContext();
    bool MakeSharedCurrent(EGLContext shared);
    void DestroySharedContext(EGLContext shared);
    void SwapBuffers();

    // RGBA bytes of the framebuffer, top row first.
    std::vector<uint8_t> ReadPixels() const;
    // The framebuffer as a screen shows it: opaque, whatever alpha the drawing left.
    bool WritePng(const std::string& path) const;

private:
    bool Fail(const char* what);
    EGLContext NewContext(EGLContext share);

    int width;
    int height;
    std::string error;
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
};
