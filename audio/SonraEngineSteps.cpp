// The engine's two update steps, the destruction of its objects and the handles' lookups.
#include "audio/PriorityBankSet.h"
#include "audio/SonraDriver.h"
#include "audio/SonraEngineInternalImpl.h"
#include "audio/SonraTime.h"
#include "audio/StreamInterface.h"

#include <algorithm>

namespace {
// While another thread finishes destroying an emitter of a dying source.
constexpr int DestroyPollMs = 1;
} // namespace

// Invalidates the handles that cached this slot's previous stamp. Handles of other objects sharing
// the slot merely fall back to a registry search in Find.
void SonraEngineInternal::BumpStamp(uint32_t slot) {
    stamps[slot % HandleCacheSlots].fetch_add(1);
}

// The caller holds the main registry's lock, shared or exclusive, and not freshLock, which is
// taken here. An unchanged stamp proves that no object of the slot was removed since the handle
// was stamped, so its cached pointer can be returned without a search.
SoundObject* SonraEngineInternal::Find(const SoundHandle& handle, const ObjectRegistry& main,
                                       const ObjectRegistry& fresh, SonraSpinLock& freshLock) {
    if (handle.IsInvalid()) return nullptr;
    uint32_t stamp = 0;
    uint32_t slot = 0;
    handle.GetCacheKey(&stamp, &slot);
    if (handle.GetCachedObject() && stamps[slot % HandleCacheSlots].load() == stamp)
        return handle.GetCachedObject();
    SoundObject* object = main.Find(handle.GetId());
    if (!object) {
        SonraSharedLock lock(freshLock);
        object = fresh.Find(handle.GetId());
    }
    if (!object) return nullptr;
    // Restamps a handle that went stale through a slot neighbour: with 7 stored and the slot now
    // at 8, the search still finds the object and 8 is stored for the next lookup.
    handle.SetCacheKey(stamps[object->GetCacheSlot()].load(), object->GetCacheSlot());
    return object;
}

DataSource* SonraEngineInternal::FindDataSource(const SoundHandle& handle) {
    return static_cast<DataSource*>(Find(handle, dataSources, newDataSources, newDataSourceLock));
}

Emitter* SonraEngineInternal::FindEmitter(const SoundHandle& handle) {
    return static_cast<Emitter*>(Find(handle, emitters, newEmitters, newEmitterLock));
}

// The object passes to the caller, who must destroy it. When two threads race for one id, the
// second gets null, so a single thread ends up owning the destruction.
SoundObject* SonraEngineInternal::Remove(int64_t id, ObjectRegistry& main, ObjectRegistry& fresh,
                                         SonraSpinLock& freshLock) {
    SoundObject* object = main.Remove(id);
    if (!object) {
        SonraExclusiveLock lock(freshLock);
        object = fresh.Remove(id);
    }
    // Under the caller's exclusive lock: no shared holder can pass the stamp test afterwards.
    if (object) BumpStamp(object->GetCacheSlot());
    return object;
}

DataSource* SonraEngineInternal::RemoveDataSource(int64_t id) {
    return static_cast<DataSource*>(Remove(id, dataSources, newDataSources, newDataSourceLock));
}

Emitter* SonraEngineInternal::RemoveEmitter(int64_t id) {
    return static_cast<Emitter*>(Remove(id, emitters, newEmitters, newEmitterLock));
}

int64_t SonraEngineInternal::NextDataSourceId() {
    SonraExclusiveLock lock(dataSourceLock);
    return dataSources.NextId();
}

int64_t SonraEngineInternal::NextEmitterId() {
    SonraExclusiveLock lock(emitterLock);
    return emitters.NextId();
}

// The flag, guarded by deferredMutex, keeps a source in the queue at most once. A second entry
// would be left dangling once UpdateSources destroys the source through the first.
void SonraEngineInternal::Queue(DataSource* source) {
    SonraMutexLock lock(deferredMutex);
    if (source->queued) return;
    source->queued = true;
    deferred.push_back(source);
}

void SonraEngineInternal::AddDataSourceRef(const SoundHandle& handle) {
    SonraSharedLock lock(dataSourceLock);
    if (DataSource* source = FindDataSource(handle)) source->AddRef();
}

