#pragma once
// One of the music player's three sounding places: which segment it plays, where, how its
// passes repeat and how it fades. Gains are fixed point with 1.0 = 2^30.
#include <cstdint>

enum PlaybackLayerRole : int32_t {
    NoLayerRole = 0,
    MainLayerRole = 1,
    OutgoingLayerRole = 2,
    FlushLayerRole = 3,
};

enum PlaybackLayerState : int32_t {
    LayerDropped = 0,
    LayerFinished = 1,
    LayerIdle = 2,
    // At the end of a pass it loops or, in the main place, chains to the next entry.
    LayerPlaying = 3,
    // It finishes at its end frame.
    LayerLastPass = 4,
};

inline constexpr int32_t UnityLayerGain = 1 << 30;
inline constexpr int32_t NoDecodingSlot = -1;

struct PlaybackLayer {
    int32_t segment = -1;
    int32_t role = NoLayerRole;
    int32_t bytePosition = 0;
    int32_t framePosition = 0;
    int32_t startFrame = 0;
    int32_t endFrame = 0;
    int32_t loopCount = 1;
    int32_t loopsLeft = 1;
    // When the last loop is done the pass goes on to the segment's last frame.
    int32_t tail = 0;
    int32_t state = LayerIdle;
    int32_t delay = 0;
    int32_t fadeLength = 0;
    int32_t fadeFramesLeft = 0;
    int32_t gainStep = 0;
    int32_t gain = 0;
    int32_t slot = NoDecodingSlot;

    bool IsSounding() const { return state >= LayerPlaying; }
    void ClearFade() { delay = fadeLength = fadeFramesLeft = gainStep = gain = 0; }
};

inline PlaybackLayer IdleLayer(int32_t role) {
    PlaybackLayer layer;
    layer.role = role;
    return layer;
}
