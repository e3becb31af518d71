/*
 * Creates and tears down the engine, and handles the state that belongs to no single sound:
 * suspend counting, type tables, gains, and listener and general 3D values. Setters change members
 * under engineMutex and leave the driver alone; a 3D setter also raises a dirty flag, which
 * PushListenerParameters later turns into a driver call. The driver stays null until Initialize
 * makes one, so each path that reaches for it handles null. The current engine sits in one
 * file-level cell, which the getter fills on demand and the destructor empties.
 */
#include "audio/SonraEngineInternal.h"

#include "audio/DataSource.h"
#include "audio/Emitter.h"
#include "audio/NativeMixAccumulator.h"
#include "audio/PriorityBankSet.h"
#include "audio/SonraDriver.h"
#include "audio/SonraDriverFactory.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {
constexpr size_t KillListReserve = 128;
// Added to each requested gain fade, so a fade of 0 reaches Restart as 0.001 and not as a zero
// length.
constexpr float FadeEpsilon = 0.001f;

SonraEngineCell engineCell{nullptr};

void LogWarning(const char* text) {
    SonraLogLine(ANDROID_LOG_WARN, text);
}
} // namespace

SonraEngineCell& SonraEngineInternalCell() {
    return engineCell;
}

// Returns whatever engine the cell holds, or constructs a plain one and stores it. The new engine
// has no driver yet, because Initialize is not called here.
SonraEngineInternal* GetSonraEngineInternal() {
    if (SonraEngineInternal* engine = engineCell.load()) return engine;
    auto* engine = new (std::nothrow) SonraEngineInternal();
    if (!engine) {
        SonraAssertFailed("GetSonraEngineInternal", __LINE__,
                          "SonraEngineInternal creation failed\n\n");
        return nullptr;
    }
    engineCell = engine;
    return engine;
}

void DestroySonraEngineInternal() {
    // Deleting null does nothing, so this may be called with no engine. The virtual destructor
    // runs the derived class's part first, and the base part clears the cell, so a later
    // GetSonraEngineInternal builds a fresh engine.
    delete engineCell.load();
}

SonraEngineInternal::SonraEngineInternal() : banks(new PriorityBankSet(PriorityBankCount)) {
    killList.reserve(KillListReserve);
    masterRamp = LinearFade{};
    // The array has no initializer in the class, so without this the gains would start with
    // indeterminate values.
    std::fill(std::begin(groupGains), std::end(groupGains), 1.0f);
}

SonraEngineInternal::~SonraEngineInternal() {
    for (ObjectRegistry* registry : {&dataSources, &newDataSources}) {
        while (!registry->Empty()) {
            // Remove takes the entry out of the registry, which is what moves the loop on towards
            // Empty; begin must be read again on each pass.
            auto* source = static_cast<DataSource*>(registry->Remove(registry->begin()->first));
            BumpStamp(source->GetCacheSlot());
            // Set before destruction because Queue skips a source already marked, so nothing done
            // while it is destroyed can put it back on the deferred list.
            source->queued = true;
            DestroyDataSource(source);
        }
    }
    deferred.clear();
    // Must come before the DeleteAll calls below, which would empty the emitter registries and
    // hide leftovers from the check.
    if (!dataSources.Empty() || !newDataSources.Empty() || !emitters.Empty() ||
        !newEmitters.Empty())
        SonraAssertFailed("~SonraEngineInternal", __LINE__, "Not all data was released\n");
    ReleaseNativeMixAccumulator();
    delete banks;
    banks = nullptr;
    delete driver;
    driver = nullptr;
    DestroySonraFileSystem();
    // Another engine may occupy the cell; only the engine stored there may clear it.
    if (engineCell.load() == this) engineCell = nullptr;
    emitters.DeleteAll();
    newEmitters.DeleteAll();
}

void SonraEngineInternal::Initialize() {
    // Repeated calls keep the existing driver, while a call that finds none tries to create it
    // again.
    if (!driver) {
        driver = CreateSonraDriver();
        if (!driver)
            SonraAssertFailed("Initialize", __LINE__, "Hardware driver could not be created\n");
    }
    GetSonraFileSystem();
}

void SonraEngineInternal::Suspend() {
    LogWarning("Suspend");
    if (!driver) return;
    SonraMutexLock lock(engineMutex);
    // Suspends nest, and only the first reaches the driver. After two Suspend calls the count is
    // 2: the first Resume lowers it to 1, the second resumes the driver and sets 0. Without a
    // driver the count does not move.
    if (suspendCount == 0) driver->Suspend();
    ++suspendCount;
}

