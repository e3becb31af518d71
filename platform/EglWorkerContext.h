#pragma once
// The worker thread's OpenGL context: a context sharing objects with the renderer's, current on
// a small pbuffer of its own. The renderer thread notes its display, config and context when
// its context is made (and again after a lost context); the worker makes its context when it
// attaches, replaces it when the renderer's context has changed since, and releases it when it
// detaches. The two functions have the shapes of the system's thread hooks.
#include <cstdint>

class EglWorkerContext {
public:
    // Renderer thread, with its context current: the context to share with from now on.
    // Without a current context the worker runs with none.
    static void NoteRendererContext();
    // Renderer thread, before its context goes: workers make no new context from it.
    static void ForgetRendererContext();

    // The thread-context hook: a token for the noted context, null when none is noted.
    static void* ThreadContext();
    // The attach hook, on the worker: with a token, makes (or, after a change of the
    // renderer's context, replaces) this thread's shared context and makes it current; with
    // null releases it. Returns 1 when the thread has a current shared context, else 0.
    static int Attach(void* context);

    // Times this process made a worker context; for tests.
    static uint32_t ContextsMade();
};
