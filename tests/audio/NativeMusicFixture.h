#pragma once
// A native music file built from a description and loaded as a cursor does, with its player,
// and each segment decoded on its own as the reference the player's output is held against.
#include "audio/AdpcmBlocks.h"
#include "audio/NativeMusicParser.h"
#include "audio/NativeSubDecoders.h"
#include "audio/StreamMemoryBuffer.h"
#include "tools/lib/SnxWriter.h"

#include <cstring>
#include <memory>
#include <vector>

struct LoadedMusic {
    std::vector<uint8_t> bytes;
    std::unique_ptr<StreamMemoryBuffer> stream;
    StreamCursorInterface* cursor = nullptr;
    NativeMusicFile file;
    PlaylistSet playlists;
    std::unique_ptr<NativeSubDecoder> player;
    bool parsed = false;

    explicit LoadedMusic(std::vector<uint8_t> data) : bytes(std::move(data)) {
        StreamMemoryBufferParams params{bytes.data(), int32_t(bytes.size()), false, false};
        stream = std::make_unique<StreamMemoryBuffer>(&params);
        cursor = stream->CreateCursor();
        parsed = cursor && ParseNativeMusicFile(*cursor, file);
        if (!parsed) return;
        playlists = file.playlists;
        player = MakeNativeSubDecoder(cursor, file, playlists);
    }
    ~LoadedMusic() {
        player.reset();
        if (cursor) stream->DestroyCursor(cursor);
    }
    LoadedMusic(const LoadedMusic&) = delete;
    LoadedMusic& operator=(const LoadedMusic&) = delete;

    int32_t Channels() const { return file.header.format.channels; }

    // Decodes frames frames (fewer when the music ends).
    std::vector<int16_t> Decode(int32_t frames) {
        std::vector<int16_t> out(size_t(frames) * size_t(Channels()));
        const int32_t bytes = player->Decode(out.data(), int32_t(out.size() * sizeof(int16_t)));
        out.resize(size_t(bytes) / sizeof(int16_t));
        return out;
    }

    // The segment's frames as its own coding gives them, block by block.
    std::vector<int16_t> Reference(int32_t segment) const {
        const NativeAudioFormat& format = file.header.format;
        const SegmentInfo& info = file.segments[size_t(segment)];
        const uint8_t* data = bytes.data() + file.header.sampleDataOffset + info.dataOffset;
        const int channels = format.channels;
        std::vector<int16_t> out;
        if (format.formatTag == NativePcmFormat) {
            out.resize(info.dataSize / sizeof(int16_t));
            std::memcpy(out.data(), data, out.size() * sizeof(int16_t));
        } else {
            const size_t block = size_t(format.blockSize);
            std::vector<int16_t> frames(65536 * size_t(channels));
            ImaChannelState states[ImaMaxChannels];
            for (size_t at = 0; at < info.dataSize; at += block) {
                const size_t bytes = std::min(block, info.dataSize - at);
                const int32_t count =
                    format.formatTag == NativeImaAdpcmFormat
                        ? DecodeImaBlock(data + at, bytes, channels, states, frames.data(), 65536)
                        : DecodeMsAdpcmBlock(data + at, bytes, channels,
                                             file.adpcmExtension.pairs.data(),
                                             int(file.adpcmExtension.pairs.size()), frames.data(),
                                             file.adpcmExtension.samplesPerBlock);
                out.insert(out.end(), frames.begin(), frames.begin() + count * channels);
            }
        }
        out.resize(std::min(out.size(), size_t(info.length) * size_t(channels)));
        return out;
    }
};

// Frames [from, to) of an interleaved buffer.
inline std::vector<int16_t> FrameRange(const std::vector<int16_t>& samples, int32_t from,
                                       int32_t to, int32_t channels) {
    return std::vector<int16_t>(samples.begin() + from * channels, samples.begin() + to * channels);
}

inline SnxWriter::Format MusicFormat(int16_t tag, int16_t channels = 1) {
    const int16_t block = tag == NativePcmFormat ? int16_t(2 * channels) : int16_t(256 * channels);
    return {tag, channels, 8000, block, 16};
}

// State 0 ("exploration") plays tone A (entry cue 100, exit 1500, last frame 2999), state 1
// ("action") tone B (entry cue 300, exit 2000); each state's playlist holds one entry of its
// tone. A source state's transitions are listed in the order of their target states.
inline SnxDescription TwoToneMusic(int16_t tag, int16_t channels = 1) {
    constexpr int32_t ManyPicks = 1000;
    SnxDescription music;
    music.format = MusicFormat(tag, channels);
    music.tones = {{440, 3000, {100, 1500}}, {660, 3000, {300, 2000}}};
    music.playlists = {{0, 1}, {0, 1}};
    music.groups = {{0, 0, 0, 1, ManyPicks}, {1, 0, 0, 1, ManyPicks}};
    music.entries = {{0, 0, 0, 0, 0, 0, 1, 0}, {1, 0, 0, 1, 0, 0, 1, 0}};
    music.states = {{0, "exploration"}, {1, "action"}};
    return music;
}