// Drops the reference but never destroys here: UpdateSources decides that later. The shared lock
// spans both Release and Queue, so the source cannot be freed between them.
void SonraEngineInternal::ReleaseDataSourceRef(const SoundHandle& handle) {
    SonraSharedLock lock(dataSourceLock);
    DataSource* source = FindDataSource(handle);
    if (!source) return;
    source->Release();
    Queue(source);
}

void SonraEngineInternal::AddEmitterRef(const SoundHandle& handle) {
    SonraSharedLock lock(emitterLock);
    if (Emitter* emitter = FindEmitter(handle)) emitter->AddRef();
}

// Needs no queue, since UpdateEmitters asks each merged emitter whether it should be destroyed.
void SonraEngineInternal::ReleaseEmitterRef(const SoundHandle& handle) {
    SonraSharedLock lock(emitterLock);
    if (Emitter* emitter = FindEmitter(handle)) emitter->Release();
}

void SonraEngineInternal::UpdateSources() {
    if (IsSuspended()) return;
    {
        SonraExclusiveLock main(dataSourceLock);
        SonraExclusiveLock fresh(newDataSourceLock);
        dataSources.Merge(newDataSources);
    }
    size_t count = 0;
    {
        SonraMutexLock lock(deferredMutex);
        // Read once, so three sources queued now get three turns and a fourth added meanwhile
        // stays. The front() calls below rely on this step being the sole consumer of the queue.
        count = deferred.size();
    }
    // Sources queued meanwhile wait for the next step.
    for (size_t i = 0; i < count; ++i) {
        // Taken before the pop: releases hold this lock shared until they have queued, so
        // CanDestroy sees none of them half done.
        dataSourceLock.LockExclusive();
        DataSource* source = nullptr;
        {
            SonraMutexLock lock(deferredMutex);
            source = deferred.front();
            deferred.pop_front();
        }
        if (source->CanDestroy()) {
            // Its queued flag stays set: the emitters it takes along cannot queue it again.
            RemoveDataSource(source->GetId());
            // Must be released first, because DestroyDataSource and the DestroyEmitter calls in it
            // take dataSourceLock themselves and would deadlock.
            dataSourceLock.UnlockExclusive();
            DestroyDataSource(source);
            continue;
        }
        {
            SonraMutexLock lock(deferredMutex);
            // Cleared before loading, so a release that arrives during LoadStep can queue the
            // source again.
            source->queued = false;
        }
        dataSourceLock.UnlockExclusive();
        // Loading needs no exclusive access to the registry, so lookups on other threads continue
        // meanwhile.
        SonraSharedLock shared(dataSourceLock);
        source->LoadStep();
    }
}

// Works in phases with separate locks: gains under engineMutex, the merge under exclusive locks,
// emitter updates under the shared lock, then removals under the exclusive one.
void SonraEngineInternal::UpdateEmitters(float seconds) {
    float gains[SonraGroupCount];
    {
        SonraMutexLock lock(engineMutex);
        // Leaves before the ramps advance, so fades stand still during a suspension.
        if (suspendCount > 0) return;
        // A negative step counts as zero, and after a long stall the ramps move by MaxStepSeconds
        // at most.
        seconds = std::clamp(seconds, 0.0f, MaxStepSeconds);
        PushListenerParameters();
        if (driver) driver->Update(seconds);
        masterRamp.Step(seconds);
        const float master = masterRamp.Value();
        for (int32_t group = 0; group < SonraGroupCount; ++group) {
            groupRamps[group].Step(seconds);
            groupGains[group] = groupRamps[group].Value() * master;
            // The local copy lets the emitter loop run without engineMutex. A group ramp at 0.5
            // under a master of 0.8 gives 0.4.
            gains[group] = groupGains[group];
        }
    }
    {
        SonraExclusiveLock main(emitterLock);
        SonraExclusiveLock fresh(newEmitterLock);
        emitters.Merge(newEmitters);
    }
    {
        SonraSharedLock lock(emitterLock);
        for (const auto& entry : emitters) {
            auto* emitter = static_cast<Emitter*>(entry.second);
            const int32_t group = emitter->GetGroup();
            // A group outside the table is silenced instead of indexing past gains.
            emitter->SetGroupGain(group >= 0 && group < SonraGroupCount ? gains[group] : 0.0f);
            emitter->Update(seconds);
        }
        // Collects ids, because removing here would change the registry during iteration and the
        // lock is only shared. An id stays harmless if KillEmitter frees the emitter before the
        // exclusive lock is taken: RemoveEmitter then returns null.
        for (const auto& entry : emitters)
            if (static_cast<Emitter*>(entry.second)->ShouldDestroy())
                killList.push_back(entry.first);
        banks->Update();
    }
    if (killList.empty()) return;
    // DestroyEmitter takes dataSourceLock while this is held, so the order is emitterLock, then
    // dataSourceLock. Waiting for emitterLock with dataSourceLock held could deadlock.
    SonraExclusiveLock lock(emitterLock);
    while (!killList.empty()) {
        const int64_t id = killList.back();
        killList.pop_back();
        if (Emitter* emitter = RemoveEmitter(id)) DestroyEmitter(emitter);
    }
}

