#include "audio/SonraEngine.h"

#include "audio/DecoderMPC.h"
#include "audio/DecoderMSWav.h"
#include "audio/DecoderNative.h"
#include "audio/DecoderRaw.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/SonraDriver.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraLog.h"
#include "audio/SonraThread.h"
#include "audio/SonraTime.h"
#include "audio/StreamCFile.h"
#include "audio/StreamMemoryBuffer.h"

#include <new>

namespace {
SonraEngine* publicEngine = nullptr;

void UpdateEmittersStep(void* engine, void*) {
    static_cast<SonraEngine*>(engine)->UpdateEmittersThreaded();
}

void UpdateSourcesStep(void* engine, void*) {
    static_cast<SonraEngine*>(engine)->UpdateSourcesThreaded();
}

void StopThread(SonraThread*& thread) {
    if (!thread) return;
    thread->Stop();
    delete thread;
    thread = nullptr;
}

void LogThreadedOnly(const char* operation) {
    __android_log_print(ANDROID_LOG_ERROR, SonraLogTag,
                        "%s cannot be call when threading is enabled\n", operation);
}
} // namespace

SonraEngine* GetSonraEngine() {
    if (publicEngine) return publicEngine;
    publicEngine = new (std::nothrow) SonraEngine();
    if (!publicEngine)
        SonraAssertFailed("GetSonraEngine", __LINE__, "SonraEngine creation failed\n\n");
    return publicEngine;
}

void DestroySonraEngine() {
    delete publicEngine;
    publicEngine = nullptr;
}

SonraEngine::SonraEngine() {
    GetSonraEngineInternal();
}

SonraEngine::~SonraEngine() {
    StopUpdateThreads();
    DestroySonraEngineInternal();
    // The native decoder's mixing scratch outlives its decoders; it goes with the engine.
    ReleaseNativeMixAccumulator();
    if (publicEngine == this) publicEngine = nullptr;
}

SonraEngineInternal* SonraEngine::Internal(const char* operation, int line) const {
    SonraEngineInternal* engine = SonraEngineInternalCell().load();
    if (!engine) SonraAssertFailed(operation, line, "SonraInternal doesn't exist\n\n");
    return engine;
}

void SonraEngine::Initialize() {
    SonraEngineInternal* engine = Internal("Initialize", __LINE__);
    if (!engine) return;
    if (initialised) {
        SonraAssertFailed("Initialize", __LINE__, "Sonra already initialized\n\n");
        return;
    }
    initialised = true;
    engine->Initialize();
    // The order fixes the type ids that data sources and the sound pack use.
    engine->RegisterStreamType(CreateStreamMemoryBuffer);
    engine->RegisterStreamType(CreateStreamCFile);
    engine->RegisterDecoderType(CreateDecoderRaw);
    engine->RegisterDecoderType(CreateDecoderMSWav);
    engine->RegisterDecoderType(CreateDecoderStbVorbis);
    engine->RegisterDecoderType(CreateDecoderMPC);
    engine->RegisterDecoderType(CreateDecoderNative);
    engine->RegisterDecoderType(nullptr);
    // The clock is set before the emitter thread can read it.
    lastEmitterStep = SonraNowSeconds();
    pulled = IsSonraPulledOutput();
    if (pulled) return;
    emitterThread =
        new SonraThread(UpdateEmittersStep, this, nullptr, "SonraEngine::UpdateEmitters");
    sourceThread = new SonraThread(UpdateSourcesStep, this, nullptr, "SonraEngine::UpdateSources");
}

void SonraEngine::StopUpdateThreads() {
    StopThread(emitterThread);
    StopThread(sourceThread);
}

void SonraEngine::Suspend() {
    if (SonraEngineInternal* engine = SonraEngineInternalCell().load()) engine->Suspend();
}

void SonraEngine::Resume() {
    if (SonraEngineInternal* engine = SonraEngineInternalCell().load()) engine->Resume();
}

bool SonraEngine::IsSuspended() {
    SonraEngineInternal* engine = SonraEngineInternalCell().load();
    return !engine || engine->IsSuspended();
}

int32_t SonraEngine::RegisterStreamType(StreamFactory factory) {
    SonraEngineInternal* engine = Internal("RegisterStreamType", __LINE__);
    return engine ? engine->RegisterStreamType(factory) : -1;
}

int32_t SonraEngine::RegisterDecoderType(DecoderFactory factory) {
    SonraEngineInternal* engine = Internal("RegisterDecoderType", __LINE__);
    return engine ? engine->RegisterDecoderType(factory) : -1;
}

void SonraEngine::SetPriorityBank(int32_t bank, int32_t threshold, int32_t maximum,
                                  int32_t behaviour) {
    if (SonraEngineInternal* engine = Internal("SetPriorityBank", __LINE__))
        engine->SetPriorityBank(bank, threshold, maximum, behaviour);
}

void SonraEngine::Update() {
    LogThreadedOnly("Update");
}

void SonraEngine::UpdateSources() {
    LogThreadedOnly("UpdateSources");
}

void SonraEngine::UpdateEmitters() {
    LogThreadedOnly("UpdateEmitters");
}

void SonraEngine::UpdateSourcesThreaded() {
    if (SonraEngineInternal* engine = Internal("UpdateSourcesThreaded", __LINE__))
        engine->UpdateSources();
}

void SonraEngine::UpdateEmittersThreaded() {
    SonraEngineInternal* engine = Internal("UpdateEmittersThreaded", __LINE__);
    if (!engine) return;
    const double now = SonraNowSeconds();
    double step = now - lastEmitterStep;
    if (step < 0) step = 0;
    lastEmitterStep = now;
    engine->UpdateEmitters(static_cast<float>(step));
}

void SonraEngine::StepPulled(int32_t frames) {
    if (!initialised || !pulled) return;
    SonraEngineInternal* engine = Internal("StepPulled", __LINE__);
    if (!engine) return;
    engine->UpdateSources();
    UpdateEmittersThreaded();
    if (SonraDriver* driver = engine->GetDriver()) driver->Pull(frames);
}
