#pragma once
// The audio engine as the game sees it: one process-wide object that owns the engine's two
// update threads and forwards every operation to the internal engine. When the internal engine
// is gone every forwarded operation logs one assertion line and answers its failure value.
#include "audio/DataSourceHandle.h"
#include "audio/EmitterHandle.h"
#include "audio/SonraEngineInternal.h"

#include <cstdint>

class SonraThread;

class SonraEngine {
public:
    SonraEngine();
    virtual ~SonraEngine();
    SonraEngine(const SonraEngine&) = delete;
    SonraEngine& operator=(const SonraEngine&) = delete;

    // Makes the output driver, registers the stream and decoder types and starts the threads
    // (none with pulled output); a second call only logs.
    virtual void Initialize();
    // Stops and joins the emitter thread, then the source thread.
    virtual void StopUpdateThreads();
    // Nested: the first Suspend pauses the output, the matching last Resume restarts it.
    virtual void Suspend();
    virtual void Resume();
    // True also when the internal engine is gone.
    virtual bool IsSuspended();

    int32_t RegisterStreamType(StreamFactory factory);
    int32_t RegisterDecoderType(DecoderFactory factory);
    void SetPriorityBank(int32_t bank, int32_t threshold, int32_t maximum, int32_t behaviour);
    // The threads do the steps: these three only log.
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

    // Data sources.
    DataSourceHandle LoadDataSource(int32_t streamType, const void* streamParams,
                                    int32_t decoderType, const void* decoderParams, int32_t group);
    DataSourceHandle LoadDataSourceAsync(int32_t streamType, const void* streamParams,
                                         int32_t decoderType, const void* decoderParams,
                                         int32_t group, uint16_t mode);
    DataSourceHandle ConvertToRawSource(const DataSourceHandle& handle);
    DataSourceHandle ConvertToRamBufferSource(const DataSourceHandle& handle);
    void SetUserData(const DataSourceHandle& handle, const int32_t& value);
    int32_t GetUserData(const DataSourceHandle& handle);
    void SetPriorityBankId(const DataSourceHandle& handle, int32_t bank);
    void SetUid(const DataSourceHandle& handle, int32_t uid);
    int32_t GetUid(const DataSourceHandle& handle);
    void ReleaseDatasource(const DataSourceHandle& handle);
    void ReleaseDatasource(uint32_t groupMask);
    int32_t GetEmitterHandles(const DataSourceHandle& handle, EmitterHandle* out, int32_t capacity);
    int32_t GetAllDataSources(DataSourceHandle* out, int32_t capacity);
    bool IsReady(const DataSourceHandle& handle);
    bool IsValid(const DataSourceHandle& handle);
    float GetDuration(const DataSourceHandle& handle);

    // Emitters.
    EmitterHandle CreateEmitter(const DataSourceHandle& source, int32_t priority,
                                const int32_t* hint = nullptr);
    EmitterHandle CreateEmitterAsync(const DataSourceHandle& source, int32_t priority,
                                     const int32_t* hint = nullptr);
    void SetUserData(const EmitterHandle& handle, const int32_t& value);
    int32_t GetUserData(const EmitterHandle& handle);
    void KillEmitter(const EmitterHandle& handle);
    DataSourceHandle GetData(const EmitterHandle& handle);
    void SetAutoKillAfterDone(const EmitterHandle& handle, bool on);
    void SetGain(const EmitterHandle& handle, float gain, float fade);
    float GetGain(const EmitterHandle& handle);
    void SetLoop(const EmitterHandle& handle, bool on);
    void SetPitch(const EmitterHandle& handle, float pitch, float fade);
    float GetPitch(const EmitterHandle& handle);
    void SetPriority(const EmitterHandle& handle, int32_t priority);
    int32_t GetPriority(const EmitterHandle& handle);
    void Play(const EmitterHandle& handle, bool loop, float fade);
    void Stop(const EmitterHandle& handle, float fade);
    void Pause(const EmitterHandle& handle, float fade);
    void Resume(const EmitterHandle& handle, float fade);
    // Silent (no assertion line) when the internal engine is gone.
    int32_t GetAllEmitters(EmitterHandle* out, int32_t capacity);
    void SetGroup(const EmitterHandle& handle, uint32_t group);
    int32_t GetGroup(const EmitterHandle& handle);
    float GetPlayCursor(const EmitterHandle& handle);
    void SetPlayCursor(const EmitterHandle& handle, float seconds);
    bool IsReady(const EmitterHandle& handle);
    bool IsValid(const EmitterHandle& handle);
    bool IsAlive(const EmitterHandle& handle);
    bool IsPlaying(const EmitterHandle& handle);
    bool IsDone(const EmitterHandle& handle);
    int32_t GetStatus(const EmitterHandle& handle);

