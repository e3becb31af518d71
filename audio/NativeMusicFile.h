#pragma once
// The tables loading builds from a native interactive-music file (.snx); a decoder owns them and
// its cursors read them.
#include "audio/AdpcmBlocks.h"
#include "audio/NativeMusicRecords.h"
#include "audio/PlaylistSet.h"

#include <map>
#include <string>
#include <vector>

inline constexpr uint32_t NativeHeaderBytes = 16;

struct NativeFileHeader {
    char magic[4] = {};
    uint32_t headerLength = 0;
    uint8_t header[NativeHeaderBytes] = {};
    uint32_t sampleDataOffset = 0;
    char formatChunkTag[4] = {};
    uint32_t formatChunkLength = 0;
    NativeAudioFormat format;
};

struct NativeAdpcmExtension {
    uint16_t payloadLength = 0; // the low 16 bits of the chunk's
    uint16_t samplesPerBlock = 0;
    int16_t pairCount = 0;
    std::vector<MsAdpcmCoefficients> pairs;
};

struct NativeMusicFile {
    NativeFileHeader header;
    std::vector<SegmentInfo> segments;
    // Per segment: start cue 0, entry cue, exit cue, further cues, last frame.
    std::vector<std::vector<int32_t>> cues;
    std::vector<int32_t> statePlaylists;
    std::map<std::string, int32_t> stateNames;
    // Per source state, indexed by target state.
    std::vector<std::vector<MusicStateTransition>> transitions;
    std::vector<TransitionRule> rules;
    PlaylistSet playlists;
    bool hasAdpcmExtension = false;
    NativeAdpcmExtension adpcmExtension;
};