void SonraEngineInternal::Resume() {
    LogWarning("Resume");
    {
        // This lock has its own scope so that it is released before the second one below, and the
        // unmatched call is logged even when there is no driver.
        SonraMutexLock lock(engineMutex);
        if (suspendCount < 1)
            SonraLogLine(ANDROID_LOG_ERROR, "Trying to resume a non-suspended engine");
    }
    if (!driver) return;
    SonraMutexLock lock(engineMutex);
    if (suspendCount > 1) {
        --suspendCount;
    } else if (suspendCount == 1) {
        driver->Resume();
        suspendCount = 0;
    }
}

bool SonraEngineInternal::IsSuspended() {
    SonraMutexLock lock(engineMutex);
    return suspendCount > 0;
}

int32_t SonraEngineInternal::RegisterStreamType(StreamFactory factory) {
    // Ids are table indexes handed out from 0, so with a capacity of 31 the last valid id is 30
    // and the next registration gets -1.
    if (streamTypeCount >= SonraTypeCapacity) {
        LogWarning("Maximum stream type reached, cannot add new stream type");
        return -1;
    }
    streamTypes[streamTypeCount] = factory;
    return streamTypeCount++;
}

int32_t SonraEngineInternal::RegisterDecoderType(DecoderFactory factory) {
    if (decoderTypeCount >= SonraTypeCapacity) {
        LogWarning("Maximum decoder type reached, cannot add new decoder type");
        return -1;
    }
    decoderTypes[decoderTypeCount] = factory;
    return decoderTypeCount++;
}

StreamInterface* SonraEngineInternal::MakeStream(int32_t type, const void* params) {
    // A null factory can be registered and gets an id, so the entry is tested as well as the
    // range. The -1 of a failed registration also ends here as null.
    if (type < 0 || type >= streamTypeCount || !streamTypes[type]) return nullptr;
    return streamTypes[type](params);
}

DecoderInterface* SonraEngineInternal::MakeDecoder(int32_t type, const void* params) {
    if (type < 0 || type >= decoderTypeCount || !decoderTypes[type]) return nullptr;
    return decoderTypes[type](params);
}

void SonraEngineInternal::SetMasterGain(float gain, float fade) {
    SonraMutexLock lock(engineMutex);
    masterRamp.Restart(std::clamp(gain, 0.0f, 1.0f), fade + FadeEpsilon);
}

void SonraEngineInternal::SetGroupGain(uint32_t mask, float gain, float fade) {
    SonraMutexLock lock(engineMutex);
    // Bit n of the mask selects group n: mask 5 restarts the ramps of groups 0 and 2 and leaves
    // the others running.
    for (int32_t group = 0; group < SonraGroupCount; ++group)
        if (mask & (1u << group))
            groupRamps[group].Restart(std::clamp(gain, 0.0f, 1.0f), fade + FadeEpsilon);
}

float SonraEngineInternal::GetMasterGain() {
    SonraMutexLock lock(engineMutex);
    // This is the gain the ramp is heading for, so during a fade it already reports the final,
    // clamped value.
    return masterRamp.target;
}

float SonraEngineInternal::GetGroupGain(uint32_t group) {
    SonraMutexLock lock(engineMutex);
    return group < uint32_t(SonraGroupCount) ? groupRamps[group].target : 0.0f;
}

void SonraEngineInternal::MarkDirty(int32_t flag) {
    // The flag indexes the array unchecked, so callers pass only known parameter ids, and they
    // hold engineMutex.
    dirty[flag] = true;
}

void SonraEngineInternal::Set3DListenerPosition(float x, float y, float z) {
    SonraMutexLock lock(engineMutex);
    const float value[3] = {x, y, z};
    std::memcpy(listenerPosition, value, sizeof(value));
    MarkDirty(Global3DListenerPosition);
}

void SonraEngineInternal::Set3DListenerVelocity(float x, float y, float z) {
    SonraMutexLock lock(engineMutex);
    const float value[3] = {x, y, z};
    std::memcpy(listenerVelocity, value, sizeof(value));
    MarkDirty(Global3DListenerVelocity);
}

void SonraEngineInternal::Set3DListenerOrientation(const float forwardAndUp[6]) {
    SonraMutexLock lock(engineMutex);
    std::memcpy(listenerOrientation, forwardAndUp, sizeof(listenerOrientation));
    MarkDirty(Global3DListenerOrientation);
}

void SonraEngineInternal::Get3DListenerPosition(float* xyz) {
    SonraMutexLock lock(engineMutex);
    std::memcpy(xyz, listenerPosition, sizeof(listenerPosition));
}

void SonraEngineInternal::Get3DListenerVelocity(float* xyz) {
    SonraMutexLock lock(engineMutex);
    std::memcpy(xyz, listenerVelocity, sizeof(listenerVelocity));
}

void SonraEngineInternal::Get3DListenerOrientation(float* forwardAndUp) {
    SonraMutexLock lock(engineMutex);
    std::memcpy(forwardAndUp, listenerOrientation, sizeof(listenerOrientation));
}

