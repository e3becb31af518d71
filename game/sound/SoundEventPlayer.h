#pragma once
// Plays the sound of a label for an owner that moves, in a few slots. Only recorded until
// sound playing comes: a slot plays until it is stopped.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <cstdint>
#include <vector>

class Entity;

class SoundEventPlayer {
public:
    static constexpr int32_t SlotCount = 3;

    // The object whose position the playing slots follow; not owned.
    void SetOwner(Entity* entity) { owner = entity; }
    Entity* GetOwner() const { return owner; }
    void SetLabel(const PooledString& newLabel) { label = newLabel; }
    const PooledString& GetLabel() const { return label; }
    void Play(const Vec3& position, float /*fade*/, int32_t /*flag*/, int32_t /*id*/) {
        played.push_back(label);
        lastPosition = position;
        playing = true;
    }
    // Not every slot is free.
    bool IsPlaying() const { return playing; }
    bool AreAllSlotsFree() const { return !playing; }
    bool IsLooping() const { return looping; }
    void StopAll(int32_t fadeMs) {
        playing = false;
        lastStopFadeMs = fadeMs;
    }
    void UpdateFromOwner() { ++followCount; }

    std::vector<PooledString> played;
    Vec3 lastPosition;
    bool playing = false;
    bool looping = false;
    int32_t followCount = 0;
    int32_t lastStopFadeMs = 0;

private:
    PooledString label;
    Entity* owner = nullptr;
};
