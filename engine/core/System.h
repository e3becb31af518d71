#pragma once
// The engine's one system object. System::Init creates it at start-up, after the glue has handed
// over the application; System::Shutdown destroys it. It owns the renderer and the scratch
// buffers, and carries the engine's clock, log sinks, assertion sink and the attachment hooks of
// background threads. The renderer and the shared data destroyed at shutdown belong to layers
// above the engine core: those layers install hooks here, as they do for threads.
#include <cstdint>

class Application;
class Renderer;

class System {
public:
    System();
    virtual ~System();
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    // Start and stop. SetApplication is called once before Init; the glue owns the application.
    static void SetApplication(Application* application, const char* name);
    // Creates the System, the renderer unless noRenderer is set, then starts the application.
    static void Init(bool noRenderer, int unused);
    // Shuts the application down, runs the shared-data shutdown hook (the meshes), then destroys
    // the System (renderer, worker, buffers).
    static void Shutdown();

    // How the renderer is made and let go. create returns a renderer already initialised on the
    // current context, with its viewport set to the given size; null when none can be made.
    // Installed before Init by the layer that starts the engine; without them no renderer is
    // made.
    struct RendererHooks {
        Renderer* (*create)(int width, int height) = nullptr;
        void (*releaseShaderCompiler)(Renderer* renderer) = nullptr;
        void (*destroy)(Renderer* renderer) = nullptr;
    };
    static void SetRendererHooks(const RendererHooks& hooks);
    // Run by Shutdown once the application has shut down: frees the data its objects shared.
    // Null runs nothing.
    using SharedDataShutdownFn = void (*)();
    static void SetSharedDataShutdown(SharedDataShutdownFn shutdown);

    // The one System, or null outside Init .. Shutdown.
    static System* GetInstance();
    // The application of SetApplication, or null (cleared by Shutdown).
    static Application* GetApplication();
    static const char* GetApplicationName();

    // Creates and initialises the renderer through the installed hook, with the virtual
    // resolution as its viewport; logs and keeps none when no hook is installed.
    void CreateRenderer(const char* name, int unused);
    Renderer* GetRenderer() const { return renderer; }
    // Frees the scratch memory and lets the renderer release its shader compiler.
    void ReleaseMemory();

    // Wall-clock milliseconds: seconds * 1000 + microseconds / 1000.
    static int64_t GetTimeMs();

    // Ten reusable blocks of raw memory by index: 0 is general temporary memory (whole-file
    // reads of file streams among others), 1 to 9 are free. A block is reused until a larger
    // one is asked for; its contents are not kept across a growth. Each index must be used by
    // one thread at a time. The blocks belong to the class, so they serve with or without a
    // System object; the system object frees them when it goes.
    static constexpr uint32_t ScratchBufferCount = 10;
    // A block of at least size bytes; 0 bytes gives the current block (null when there is
    // none). An index outside 0..9 gives null.
    static void* GetScratchBuffer(uint32_t index, uint32_t size);
    static void FreeScratchBuffer(uint32_t index);
    // The recorded size of a block, 0 when it is not allocated.
    static uint32_t GetScratchBufferSize(uint32_t index);

    // Attachment of a background thread: the worker passes GetThreadContext() to OnThreadAttach
    // when it starts and null when it ends, both only while a System exists. By default the
    // context is null and OnThreadAttach does nothing and returns 1; a platform that needs
    // per-thread work, such as a shared GL context for the worker, installs its own pair (null
    // restores the defaults).
    using ThreadContextFn = void* (*)();
    using ThreadAttachFn = int (*)(void* context);
    static void SetThreadHooks(ThreadContextFn getContext, ThreadAttachFn attach);
    static void* GetThreadContext();
    static int OnThreadAttach(void* context);
    // The texture code's name for OnThreadAttach: the same hook.
    static int SetThreadContext(void* context) { return OnThreadAttach(context); }

    // The log sinks by their System names; they forward to the sinks of Log.h.
    static void LogWrite(const char* text);
    static void LogErrorWrite(const char* text);
    static int ReportAssert(const char* expression, const char* file, int line,
                            const char* message);

private:
    Renderer* renderer = nullptr;
};