// Expects an emitter already removed from the registry, so no new lookup can reach it, and frees
// it at the end. The caller must not hold dataSourceLock exclusively.
void SonraEngineInternal::DestroyEmitter(Emitter* emitter) {
    if (!emitter) return;
    // Whatever its flag says: a bank must never keep a pointer to a freed emitter.
    banks->RemoveEmitter(emitter->GetBank(), emitter);
    emitter->SetInBank(false);
    SonraDriverSource* voice = emitter->TakeDriverSource();
    if (voice && driver) driver->DestroyDriverSource(voice);
    emitter->FreeBuffers();
    {
        // Keeps the source alive until its id list and the queue are updated; DestroyDataSource
        // waits for this lock before freeing.
        SonraSharedLock lock(dataSourceLock);
        DecoderCursorInterface* cursor = emitter->TakeCursor();
        DataSource* source = emitter->GetDataSource();
        // Fetched now because it is reached through the decoder cursor, which is destroyed first.
        StreamCursorInterface* streamCursor = cursor ? cursor->GetStreamCursor() : nullptr;
        DecoderInterface* decoder = source ? source->GetDecoder() : nullptr;
        StreamInterface* stream = source ? source->GetStream() : nullptr;
        // The decoder cursor reads through the stream cursor: it goes first.
        if (decoder)
            decoder->DestroyCursor(cursor);
        else
            delete cursor;
        if (stream)
            stream->DestroyCursor(streamCursor);
        else
            delete streamCursor;
        if (source) {
            // Leaving the list is what lets the loop in DestroyDataSource advance. Queueing then
            // has the next source step test CanDestroy again.
            source->RemoveEmitterId(emitter->GetId());
            Queue(source);
        }
    }
    delete emitter;
}

// Empties the source's emitter list before freeing it. If RemoveEmitter finds nothing, another
// thread already owns that emitter, so the loop sleeps and asks again until that thread has taken
// the id off the list. The caller must hold neither emitterLock nor dataSourceLock.
void SonraEngineInternal::DestroyDataSource(DataSource* source) {
    if (!source) return;
    for (int64_t id = source->LastEmitterId(); id != InvalidSoundId; id = source->LastEmitterId()) {
        Emitter* emitter = nullptr;
        {
            SonraExclusiveLock lock(emitterLock);
            emitter = RemoveEmitter(id);
        }
        if (emitter)
            DestroyEmitter(emitter);
        else
            SleepMs(DestroyPollMs);
    }
    // An emitter destroyed on another thread queues its source after leaving the list: wait for
    // that thread to let go of the shared lock before the source is freed.
    { SonraExclusiveLock drain(dataSourceLock); }
    delete source;
}

// Destroys at once, whatever references remain. Just the removal needs the exclusive lock;
// destruction follows outside it, and an unknown id yields null, which DestroyEmitter ignores.
void SonraEngineInternal::KillEmitter(const EmitterHandle& handle) {
    Emitter* emitter = nullptr;
    {
        SonraExclusiveLock lock(emitterLock);
        emitter = RemoveEmitter(handle.GetId());
    }
    DestroyEmitter(emitter);
}
