#pragma once
// Everything the music player needs to go back to an earlier point of its output: its playing
// state and its playlists' counters.
#include "audio/PlaybackLayer.h"
#include "audio/PlaylistEntry.h"
#include "audio/PlaylistSet.h"

#include <array>

inline constexpr int32_t NativeDecodingSlots = 3;

struct NativePlayerState {
    int32_t previousState = -1;
    int32_t currentState = -1;
    int32_t targetState = -1;
    int32_t previousPlaylist = -1;
    int32_t currentPlaylist = -1;
    int32_t targetPlaylist = -1;
    bool restart = true;
    PlaylistEntry previousEntry;
    PlaylistEntry currentEntry;
    PlaylistEntry newEntry;
    int32_t lastRule = NoTransitionRule;
    int32_t pendingRule = NoTransitionRule;
    int32_t activeLayers = 0;
    PlaybackLayer flush = IdleLayer(FlushLayerRole);
    PlaybackLayer outgoing = IdleLayer(OutgoingLayerRole);
    PlaybackLayer main = IdleLayer(MainLayerRole);
    int32_t switchFrame = -1;
    int32_t leadIn = 0;
    bool playing = true;
    // The ADPCM read paths' decoding slots.
    std::array<bool, NativeDecodingSlots> slotInUse{};
};

struct NativeStateSnapshot {
    // A deep copy of the player's playlists, made once, whose positions follow the player's.
    PlaylistSet playlists;
    NativePlayerState state;
};
