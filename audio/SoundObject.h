#pragma once
// The base of data sources and emitters: a never-reused id, a reference count that the handles
// keep, the handle-cache slot given at registration and the object mutex.
#include "audio/SonraMutex.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

class SoundObject {
public:
    explicit SoundObject(int64_t id) : id(id) {}
    virtual ~SoundObject() = default;
    SoundObject(const SoundObject&) = delete;
    SoundObject& operator=(const SoundObject&) = delete;

    virtual void AddRef();
    // Never below 0.
    virtual void Release();

    int64_t GetId() const { return id; }
    int32_t GetRefCount();
    uint32_t GetCacheSlot() const { return cacheSlot; }
    void SetCacheSlot(uint32_t slot) { cacheSlot = slot; }

    // Engine objects live in the engine's allocation entries.
    static void* operator new(size_t bytes);
    static void operator delete(void* block);

protected:
    // With the object mutex held.
    int32_t RefCountLocked() const { return refCount; }
    // One field read or written with the object mutex held over the access.
    template <class Field>
    Field ReadLocked(const Field& field) {
        SonraMutexLock lock(mutex);
        return field;
    }
    template <class Field>
    void WriteLocked(Field& field, std::type_identity_t<Field> value) {
        SonraMutexLock lock(mutex);
        field = value;
    }

    SonraMutex mutex;

private:
    const int64_t id;
    int32_t refCount = 0;
    uint32_t cacheSlot = 0;
};
