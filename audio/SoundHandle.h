#pragma once
// A counted reference to an engine object: its id (never reused; -1 when invalid), the cache key
// that lets the engine skip the registry while the object's slot is unchanged, the object found at
// construction and the cell that holds the engine (null once the engine is gone).
#include <atomic>
#include <cstddef>
#include <cstdint>

class SonraEngineInternal;
class SoundObject;

using SonraEngineCell = std::atomic<SonraEngineInternal*>;

inline constexpr int64_t InvalidSoundId = -1;

class SoundHandle {
public:
    SoundHandle() = default;
    SoundHandle(int64_t id, SonraEngineCell* cell, SoundObject* object, uint32_t stamp,
                uint32_t slot)
        : id(id), stamp(stamp), slot(slot), object(object), cell(cell) {}
    virtual ~SoundHandle() = default;

    int64_t GetId() const { return id; }
    SoundObject* GetCachedObject() const { return object; }
    void GetCacheKey(uint32_t* outStamp, uint32_t* outSlot) const;
    // Written by lookups through a const handle: the cache is not part of the handle's value.
    void SetCacheKey(uint32_t newStamp, uint32_t newSlot) const;
    bool IsInvalid() const { return id == InvalidSoundId; }
    // The engine, while it lives.
    SonraEngineInternal* Engine() const { return cell ? cell->load() : nullptr; }
    bool operator==(const SoundHandle& other) const { return id == other.id; }

    // Handles the game allocates go through the engine core's heap.
    static void* operator new(size_t bytes);
    static void operator delete(void* block);

protected:
    SoundHandle(const SoundHandle&) = default;
    SoundHandle& operator=(const SoundHandle&) = default;

private:
    int64_t id = InvalidSoundId;
    mutable uint32_t stamp = 0;
    mutable uint32_t slot = 0;
    SoundObject* object = nullptr;
    SonraEngineCell* cell = nullptr;
};

enum class SoundKind { DataSource, Emitter };

// Adds and drops references through the engine for one kind of object.
template <SoundKind Kind>
class CountedSoundHandle : public SoundHandle {
public:
    CountedSoundHandle() = default;
    CountedSoundHandle(int64_t id, SonraEngineCell* cell, SoundObject* object, uint32_t stamp,
                       uint32_t slot);
    CountedSoundHandle(const CountedSoundHandle& other) : SoundHandle(other) { Acquire(false); }
    CountedSoundHandle& operator=(const CountedSoundHandle& other) {
        if (this != &other) {
            Drop();
            SoundHandle::operator=(other);
            Acquire(false);
        }
        return *this;
    }
    ~CountedSoundHandle() override { Drop(); }

private:
    // direct: through the cached object rather than by lookup.
    void Acquire(bool direct);
    void Drop();
};

extern template class CountedSoundHandle<SoundKind::DataSource>;
extern template class CountedSoundHandle<SoundKind::Emitter>;
