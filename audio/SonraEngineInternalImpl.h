/*
 * Runs a caller's operation on a looked-up object while the shared lock is held, so the object
 * cannot be removed midway and its pointer must not outlive the call. An operation that takes the
 * same lock exclusively would deadlock. New objects enter a separate registry under its own spin
 * lock, and the update steps merge them later.
 */
#pragma once
// The engine's lookup and registration templates, for its own source files only.
#include "audio/DataSource.h"
#include "audio/Emitter.h"
#include "audio/SonraEngineInternal.h"

template <class Result, class Operation>
Result SonraEngineInternal::WithEmitter(const SoundHandle& handle, Result failure,
                                        Operation operation) {
    SonraSharedLock lock(emitterLock);
    Emitter* emitter = FindEmitter(handle);
    return emitter ? operation(*emitter) : failure;
}

template <class Result, class Operation>
Result SonraEngineInternal::WithDataSource(const SoundHandle& handle, Result failure,
                                           Operation operation) {
    SonraSharedLock lock(dataSourceLock);
    DataSource* source = FindDataSource(handle);
    return source ? operation(*source) : failure;
}

template <class Operation>
void SonraEngineInternal::ForEmittersInGroups(uint32_t mask, Operation operation) {
    // Main lock before fresh lock, the order Find and the merges also use.
    SonraSharedLock lock(emitterLock);
    SonraSharedLock fresh(newEmitterLock);
    for (const ObjectRegistry* registry : {&emitters, &newEmitters}) {
        for (const auto& entry : *registry) {
            auto* emitter = static_cast<Emitter*>(entry.second);
            const int32_t group = emitter->GetGroup();
            // The range test comes first because shifting by a negative group is undefined. Mask 5
            // selects groups 0 and 2.
            if (group >= 0 && group < SonraGroupCount && (mask & (1u << group))) operation(emitter);
        }
    }
}

template <class Handle>
Handle SonraEngineInternal::Register(SoundObject* object, ObjectRegistry& fresh,
                                     SonraSpinLock& freshLock) {
    // Slots wrap around, so several objects can share one.
    const uint32_t slot = nextCacheSlot.fetch_add(1) % HandleCacheSlots;
    object->SetCacheSlot(slot);
    Handle handle(object->GetId(), &SonraEngineInternalCell(), object, stamps[slot].load(), slot);
    SonraExclusiveLock lock(freshLock);
    fresh.Insert(object);
    return handle;
}
