/*
 * Holds the shared engine object and drives the base class SonraEngineInternal in one of two ways.
 * Initialize registers the stream and decoder types, then either starts two threads, one for
 * emitters and one for sources, or in pulled mode starts none and leaves their work to StepPulled.
 * Update, UpdateSources and UpdateEmitters only log an error; the real work runs through the
 * Threaded methods. The 3D accessors turn separate floats and parameter blocks into the base
 * class's arrays and numbered parameters.
 */
#include "audio/SonraEngine.h"

#include "audio/DecoderMPC.h"
#include "audio/DecoderMSWav.h"
#include "audio/DecoderNative.h"
#include "audio/DecoderRaw.h"
#include "audio/DecoderStbVorbis.h"
#include "audio/SonraDriver.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraDriverSource.h"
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

// Takes the pointer by reference and nulls it, so that stopping twice does nothing.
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
    SonraEngineInternalCell() = this;
}

SonraEngine::~SonraEngine() {
    // Both threads are joined before the engine's teardown, which clears the cell last.
    StopUpdateThreads();
    // An engine that GetSonraEngine did not make leaves the shared pointer alone.
    if (publicEngine == this) publicEngine = nullptr;
}

void SonraEngine::Initialize() {
    if (initialised) {
        SonraAssertFailed("Initialize", __LINE__, "Sonra already initialized\n\n");
        return;
    }
    initialised = true;
    SonraEngineInternal::Initialize();
    // The order fixes the type ids that data sources and the sound pack use.
    RegisterStreamType(CreateStreamMemoryBuffer);
    RegisterStreamType(CreateStreamCFile);
    RegisterDecoderType(CreateDecoderRaw);
    RegisterDecoderType(CreateDecoderMSWav);
    RegisterDecoderType(CreateDecoderStbVorbis);
    RegisterDecoderType(CreateDecoderMPC);
    RegisterDecoderType(CreateDecoderNative);
    RegisterDecoderType(nullptr);
    // The clock is set before the emitter thread can read it.
    lastEmitterStep = SonraNowSeconds();
    // Settled here, before any thread starts: StepPulled goes by this member, so a later
    // SetSonraPulledOutput does not change an initialised engine.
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
    // The base class has to be named: an unqualified call would reach this class's own method,
    // which merely logs.
    SonraEngineInternal::UpdateSources();
}

void SonraEngine::UpdateEmittersThreaded() {
    const double now = SonraNowSeconds();
    // With the last step at 10.00 and now at 10.02, the emitters advance by 0.02 seconds. A clock
    // that has gone backwards yields 0, and the new time still becomes the base for the next step.
    double step = now - lastEmitterStep;
    if (step < 0) step = 0;
    lastEmitterStep = now;
    SonraEngineInternal::UpdateEmitters(static_cast<float>(step));
}

void SonraEngine::StepPulled(int32_t frames) {
    // With the threads running this does nothing, which keeps the updates from being run from two
    // sides.
    if (!initialised || !pulled) return;
    SonraEngineInternal::UpdateSources();
    UpdateEmittersThreaded();
    // The mix comes last, so that it follows the changes both updates have just made.
    if (SonraDriver* driver = GetDriver()) driver->Pull(frames);
}

void SonraEngine::Set3DEmitterPosition(const EmitterHandle& handle, float x, float y, float z) {
    Set3DEmitterVector(handle, Source3DPosition, x, y, z);
}

void SonraEngine::Set3DEmitterVelocity(const EmitterHandle& handle, float x, float y, float z) {
    Set3DEmitterVector(handle, Source3DVelocity, x, y, z);
}

void SonraEngine::Set3DEmitterDirection(const EmitterHandle& handle, float x, float y, float z) {
    Set3DEmitterVector(handle, Source3DDirection, x, y, z);
}

void SonraEngine::GetEmitterVector(const EmitterHandle& handle, int32_t kind, float* x, float* y,
                                   float* z) {
    // Seeded with the caller's values, so that they survive if the call below writes nothing; the
    // pointers must therefore refer to initialised floats.
    float xyz[3] = {*x, *y, *z};
    Get3DEmitterVector(handle, kind, xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

void SonraEngine::Get3DEmitterPosition(const EmitterHandle& handle, float* x, float* y, float* z) {
    GetEmitterVector(handle, Source3DPosition, x, y, z);
}

void SonraEngine::Get3DEmitterVelocity(const EmitterHandle& handle, float* x, float* y, float* z) {
    GetEmitterVector(handle, Source3DVelocity, x, y, z);
}

void SonraEngine::Get3DEmitterDirection(const EmitterHandle& handle, float* x, float* y, float* z) {
    GetEmitterVector(handle, Source3DDirection, x, y, z);
}

void SonraEngine::Set3DListenerOrientation(float forwardX, float forwardY, float forwardZ,
                                           float upX, float upY, float upZ) {
    // Forward comes first and then up, the layout that Global3DListenerOrientation names too.
    const float forwardAndUp[6] = {forwardX, forwardY, forwardZ, upX, upY, upZ};
    SonraEngineInternal::Set3DListenerOrientation(forwardAndUp);
}

void SonraEngine::Get3DListenerPosition(float* x, float* y, float* z) {
    float xyz[3];
    SonraEngineInternal::Get3DListenerPosition(xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

void SonraEngine::Get3DListenerVelocity(float* x, float* y, float* z) {
    float xyz[3];
    SonraEngineInternal::Get3DListenerVelocity(xyz);
    *x = xyz[0];
    *y = xyz[1];
    *z = xyz[2];
}

void SonraEngine::Get3DListenerOrientation(float* forwardX, float* forwardY, float* forwardZ,
                                           float* upX, float* upY, float* upZ) {
    float values[6];
    SonraEngineInternal::Get3DListenerOrientation(values);
    float* out[6] = {forwardX, forwardY, forwardZ, upX, upY, upZ};
    for (int i = 0; i < 6; ++i) *out[i] = values[i];
}

void SonraEngine::Set3DEmitterParameters(const EmitterHandle& handle,
                                         const Emitter3DParameters& block) {
    // Id 0 is the integer and has its own call; ids 1 to 7 are floats stored from index 0, so id 1
    // is values[0] and id 7 is values[6]. Position, velocity and direction, kinds 8 to 10, are not
    // in the block and have setters of their own.
    Set3DEmitterParameteri(handle, 0, block.relative);
    for (int32_t id = 1; id <= 7; ++id) Set3DEmitterParameterf(handle, id, block.values[id - 1]);
}

void SonraEngine::Get3DEmitterParameters(const EmitterHandle& handle, Emitter3DParameters* block) {
    Get3DEmitterParameteri(handle, 0, &block->relative);
    // Must use the same id - 1 mapping as the setter, or a block read and written back would shift
    // its values.
    for (int32_t id = 1; id <= 7; ++id) Get3DEmitterParameterf(handle, id, &block->values[id - 1]);
}

void SonraEngine::Set3DGeneralParameter(const General3DParameters& block) {
    // The ids are those of SonraGlobal3DKind: 0 and 1 take floats, 2 and 3 integers, so each needs
    // the call of its own type.
    Set3DGeneralParameterf(0, block.doppler);
    Set3DGeneralParameterf(1, block.speedOfSound);
    Set3DGeneralParameteri(2, block.distanceModel);
    Set3DGeneralParameteri(3, block.setting);
}

void SonraEngine::Get3DGeneralParameter(General3DParameters* block) {
    Get3DGeneralParameters(&block->doppler, &block->speedOfSound, &block->distanceModel,
                           &block->setting);
}
