#pragma once
// Everything the audio engine holds: the stream and decoder type tables, the registries of data
// sources and emitters with their locks, the deferred list through which data sources die, the
// priority banks, the master and group gains, the listener and general 3D parameters and the
// output driver. Callers hold counted handles, never object pointers; objects die only in the two
// update steps (and KillEmitter). Lock order: data-source locks before emitter locks, a main
// registry's lock before its lock for new objects; the mutexes are innermost. The game holds it
// as SonraEngine (SonraEngine.h), which adds the update threads; tests step one by hand.
#include "audio/DataSourceHandle.h"
#include "audio/EmitterHandle.h"
#include "audio/LinearFade.h"
#include "audio/ObjectRegistry.h"
#include "audio/SonraMutex.h"
#include "audio/SonraSpinLock.h"

#include <atomic>
#include <cstdint>
#include <list>
#include <vector>

class DataSource;
class DecoderInterface;
class Emitter;
class PriorityBankSet;
class SonraDriver;
class StreamInterface;

using StreamFactory = StreamInterface* (*)(const void* params);
using DecoderFactory = DecoderInterface* (*)(const void* params);

inline constexpr int32_t SonraGroupCount = 32;
inline constexpr int32_t SonraTypeCapacity = 31;
inline constexpr int32_t HandleCacheSlots = 16;
inline constexpr int32_t SonraDefaultGroup = 0;
// GetPriority of a dangling handle.
inline constexpr int32_t DanglingPriority = -1073741824;
inline constexpr float MaxStepSeconds = 0.1f;

// GetDebugInfo's record.
struct SonraDebugInfo {
    int32_t dataSources = 0;
    int32_t emitters = 0;
    int32_t playingEmitters = 0;
    int32_t unused = -1;
};

class SonraEngineInternal {
public:
    SonraEngineInternal();
    virtual ~SonraEngineInternal();
    SonraEngineInternal(const SonraEngineInternal&) = delete;
    SonraEngineInternal& operator=(const SonraEngineInternal&) = delete;

    // Makes the output driver (once) and the engine file system.
    virtual void Initialize();
    virtual void Suspend();
    virtual void Resume();
    virtual bool IsSuspended();
    // The two steps are not virtual: the game's SonraEngine hides their names with entries that
    // only log, and its threads call these.
    // The source step: merges new sources, then loads or destroys the queued ones.
    void UpdateSources();
    // The emitter step with the time since the previous one (at most MaxStepSeconds counts).
    void UpdateEmitters(float seconds);
    virtual void DestroyEmitter(Emitter* emitter);
    virtual void SetGroupGain(uint32_t mask, float gain, float fade);
    virtual void SetMasterGain(float gain, float fade);

    // The type id, or -1 once SonraTypeCapacity are registered. A null decoder entry is kept.
    int32_t RegisterStreamType(StreamFactory factory);
    int32_t RegisterDecoderType(DecoderFactory factory);

    // Data sources.
    DataSourceHandle LoadDataSource(int32_t streamType, const void* streamParams,
                                    int32_t decoderType, const void* decoderParams, int32_t group);
    DataSourceHandle LoadDataSourceAsync(int32_t streamType, const void* streamParams,
                                         int32_t decoderType, const void* decoderParams,
                                         int32_t group, uint16_t mode);
    DataSourceHandle ConvertToRawSource(const DataSourceHandle& handle);
    DataSourceHandle ConvertToRamBufferSource(const DataSourceHandle& handle);
    void ReleaseDatasource(const DataSourceHandle& handle);
    void ReleaseDatasource(uint32_t groupMask);
    int32_t GetEmitterHandles(const DataSourceHandle& handle, EmitterHandle* out, int32_t capacity);
    int32_t GetAllDataSources(DataSourceHandle* out, int32_t capacity);
    bool IsReady(const DataSourceHandle& handle);
    bool IsValid(const DataSourceHandle& handle);
    float GetDuration(const DataSourceHandle& handle);
    void SetUid(const DataSourceHandle& handle, int32_t uid);
    int32_t GetUid(const DataSourceHandle& handle);
    void SetUserData(const DataSourceHandle& handle, const int32_t& value);
    int32_t GetUserData(const DataSourceHandle& handle);
    void SetPriorityBankId(const DataSourceHandle& handle, int32_t bank);

