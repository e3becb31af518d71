#pragma once
// Plays one sound label for an owner that moves, in up to three slots at once: the playing
// sounds follow the position they are given, stop once it leaves the camera's earshot, and a
// looping one starts again when it comes back. Embedded by value in its owner. Playing goes
// through the sound manager; without one nothing plays. Logic thread only.
#include "engine/core/PooledString.h"
#include "engine/core/Vec3.h"

#include <array>
#include <cstdint>

class Entity;

class SoundEventPlayer {
public:
    static constexpr int32_t SlotCount = 3;

    SoundEventPlayer();
    // Stops the looping slots (a loop would otherwise play on for ever); one-shots may finish.
    ~SoundEventPlayer();
    SoundEventPlayer(const SoundEventPlayer&) = delete;
    SoundEventPlayer& operator=(const SoundEventPlayer&) = delete;

    void SetOwner(Entity* newOwner) { owner = newOwner; }
    // "useSoundEvent", then "soundEvent" or "soundLabel" of the owner, to SetLabel.
    void LoadProperties();
    // Asks the pack for the label's maximum distance, reference distance and loop flag, in that
    // order (for an event each query makes it pick a sound).
    void SetLabel(const PooledString& newLabel);
    // Fades in ms; a negative one means the default fade. The play id, or -1.
    int32_t Play(const Vec3& position, int32_t fadeMs);
    void StopSlot(int32_t slot, int32_t fadeMs);
    void StopAll(int32_t fadeMs);
    void StopLabel(const PooledString& slotLabel, int32_t fadeMs);
    bool IsSlotFree(int32_t slot) const;
    bool AreAllSlotsFree() const;
    bool HasLoopingSlot() const;
    // Update at the owner's position (a character's at its model's root node).
    void UpdateFromOwner();
    // Culls by the camera's distance, moves the playing sounds and replays the configured label.
    void Update(const Vec3& position);

    const PooledString& GetLabel() const { return label; }
    float GetRefDistance() const { return refDistance; }
    float GetMaxDistance() const { return maxDistance; }
    bool IsLooping() const { return loop; }
    Entity* GetOwner() const { return owner; }
    int32_t GetPlayId(int32_t slot) const { return slots[size_t(slot)].playId; }
    bool WasPlayed(int32_t slot) const { return slots[size_t(slot)].played; }
    const PooledString& GetSlotLabel(int32_t slot) const { return slots[size_t(slot)].label; }
    bool GetAutoReplay() const { return autoReplay; }
    void SetAutoReplay(bool on) { autoReplay = on; }
    int32_t GetDefaultFade() const { return defaultFadeMs; }
    void SetDefaultFade(int32_t fadeMs) { defaultFadeMs = fadeMs; }

private:
    struct Slot {
        PooledString label;
        float refDistance = 0.0f;
        float maxDistance = 0.0f;
        bool loop = false;
        int32_t playId = -1;
        // Set when the slot starts a sound; while set, Update does not replay its label.
        bool played = false;
    };

    int32_t FadeOf(int32_t fadeMs) const { return fadeMs < 0 ? defaultFadeMs : fadeMs; }

    std::array<Slot, SlotCount> slots;
    PooledString label;
    float refDistance = 0.0f;
    float maxDistance = 0.0f;
    bool loop = false;
    Entity* owner = nullptr;
    bool autoReplay = true;
    int32_t defaultFadeMs = 0;
};
