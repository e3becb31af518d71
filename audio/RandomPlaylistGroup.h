#pragma once
// A playlist group that draws its elements by weight (lrand48), holding the most recent choices
// back in a history so that they cannot come again until they leave it.
#include "audio/PlaylistGroup.h"

class RandomPlaylistGroup : public PlaylistGroup {
public:
    RandomPlaylistGroup(const PlaylistGroupRecord& record, int32_t playlistMode);

    std::unique_ptr<PlaylistGroup> Clone() const override;
    void AddElement(int32_t element, int32_t weight) override;
    int32_t Next() override;
    int32_t Peek(bool force) const override;
    void Reset(bool keepPicks) override;
    void RestoreSaved() override;
    PlaylistGroupState GetState() const override;
    void SetState(const PlaylistGroupState& state) override;

private:
    RandomPlaylistGroup(const RandomPlaylistGroup& other);
    // The candidate index the running weight sum passes first; none without weight.
    int32_t PickWeighted() const;
    bool ValidPick(int32_t pick) const { return pick >= 0 && size_t(pick) < candidates.size(); }

    std::vector<WeightedElement> candidates;
    std::deque<WeightedElement> history; // oldest first
    int32_t elementCount = 0;
    int32_t historySize = 0;
    int32_t historySetting = 0;
    int32_t nextPick = NoPlaylistElement;
    int32_t totalWeight = 0;
    int32_t passCounter = 0;
    int32_t savedNextPick = NoPlaylistElement;
    int32_t savedPassCounter = 0;
    bool released = false;
};
