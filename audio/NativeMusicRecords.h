#pragma once
// The records of the native interactive-music format (.snx) as loading keeps them. Fields a
// short record leaves out keep the defaults given here.
#include <cstdint>

struct NativeAudioFormat {
    int16_t formatTag = 0; // 1 PCM, 2 MS-ADPCM, 17 IMA-ADPCM
    int16_t channels = 0;
    uint32_t sampleRate = 0;
    int16_t blockSize = 0;
    int16_t bitsPerSample = 0;
};

inline constexpr int16_t NativePcmFormat = 1;
inline constexpr int16_t NativeMsAdpcmFormat = 2;
inline constexpr int16_t NativeImaAdpcmFormat = 17;

struct SegmentInfo {
    uint32_t dataOffset = 0; // relative to the sample data
    uint32_t dataSize = 0;
    int32_t length = 0; // frames
};

struct PlaylistRecord {
    int32_t mode = 0; // 0: groups one after the other; else they take turns
    int32_t loopCount = 1;
};

struct PlaylistGroupRecord {
    int32_t playlist = 0;
    int32_t kind = 0;        // 0 sequential, else random
    int32_t historySize = 0; // -1: every element
    int32_t loopCount = 1;
    int32_t picksPerActivation = 0;
};

struct PlaylistEntryRecord {
    int32_t playlist = 0;
    int32_t entry = 0;
    int32_t group = 0;
    int32_t segment = -1;
    int32_t preRoll = 0;
    int32_t tail = 0;
    int32_t loopCount = 1;
    int32_t weight = 0;
};

struct TransitionRule {
    int32_t matchPosition = 0;
    int32_t syncKind = 0;
    int32_t preRoll = 0;
    int32_t tail = 0;
    float fadeInLength = 0;
    float fadeInEnd = 0;
    float fadeOutLength = 0;
    float fadeOutStart = 0;
};

inline constexpr int32_t NoTransitionRule = -1;

// One source state's way to one target state.
struct MusicStateTransition {
    int32_t rule = NoTransitionRule;
    int32_t restart = 0;
};
