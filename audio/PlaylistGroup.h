#pragma once
// A group of a playlist's entries: yields entry indices in order or by weighted random choice,
// counting its passes and picks, and can undo its last step.
#include "audio/NativeMusicRecords.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

inline constexpr int32_t NoPlaylistElement = -1;

// (element, weight)
using WeightedElement = std::pair<int32_t, int32_t>;

// The position of a group, as another playlist's group of the same kind takes it over.
struct PlaylistGroupState {
    int32_t kind = 0;
    int32_t loopsLeft = 0;
    int32_t picksLeft = 0;
    int32_t savedLoopsLeft = 0;
    int32_t savedPicksLeft = 0;
    // Sequential groups.
    int32_t position = 0;
    int32_t savedPosition = 0;
    // Random groups.
    int32_t nextPick = NoPlaylistElement;
    int32_t totalWeight = 0;
    int32_t passCounter = 0;
    int32_t savedNextPick = NoPlaylistElement;
    int32_t savedPassCounter = 0;
    std::vector<WeightedElement> candidates;
    std::deque<WeightedElement> history;
    bool released = false;
};

// Counts one use off a loop or pick count. A negative count means without end: it stays as it
// is, so it never reaches 0 and never wraps.
inline void CountDown(int32_t& count) {
    if (count > 0) --count;
}

class PlaylistGroup {
public:
    // A group built in a playlist whose groups take turns passes once per activation.
    PlaylistGroup(const PlaylistGroupRecord& record, int32_t playlistMode);
    virtual ~PlaylistGroup() = default;

    virtual std::unique_ptr<PlaylistGroup> Clone() const = 0;
    virtual void AddElement(int32_t element, int32_t weight) = 0;
    // The next element, or NoPlaylistElement.
    virtual int32_t Next() = 0;
    virtual int32_t Peek(bool force) const = 0;
    virtual void Reset(bool keepPicks) = 0;
    virtual void RestoreSaved() = 0;
    virtual PlaylistGroupState GetState() const = 0;
    // Taken only from a group of the same kind.
    virtual void SetState(const PlaylistGroupState& state) = 0;

    void AssignCounters(const PlaylistGroup& other);
    bool IsOk() const { return ok; }
    bool IsRandom() const { return kind != 0; }

protected:
    PlaylistGroup(const PlaylistGroup&) = default;
    bool Exhausted() const { return picksLeft == 0 || loopsLeft == 0; }
    void GetCounters(PlaylistGroupState& state) const;
    void SetCounters(const PlaylistGroupState& state);

    bool ok = true;
    int32_t kind = 0;
    int32_t loopCount = 1;
    int32_t picksPerActivation = 0;
    int32_t loopsLeft = 1;
    int32_t picksLeft = 0;
    int32_t savedLoopsLeft = 1;
    int32_t savedPicksLeft = 0;
};

std::unique_ptr<PlaylistGroup> CreatePlaylistGroup(const PlaylistGroupRecord& record,
                                                   int32_t playlistMode);
