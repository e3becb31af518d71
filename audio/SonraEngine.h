#pragma once
// The audio engine as the game sees it: the engine itself (SonraEngineInternal, whose operations
// the game calls directly) with the process-wide object's two update threads, the stream and
// decoder types it registers, and the game's forms of the 3D calls: split vectors and parameter
// blocks.
#include "audio/DataSourceHandle.h"
#include "audio/EmitterHandle.h"
#include "audio/SonraEngineInternal.h"

#include <cstdint>

class SonraThread;

class SonraEngine : public SonraEngineInternal {
public:
    // Takes the engine's cell: handles made from now on name this object.
    SonraEngine();
    ~SonraEngine() override;

    // Makes the output driver, registers the stream and decoder types and starts the threads
    // (none with pulled output); a second call only logs.
    void Initialize() override;
    // Stops and joins the emitter thread, then the source thread.
    void StopUpdateThreads();
    // The threads do the steps: these three only log (the engine's own steps stay reachable as
    // SonraEngineInternal::UpdateSources and UpdateEmitters).
    void Update();
    void UpdateSources();
    void UpdateEmitters();
    void UpdateSourcesThreaded();
    // One emitter step with the wall-clock time since the previous one (0 when the clock went
    // back).
    void UpdateEmittersThreaded();
    // Pulled output (no update threads): the source step, the emitter step, then the driver's
    // mix of frames sample frames; nothing before Initialize or without pulled output.
    void StepPulled(int32_t frames);

    // 3D vectors as three values; a getter leaves its out-values unchanged when the emitter is
    // gone.
    void Set3DEmitterPosition(const EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterVelocity(const EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterDirection(const EmitterHandle& handle, float x, float y, float z);
    void Get3DEmitterPosition(const EmitterHandle& handle, float* x, float* y, float* z);
    void Get3DEmitterVelocity(const EmitterHandle& handle, float* x, float* y, float* z);
    void Get3DEmitterDirection(const EmitterHandle& handle, float* x, float* y, float* z);
    void Set3DListenerOrientation(float forwardX, float forwardY, float forwardZ, float upX,
                                  float upY, float upZ);
    void Get3DListenerPosition(float* x, float* y, float* z);
    void Get3DListenerVelocity(float* x, float* y, float* z);
    void Get3DListenerOrientation(float* forwardX, float* forwardY, float* forwardZ, float* upX,
                                  float* upY, float* upZ);

    // The emitter's eight 3D parameters: id 0 as an int, ids 1..7 as floats.
    struct Emitter3DParameters {
        int32_t relative = 0;
        float values[7] = {};
    };
    void Set3DEmitterParameters(const EmitterHandle& handle, const Emitter3DParameters& block);
    void Get3DEmitterParameters(const EmitterHandle& handle, Emitter3DParameters* block);
    // Doppler factor and speed of sound, then the distance model and the driver's int setting.
    struct General3DParameters {
        float doppler = 1.0f;
        float speedOfSound = 343.3f;
        int32_t distanceModel = 2;
        int32_t setting = 0;
    };
    void Set3DGeneralParameter(const General3DParameters& block);
    void Get3DGeneralParameter(General3DParameters* block);
    // Does nothing.
    void SetRoutingVolume(int32_t, int32_t, int32_t, float, float, float) {}

    // Time of the last emitter step, for tests of the step clock.
    double GetLastEmitterStepTime() const { return lastEmitterStep; }
    void SetLastEmitterStepTime(double seconds) { lastEmitterStep = seconds; }

private:
    // Reads an emitter vector (kind as in Get3DEmitterVector) into three out-values.
    void GetEmitterVector(const EmitterHandle& handle, int32_t kind, float* x, float* y, float* z);

    SonraThread* emitterThread = nullptr;
    SonraThread* sourceThread = nullptr;
    double lastEmitterStep = 0;
    bool initialised = false;
    bool pulled = false;
};

// The singleton, made on the first call; null (logged) when it cannot be allocated.
SonraEngine* GetSonraEngine();
// Stops the threads, destroys the engine and frees the singleton; nothing without one.
void DestroySonraEngine();
