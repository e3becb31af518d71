/*
 * Runs the engine from start to stop and keeps the state behind it: the application, the renderer
 * and shutdown hooks, the thread hooks and the scratch blocks. Init publishes the new System
 * before it makes the renderer and starts the application, so code run by either step can reach it
 * through GetInstance. Shutdown goes the other way: the application, the shared data, then the
 * System, whose destructor stops the worker before the renderer and the blocks go. The instance
 * pointer and the thread hooks are atomic; the rest has no locking here.
 */
#include "engine/core/System.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Memory.h"
#include "engine/core/PooledString.h"
#include "engine/core/WorkerThread.h"
#include "platform/Clock.h"
#include "platform/VirtualResolution.h"

#include <atomic>
#include <cstdio>
#include <string>

#ifndef TARNWICK_BUILD_HOST
#define TARNWICK_BUILD_HOST "localhost"
#endif
// The source's commit time and date, from the build (never __TIME__ and __DATE__, which would
// make every build of one source a different library).
#ifndef TARNWICK_BUILD_TIME
#define TARNWICK_BUILD_TIME ""
#endif
#ifndef TARNWICK_BUILD_DATE
#define TARNWICK_BUILD_DATE ""
#endif

namespace {

constexpr const char* Version = "0.0.1";
constexpr int BuildNumber = 1;

// Read by the worker thread when it starts and ends, so atomic.
std::atomic<System*> systemInstance{nullptr};
Application* application = nullptr;

// Built on first use, so the name can be set or read at any point of start-up, whatever order the
// globals are constructed in.
std::string& ApplicationName() {
    static std::string name;
    return name;
}

void* NoThreadContext() {
    return nullptr;
}

int NoThreadAttach(void* /*context*/) {
    return 1;
}

void* scratchBuffers[System::ScratchBufferCount];
uint32_t scratchSizes[System::ScratchBufferCount];

// Neither hook is ever null: SetThreadHooks swaps a null for the default, so the callers below
// call through without a check.
std::atomic<System::ThreadContextFn> threadContextHook{&NoThreadContext};
std::atomic<System::ThreadAttachFn> threadAttachHook{&NoThreadAttach};

// Start and stop run on the renderer thread only, like the hooks' installation.
System::RendererHooks rendererHooks;
System::SharedDataShutdownFn sharedDataShutdown = nullptr;

} // namespace

System::System() {
    LogStdoutPrintf("%s", FormatString("\n\nBuilt on %s @ %s %s, version %s (%d)\n\n",
                                       TARNWICK_BUILD_HOST, TARNWICK_BUILD_TIME,
                                       TARNWICK_BUILD_DATE, Version, BuildNumber));
}

System::~System() {
    // The worker goes first: its tasks may use the renderer, and nothing it runs may outlive
    // the System.
    WorkerThread::DestroyInstance();
    // The hooks that made the renderer must still be installed here, since destroy is looked up
    // now and not remembered from its creation.
    if (renderer && rendererHooks.destroy) rendererHooks.destroy(renderer);
    renderer = nullptr;
    for (uint32_t i = 0; i < ScratchBufferCount; ++i) FreeScratchBuffer(i);
}

void System::SetApplication(Application* app, const char* name) {
    application = app;
    ApplicationName() = name ? name : "";
}

void System::Init(bool noRenderer, int /*unused*/) {
    LogPrintf("System::Init");
    System* system = new System;
    systemInstance.store(system);
    if (!noRenderer) system->CreateRenderer(GetApplicationName(), 0);
    LogPrintf("%s", std::string(56, '-').c_str());
    LogPrintf("### Starting %s", GetApplicationName());
    if (application) application->Init();
}

void System::Shutdown() {
    if (application) application->Shutdown();
    // The meshes outlive the models that the application's shutdown released.
    if (sharedDataShutdown) sharedDataShutdown();
    application = nullptr;
    LogPrintf("### Shutting down %s", GetApplicationName());
    if (System* system = systemInstance.load()) {
        // The pointer stays published until the destructor returns, because the worker that the
        // destructor ends still reads the instance on its way out. Clearing it first would make
        // that thread see no System.
        delete system;
        systemInstance.store(nullptr);
    }
}

System* System::GetInstance() {
    return systemInstance.load();
}

Application* System::GetApplication() {
    return application;
}

const char* System::GetApplicationName() {
    return ApplicationName().c_str();
}

void System::SetRendererHooks(const RendererHooks& hooks) {
    rendererHooks = hooks;
}

void System::SetSharedDataShutdown(SharedDataShutdownFn shutdown) {
    sharedDataShutdown = shutdown;
}

void System::CreateRenderer(const char* /*name*/, int /*unused*/) {
    if (!rendererHooks.create) {
        LogPrintf("System::CreateRenderer: no renderer is installed");
        return;
    }
    renderer = rendererHooks.create(GetVirtualWidth(), GetVirtualHeight());
}

void System::ReleaseMemory() {
    for (uint32_t i = 0; i < ScratchBufferCount; ++i) FreeScratchBuffer(i);
    if (renderer && rendererHooks.releaseShaderCompiler)
        rendererHooks.releaseShaderCompiler(renderer);
}

int64_t System::GetTimeMs() {
    const WallTime now = ReadWallClock();
    return now.seconds * 1000 + now.microseconds / 1000;
}

void* System::GetScratchBuffer(uint32_t index, uint32_t size) {
    if (index >= ScratchBufferCount) return nullptr;
    // A size of 0 passes this test even for a block that was never allocated, which is how the
    // current block is queried.
    if (scratchSizes[index] >= size) return scratchBuffers[index];
    // Keeps the rounding below from wrapping past 32 bits. For ordinary sizes, 100 becomes 96 + 8
    // = 104 and 104 becomes 112.
    if (size > UINT32_MAX - 8) return nullptr;
    MemFree(scratchBuffers[index]);
    // Rounded down to a multiple of 8, plus 8: always more than asked for.
    const uint32_t rounded = (size & ~7u) + 8;
    scratchBuffers[index] = MemAllocRaw(rounded);
    // A failed allocation records size 0, so the next request with a nonzero size tries again
    // instead of returning the null block as if it were large enough.
    scratchSizes[index] = scratchBuffers[index] ? rounded : 0;
    return scratchBuffers[index];
}

void System::FreeScratchBuffer(uint32_t index) {
    if (index >= ScratchBufferCount) return;
    MemFree(scratchBuffers[index]);
    scratchBuffers[index] = nullptr;
    scratchSizes[index] = 0;
}

uint32_t System::GetScratchBufferSize(uint32_t index) {
    return index < ScratchBufferCount ? scratchSizes[index] : 0;
}

void System::SetThreadHooks(ThreadContextFn getContext, ThreadAttachFn attach) {
    threadContextHook.store(getContext ? getContext : &NoThreadContext);
    threadAttachHook.store(attach ? attach : &NoThreadAttach);
}

void* System::GetThreadContext() {
    return threadContextHook.load()();
}

int System::OnThreadAttach(void* context) {
    return threadAttachHook.load()(context);
}

void System::LogWrite(const char* text) {
    LogWriteText(text);
}

void System::LogErrorWrite(const char* text) {
    LogErrorWriteText(text);
}

int System::ReportAssert(const char* expression, const char* file, int line, const char* message) {
    return LogReportAssert(expression, file, line, message);
}