    // Emitters. hint: handed to the driver (the AudioTrack driver's wanted buffer count; null for
    // its default).
    EmitterHandle CreateEmitter(const DataSourceHandle& source, int32_t priority,
                                const int32_t* hint = nullptr);
    EmitterHandle CreateEmitterAsync(const DataSourceHandle& source, int32_t priority,
                                     const int32_t* hint = nullptr);
    void KillEmitter(const EmitterHandle& handle);
    DataSourceHandle GetData(const EmitterHandle& handle);
    void SetAutoKillAfterDone(const EmitterHandle& handle, bool on);
    void SetUserData(const EmitterHandle& handle, const int32_t& value);
    int32_t GetUserData(const EmitterHandle& handle);
    void SetGain(const EmitterHandle& handle, float gain, float fade);
    float GetGain(const EmitterHandle& handle);
    void SetPitch(const EmitterHandle& handle, float pitch, float fade);
    float GetPitch(const EmitterHandle& handle);
    void SetLoop(const EmitterHandle& handle, bool on);
    void SetPriority(const EmitterHandle& handle, int32_t priority);
    int32_t GetPriority(const EmitterHandle& handle);
    void Play(const EmitterHandle& handle, bool loop, float fade);
    void Stop(const EmitterHandle& handle, float fade);
    void Pause(const EmitterHandle& handle, float fade);
    void Resume(const EmitterHandle& handle, float fade);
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
    void Set3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t value);
    void Set3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float value);
    void Get3DEmitterParameteri(const EmitterHandle& handle, int32_t id, int32_t* value);
    void Get3DEmitterParameterf(const EmitterHandle& handle, int32_t id, float* value);
    // kind: 8 position, 9 velocity, 10 direction.
    void Set3DEmitterVector(const EmitterHandle& handle, int32_t kind, float x, float y, float z);
    void Get3DEmitterVector(const EmitterHandle& handle, int32_t kind, float* xyz);
    void SetDSPEmitterParameter(const EmitterHandle& handle, int32_t id, const char* name);
    // Native-music emitters only; names longer than MusicStateNameMax are refused.
    void SetInteractiveMusicState(const EmitterHandle& handle, const char* name);

    // Banks and groups.
    bool SetPriorityBank(int32_t bank, int32_t threshold, int32_t maximum, int32_t behaviour);
    void PlayEmitter(Emitter* emitter, bool loop, float fade);
    void StopEmitter(Emitter* emitter, float fade);
    void PlayAllEmitters(uint32_t mask, float fade);
    void StopAllEmitters(uint32_t mask, float fade);
    void PauseAllEmitters(uint32_t mask, float fade);
    void ResumeAllEmitters(uint32_t mask, float fade);
    float GetGroupGain(uint32_t group);
    float GetMasterGain();

    // Listener and general 3D parameters: the driver sees them at the next emitter step.
    void Set3DListenerPosition(float x, float y, float z);
    void Set3DListenerVelocity(float x, float y, float z);
    void Set3DListenerOrientation(const float forwardAndUp[6]);
    void Get3DListenerPosition(float* xyz);
    void Get3DListenerVelocity(float* xyz);
    void Get3DListenerOrientation(float* forwardAndUp);
    void Set3DGeneralParameterf(int32_t id, float value);
    void Set3DGeneralParameteri(int32_t id, int32_t value);
    void Get3DGeneralParameterf(int32_t id, float* value);
    // Reads id 2 only.
    void Get3DGeneralParameteri(int32_t id, int32_t* value);
    // All four at once, the driver's int setting included.
    void Get3DGeneralParameters(float* doppler, float* speedOfSound, int32_t* distanceModel,
                                int32_t* setting);

    int32_t GetOutputMode();
    int32_t SetOutputMode(int32_t mode);
    // Handed to the driver under the engine mutex when there is one.
    void SetStaticBusRouting(int32_t routing);
    void SetDynamicBusRouting(int32_t routing);
    void SetSFXPresetActive(int32_t first, int32_t second, int32_t third);
    void GetDebugInfo(SonraDebugInfo* info);
    void PrintDebug();

    // Lookups (the caller holds the kind's main lock shared), removal (exclusive), ids and the
    // handles' references.
    DataSource* FindDataSource(const SoundHandle& handle);
    Emitter* FindEmitter(const SoundHandle& handle);
    DataSource* RemoveDataSource(int64_t id);
    Emitter* RemoveEmitter(int64_t id);
    int64_t NextDataSourceId();
    int64_t NextEmitterId();
    void DestroyDataSource(DataSource* source);
    void AddDataSourceRef(const SoundHandle& handle);
    void ReleaseDataSourceRef(const SoundHandle& handle);
    void AddEmitterRef(const SoundHandle& handle);
    void ReleaseEmitterRef(const SoundHandle& handle);

    // The output driver, for tests and the game's engine.
    SonraDriver* GetDriver() const { return driver; }
    PriorityBankSet& GetBanks() { return *banks; }

