/*
 * Keeps reference counts in step with the lifetime of handles. Acquire and Drop load the engine
 * from the shared cell first and do nothing when it is null, so a handle may outlive the engine.
 */
#include "audio/SoundHandle.h"

#include "audio/SonraEngineInternal.h"
#include "audio/SoundObject.h"
#include "engine/core/Memory.h"

#include <new>

void SoundHandle::GetCacheKey(uint32_t* outStamp, uint32_t* outSlot) const {
    *outStamp = stamp;
    *outSlot = slot;
}

void SoundHandle::SetCacheKey(uint32_t newStamp, uint32_t newSlot) const {
    stamp = newStamp;
    slot = newSlot;
}

void* SoundHandle::operator new(size_t bytes) {
    if (void* block = MemAllocRaw(bytes)) return block;
    throw std::bad_alloc();
}

void SoundHandle::operator delete(void* block) {
    MemFree(block);
}

template <SoundKind Kind>
CountedSoundHandle<Kind>::CountedSoundHandle(int64_t id, SonraEngineCell* cell, SoundObject* object,
                                             uint32_t stamp, uint32_t slot)
    : SoundHandle(id, cell, object, stamp, slot) {
    // With an object at hand the reference goes straight to it; without one the engine finds the
    // object from the handle. Copies take the second way, since the cached pointer may be out of
    // date.
    Acquire(object != nullptr);
}

template <SoundKind Kind>
void CountedSoundHandle<Kind>::Acquire(bool direct) {
    SonraEngineInternal* engine = Engine();
    if (!engine) return;
    if (direct)
        GetCachedObject()->AddRef();
    else if constexpr (Kind == SoundKind::DataSource)
        engine->AddDataSourceRef(*this);
    else
        engine->AddEmitterRef(*this);
}

template <SoundKind Kind>
void CountedSoundHandle<Kind>::Drop() {
    SonraEngineInternal* engine = Engine();
    if (!engine) return;
    if constexpr (Kind == SoundKind::DataSource)
        engine->ReleaseDataSourceRef(*this);
    else
        engine->ReleaseEmitterRef(*this);
}

// The header declares both instantiations extern, so these lines supply the code for them.
template class CountedSoundHandle<SoundKind::DataSource>;
template class CountedSoundHandle<SoundKind::Emitter>;
