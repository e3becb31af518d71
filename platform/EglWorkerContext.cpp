#include "platform/EglWorkerContext.h"

#include <EGL/egl.h>

#include <atomic>
#include <mutex>

namespace {

// What the renderer thread noted; serial counts the notes so a worker sees a change.
struct RendererContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    EGLContext context = EGL_NO_CONTEXT;
    uint64_t serial = 0;
};

std::mutex notedLock;
RendererContext noted;
std::atomic<uint32_t> contextsMade{0};

// The calling worker's own context; a thread that ends without detaching releases it too.
struct WorkerContext {
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLSurface surface = EGL_NO_SURFACE;
    EGLContext context = EGL_NO_CONTEXT;
    uint64_t serial = 0;

    void Release();
    ~WorkerContext() { Release(); }
};
thread_local WorkerContext worker;

constexpr EGLint PbufferSide = 1;

RendererContext ReadNoted() {
    std::lock_guard<std::mutex> guard(notedLock);
    return noted;
}

void WorkerContext::Release() {
    if (display == EGL_NO_DISPLAY) return;
    eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (context != EGL_NO_CONTEXT) eglDestroyContext(display, context);
    if (surface != EGL_NO_SURFACE) eglDestroySurface(display, surface);
    eglReleaseThread();
    display = EGL_NO_DISPLAY;
    surface = EGL_NO_SURFACE;
    context = EGL_NO_CONTEXT;
    serial = 0;
}

bool MakeWorker(const RendererContext& source) {
    const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    const EGLint surfaceAttributes[] = {EGL_WIDTH, PbufferSide, EGL_HEIGHT, PbufferSide, EGL_NONE};
    worker.Release();
    worker.display = source.display;
    worker.serial = source.serial;
    worker.context =
        eglCreateContext(source.display, source.config, source.context, contextAttributes);
    if (worker.context == EGL_NO_CONTEXT) return false;
    // A config without pbuffers still works where surfaceless contexts do.
    worker.surface = eglCreatePbufferSurface(source.display, source.config, surfaceAttributes);
    if (eglMakeCurrent(source.display, worker.surface, worker.surface, worker.context) !=
        EGL_TRUE) {
        return false;
    }
    contextsMade.fetch_add(1);
    return true;
}

} // namespace

void EglWorkerContext::NoteRendererContext() {
    RendererContext current;
    current.display = eglGetCurrentDisplay();
    current.context = eglGetCurrentContext();
    if (current.display != EGL_NO_DISPLAY && current.context != EGL_NO_CONTEXT) {
        EGLint id = 0;
        EGLint count = 0;
        eglQueryContext(current.display, current.context, EGL_CONFIG_ID, &id);
        const EGLint attributes[] = {EGL_CONFIG_ID, id, EGL_NONE};
        if (eglChooseConfig(current.display, attributes, &current.config, 1, &count) != EGL_TRUE ||
            count < 1) {
            current = RendererContext{};
        }
    } else {
        current = RendererContext{};
    }
    std::lock_guard<std::mutex> guard(notedLock);
    current.serial = noted.serial + 1;
    noted = current;
}

void EglWorkerContext::ForgetRendererContext() {
    std::lock_guard<std::mutex> guard(notedLock);
    const uint64_t serial = noted.serial + 1;
    noted = RendererContext{};
    noted.serial = serial;
}

void* EglWorkerContext::ThreadContext() {
    std::lock_guard<std::mutex> guard(notedLock);
    return noted.context != EGL_NO_CONTEXT ? &noted : nullptr;
}

int EglWorkerContext::Attach(void* context) {
    if (!context) {
        worker.Release();
        return 0;
    }
    const RendererContext source = ReadNoted();
    if (worker.context != EGL_NO_CONTEXT && worker.serial == source.serial) return 1;
    worker.Release();
    if (source.context == EGL_NO_CONTEXT) return 0;
    if (MakeWorker(source)) return 1;
    worker.Release();
    return 0;
}

uint32_t EglWorkerContext::ContextsMade() {
    return contextsMade.load();
}