private:
    template <class Result, class Operation>
    Result WithEmitter(const SoundHandle& handle, Result failure, Operation operation);
    template <class Result, class Operation>
    Result WithDataSource(const SoundHandle& handle, Result failure, Operation operation);
    // Every emitter of the main, then the new registry, whose group is in the mask.
    template <class Operation>
    void ForEmittersInGroups(uint32_t mask, Operation operation);
    SoundObject* Find(const SoundHandle& handle, const ObjectRegistry& main,
                      const ObjectRegistry& fresh, SonraSpinLock& freshLock);
    SoundObject* Remove(int64_t id, ObjectRegistry& main, ObjectRegistry& fresh,
                        SonraSpinLock& freshLock);
    // Gives the object its cache slot, puts it in the new registry and returns its first handle.
    template <class Handle>
    Handle Register(SoundObject* object, ObjectRegistry& fresh, SonraSpinLock& freshLock);
    StreamInterface* MakeStream(int32_t type, const void* params);
    DecoderInterface* MakeDecoder(int32_t type, const void* params);
    // Both objects, or false with neither (and a memory block handed over freed).
    bool MakeStreamAndDecoder(int32_t streamType, const void* streamParams, int32_t decoderType,
                              const void* decoderParams, StreamInterface** stream,
                              DecoderInterface** decoder);
    // Takes both; a source over them in the ready state.
    DataSourceHandle LoadFromObjects(StreamInterface* stream, DecoderInterface* decoder,
                                     int32_t group);
    // Queues once; a source being destroyed is never queued again.
    void Queue(DataSource* source);
    EmitterHandle MakeEmitter(const DataSourceHandle& handle, int32_t priority, const int32_t* hint,
                              bool prepareLater);
    // Step 1 of emitter creation: the ready source, or null (logged).
    DataSource* SourceForEmitter(const DataSourceHandle& handle);
    void PushListenerParameters();
    void MarkDirty(int32_t flag);
    void BumpStamp(uint32_t slot);

    ObjectRegistry dataSources;
    ObjectRegistry newDataSources;
    SonraSpinLock dataSourceLock;
    SonraSpinLock newDataSourceLock;
    std::list<DataSource*> deferred;
    SonraMutex deferredMutex;
    ObjectRegistry emitters;
    ObjectRegistry newEmitters;
    std::vector<int64_t> killList;
    SonraSpinLock emitterLock;
    SonraSpinLock newEmitterLock;
    PriorityBankSet* banks;
    LinearFade masterRamp;
    LinearFade groupRamps[SonraGroupCount];
    float groupGains[SonraGroupCount];
    SonraMutex engineMutex;
    float listenerPosition[3] = {0, 0, 0};
    float listenerVelocity[3] = {0, 0, 0};
    float listenerOrientation[6] = {0, 0, 0, 0, 0, 0};
    float dopplerFactor = 1.0f;
    float speedOfSound = 343.3f;
    int32_t distanceModel = 2;
    int32_t generalInt = 0;
    bool dirty[7] = {};
    StreamFactory streamTypes[SonraTypeCapacity] = {};
    int32_t streamTypeCount = 0;
    DecoderFactory decoderTypes[SonraTypeCapacity] = {};
    int32_t decoderTypeCount = 0;
    SonraDriver* driver = nullptr;
    std::atomic<uint32_t> stamps[HandleCacheSlots] = {};
    std::atomic<uint32_t> nextCacheSlot{0};
    int32_t suspendCount = 0;
};

// The variable the handles keep: it holds the engine while it lives, null afterwards.
SonraEngineCell& SonraEngineInternalCell();
// The engine in the cell (the game's SonraEngine when there is one); otherwise creates a plain
// engine. Null (logged) when it cannot be allocated.
SonraEngineInternal* GetSonraEngineInternal();
void DestroySonraEngineInternal();
