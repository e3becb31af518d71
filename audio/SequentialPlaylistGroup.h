/*
 * Keeps a plain list and a cursor into it, with one saved cursor so that a single step can be
 * taken back.
 */
#pragma once
// A playlist group that yields its elements in the order they were added.
#include "audio/PlaylistGroup.h"

class SequentialPlaylistGroup : public PlaylistGroup {
public:
    using PlaylistGroup::PlaylistGroup;

    std::unique_ptr<PlaylistGroup> Clone() const override;
    void AddElement(int32_t element, int32_t weight) override;
    int32_t Next() override;
    int32_t Peek(bool force) const override;
    void Reset(bool keepPicks) override;
    void RestoreSaved() override;
    PlaylistGroupState GetState() const override;
    void SetState(const PlaylistGroupState& state) override;

private:
    int32_t ElementAt(int32_t index) const;

    std::vector<int32_t> elements;
    int32_t position = 0;
    // Set by Next and Reset just before they move position.
    int32_t savedPosition = 0;
};