    // Groups and overall gain.
    void PlayAllEmitters(uint32_t mask, float fade);
    void StopAllEmitters(uint32_t mask, float fade);
    void PauseAllEmitters(uint32_t mask, float fade);
    void ResumeAllEmitters(uint32_t mask, float fade);
    void SetMasterGain(float gain, float fade);
    float GetMasterGain();
    void SetGroupGain(uint32_t mask, float gain, float fade);
    float GetGroupGain(uint32_t group);

    // 3D.
    void Set3DEmitterPosition(const EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterVelocity(const EmitterHandle& handle, float x, float y, float z);
    void Set3DEmitterDirection(const EmitterHandle& handle, float x, float y, float z);
    void Get3DEmitterPosition(const EmitterHandle& handle, float* x, float* y, float* z);
    void Get3DEmitterVelocity(const EmitterHandle& handle, float* x, float* y, float* z);
    void Get3DEmitterDirection(const EmitterHandle& handle, float* x, float* y, float* z);
    void Set3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t value);
    void Get3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t* value);
    void Set3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float value);
    void Get3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float* value);
    void Set3DListenerPosition(float x, float y, float z);
    void Set3DListenerVelocity(float x, float y, float z);
    void Set3DListenerOrientation(float forwardX, float forwardY, float forwardZ, float upX,
                                  float upY, float upZ);
    void Get3DListenerPosition(float* x, float* y, float* z);
    void Get3DListenerVelocity(float* x, float* y, float* z);
    void Get3DListenerOrientation(float* forwardX, float* forwardY, float* forwardZ, float* upX,
                                  float* upY, float* upZ);
    void Set3DGeneralParameterf(int32_t id, float value);
    void Get3DGeneralParameterf(int32_t id, float* value);
    void Set3DGeneralParameteri(int32_t id, int32_t value);
    // Reads id 2 only.
    void Get3DGeneralParameteri(int32_t id, int32_t* value);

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

    // Output and diagnostics.
    void SetStaticBusRouting(int32_t routing);
    void SetDynamicBusRouting(int32_t routing);
    // Does nothing beyond finding the engine.
    void SetRoutingVolume(int32_t, int32_t, int32_t, float, float, float);
    void SetSFXPresetActive(int32_t first, int32_t second, int32_t third);
    void SetDSPEmitterParameter(const EmitterHandle& handle, int32_t id, const char* text);
    void SetInteractiveMusicState(const EmitterHandle& handle, const char* state);
    int32_t GetOutputMode();
    int32_t SetOutputMode(int32_t mode);
    void PrintDebug();
    void GetDebugInfo(SonraDebugInfo* info);

    // Time of the last emitter step, for tests of the step clock.
    double GetLastEmitterStepTime() const { return lastEmitterStep; }
    void SetLastEmitterStepTime(double seconds) { lastEmitterStep = seconds; }

private:
    // The internal engine, or null after one assertion line naming the operation.
    SonraEngineInternal* Internal(const char* operation, int line) const;
    void EmitterVector(const char* operation, int line, const EmitterHandle& handle, int32_t kind,
                       float* x, float* y, float* z);

    SonraThread* emitterThread = nullptr;
    SonraThread* sourceThread = nullptr;
    double lastEmitterStep = 0;
    bool initialised = false;
    bool pulled = false;
};

// The singleton, made on the first call; null (logged) when it cannot be allocated.
SonraEngine* GetSonraEngine();
// Stops the threads, destroys the internal engine and frees the singleton; nothing without one.
void DestroySonraEngine();
