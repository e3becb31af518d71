/*
 * Changes the reference count under the object mutex and allocates objects through the engine's
 * allocator. A count of 0 destroys nothing here; it is only recorded.
 */
#include "audio/SoundObject.h"

#include "audio/SonraMemory.h"

#include <new>

void SoundObject::AddRef() {
    SonraMutexLock lock(mutex);
    ++refCount;
}

void SoundObject::Release() {
    SonraMutexLock lock(mutex);
    if (refCount > 0) --refCount;
}

int32_t SoundObject::GetRefCount() {
    SonraMutexLock lock(mutex);
    return RefCountLocked();
}

void* SoundObject::operator new(size_t bytes) {
    if (void* block = SonraAlloc(bytes)) return block;
    throw std::bad_alloc();
}

void SoundObject::operator delete(void* block) {
    SonraFree(block);
}