void SonraEngineInternal::Get3DGeneralParameters(float* doppler, float* speed, int32_t* model,
                                                 int32_t* setting) {
    SonraMutexLock lock(engineMutex);
    *doppler = dopplerFactor;
    *speed = speedOfSound;
    *model = distanceModel;
    *setting = generalInt;
}

void SonraEngineInternal::Set3DGeneralParameterf(int32_t id, float value) {
    SonraMutexLock lock(engineMutex);
    if (id == Global3DDopplerFactor)
        dopplerFactor = value;
    else if (id == Global3DSpeedOfSound)
        speedOfSound = value;
    else
        return;
    // Unknown ids have returned by now, which keeps the dirty index in range.
    MarkDirty(id);
}

void SonraEngineInternal::Set3DGeneralParameteri(int32_t id, int32_t value) {
    SonraMutexLock lock(engineMutex);
    if (id == Global3DDistanceModel)
        distanceModel = value;
    else if (id == Global3DUnused)
        generalInt = value;
    else
        return;
    MarkDirty(id);
}

void SonraEngineInternal::Get3DGeneralParameterf(int32_t id, float* value) {
    SonraMutexLock lock(engineMutex);
    // For any other id the output is left untouched, so the caller should set it beforehand.
    if (id == Global3DDopplerFactor) *value = dopplerFactor;
    if (id == Global3DSpeedOfSound) *value = speedOfSound;
}

void SonraEngineInternal::Get3DGeneralParameteri(int32_t id, int32_t* value) {
    SonraMutexLock lock(engineMutex);
    if (id == Global3DDistanceModel) *value = distanceModel;
}

void SonraEngineInternal::PushListenerParameters() {
    // Returning here keeps the dirty flags, so values set before a driver exists are still
    // delivered once there is one.
    if (!driver) return;
    // The order must match the parameter ids, since the same number indexes this table and the
    // dirty flags and is passed to the driver. The pointers are untyped, so a swapped entry would
    // compile and send the wrong data.
    const void* values[] = {&dopplerFactor,   &speedOfSound,    &distanceModel,     &generalInt,
                            listenerPosition, listenerVelocity, listenerOrientation};
    for (int32_t kind = 0; kind <= Global3DListenerOrientation; ++kind) {
        if (!dirty[kind]) continue;
        driver->SetGlobal3DParameter(kind, values[kind]);
        dirty[kind] = false;
    }
}

int32_t SonraEngineInternal::GetOutputMode() {
    return driver ? driver->GetOutputMode() : -1;
}

int32_t SonraEngineInternal::SetOutputMode(int32_t mode) {
    return driver ? driver->SetOutputMode(mode) : 0;
}

void SonraEngineInternal::SetStaticBusRouting(int32_t routing) {
    SonraMutexLock lock(engineMutex);
    // The value is not stored, so a call made without a driver has no later effect.
    if (driver) driver->SetStaticBusRouting(routing);
}

void SonraEngineInternal::SetDynamicBusRouting(int32_t routing) {
    SonraMutexLock lock(engineMutex);
    if (driver) driver->SetDynamicBusRouting(routing);
}

void SonraEngineInternal::SetSFXPresetActive(int32_t first, int32_t second, int32_t third) {
    SonraMutexLock lock(engineMutex);
    if (driver) driver->SetSFXPresetActive(first, second, third);
}

void SonraEngineInternal::GetDebugInfo(SonraDebugInfo* info) {
    SonraSharedLock sources(dataSourceLock);
    SonraSharedLock lock(emitterLock);
    // Only the main registries are counted; objects still waiting in the new ones do not show up
    // here.
    info->dataSources = int32_t(dataSources.Size());
    info->emitters = int32_t(emitters.Size());
    info->playingEmitters = 0;
    for (const auto& entry : emitters)
        if (static_cast<Emitter*>(entry.second)->IsPlaying()) ++info->playingEmitters;
    info->unused = -1;
}

void SonraEngineInternal::PrintDebug() {
    {
        // The mutex is innermost in the lock order, so it is released before the registry locks
        // are taken, then locked again around each emitter's output.
        SonraMutexLock lock(engineMutex);
        if (driver) driver->PrintDebug();
    }
    SonraSharedLock sources(dataSourceLock);
    SonraSharedLock lock(emitterLock);
    for (const auto& entry : dataSources) {
        auto* source = static_cast<DataSource*>(entry.second);
        source->PrintDebug();
        for (const auto& other : emitters) {
            auto* emitter = static_cast<Emitter*>(other.second);
            // Groups emitters under their source by scanning all of them for every source; an
            // emitter whose source is not in the main registry is not printed.
            if (emitter->GetDataSource() != source) continue;
            SonraMutexLock engine(engineMutex);
            emitter->PrintDebug();
        }
    }
}
