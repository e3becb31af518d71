/*
 * Turns an Ogg Vorbis stream into interleaved 16-bit PCM. The cursor's constructor vets the
 * comment headers, opens the library on the stream and fills params; Decode, Seek and HasData then
 * work from a frame position held against params.sampleCount. With looping on, reaching the end
 * sends the position back to 0. Each library call runs inside a scope tied to this cursor's own
 * allocations.
 */
#include "audio/DecoderStbVorbis.h"

#include "audio/SonraLog.h"
#include "audio/VorbisCommentCheck.h"

#include <cstdio>
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <limits>

namespace {
constexpr int SeekLine = 228;
constexpr int32_t OutputBits = 16;
constexpr int32_t SampleBytes = 2;
} // namespace

DecoderCursorInterface* DecoderStbVorbis::CreateCursor(StreamCursorInterface* streamCursor) {
    return new DecoderStbVorbisCursor(this, streamCursor);
}

DecoderStbVorbisCursor::DecoderStbVorbisCursor(DecoderStbVorbis* decoder,
                                               StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    StbVorbisAllocationScope scope(allocations);
    int error = 0;
    // The check comes before the open, so a stream that fails it does not reach the library and is
    // logged with the library's invalid setup code.
    if (streamCursor && !VorbisCommentsFit(streamCursor))
        error = VORBIS_invalid_setup;
    else if (streamCursor)
        vorbis = stb_vorbis_open_file(reinterpret_cast<FILE*>(streamCursor), 0, &error, nullptr);
    if (!vorbis) {
        __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                            "Could not open vorbis stream, error %d\n", error);
        // With vorbis null, Decode returns 0 and Seek returns -1.
        return;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const unsigned int samples = stb_vorbis_stream_length_in_samples(vorbis);
    if (info.channels <= 0) return;
    // The library counts samples per channel as unsigned; a larger count is held at the int32_t
    // maximum.
    params = {info.channels, int32_t(info.sample_rate), OutputBits,
              int32_t(std::min<unsigned int>(samples, std::numeric_limits<int32_t>::max()))};
}

DecoderStbVorbisCursor::~DecoderStbVorbisCursor() {
    StbVorbisAllocationScope scope(allocations);
    // The stream was opened with the close flag 0, so closing the library leaves the stream cursor
    // open.
    if (vorbis) stb_vorbis_close(vorbis);
}

int32_t DecoderStbVorbisCursor::Decode(void* buffer, int32_t bytes) {
    if (!vorbis || !buffer || params.channels <= 0) return 0;
    // The library wants a count of shorts and returns frames. Rounding down keeps frames whole:
    // 1023 bytes of stereo give 255 frames, so 510 shorts.
    const int32_t shorts = bytes / (params.channels * SampleBytes) * params.channels;
    if (shorts <= 0) return 0;
    StbVorbisAllocationScope scope(allocations);
    const int frames = stb_vorbis_get_samples_short_interleaved(
        vorbis, params.channels, static_cast<short*>(buffer), shorts);
    position += frames;
    // Zero frames also counts as the end, in case the data runs out before the declared length.
    // The rewind serves the next call; this one returns what it has.
    if ((frames == 0 || position == params.sampleCount) && loop) Seek(0);
    return frames * params.channels * SampleBytes;
}

int32_t DecoderStbVorbisCursor::Seek(int32_t frame) {
    if (frame != 0) {
        SonraAssertFailed("Seek", SeekLine, "Vorbis decoder can only seek to 0\n");
        return -1;
    }
    if (!vorbis) return -1;
    StbVorbisAllocationScope scope(allocations);
    stb_vorbis_seek_start(vorbis);
    position = 0;
    return 0;
}

bool DecoderStbVorbisCursor::HasData() {
    if (!streamCursor) return false;
    if (position >= params.sampleCount && loop) Seek(0);
    return position < params.sampleCount;
}

DecoderInterface* CreateDecoderStbVorbis(const void*) {
    return new DecoderStbVorbis();
}
