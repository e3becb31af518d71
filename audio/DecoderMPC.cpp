/*
 * Plays a Musepack stream as 16-bit interleaved PCM, pulling one frame at a time through
 * libmpcdec. The library reaches the engine's stream cursor through callbacks gathered in an
 * mpc_reader, whose data pointer is that cursor. Decoded samples land in frameBuffer, and Decode
 * converts as many as the caller wants, leaving the rest for the next call. The position counter
 * is measured against the length from the stream header and decides when playback ends or loops.
 * Looping and seeking rebuild the demuxer, so demux can become null during playback.
 */
#include "audio/DecoderMPC.h"

#include "audio/MusepackPacketCheck.h"
#include "audio/SonraLog.h"
#include "audio/StreamInterface.h"

#include <algorithm>

namespace {
constexpr int32_t OutputBits = 16;
constexpr int32_t SampleBytes = 2;
constexpr float FullScale = 32768.0f;

StreamCursorInterface* CursorOf(mpc_reader* reader) {
    return static_cast<StreamCursorInterface*>(reader->data);
}

mpc_int32_t ReadBytes(mpc_reader* reader, void* buffer, mpc_int32_t bytes) {
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor ? cursor->Read(buffer, bytes) : 0;
}

mpc_bool_t SeekTo(mpc_reader* reader, mpc_int32_t offset) {
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor && cursor->Seek(offset, SeekStart) == 0;
}

mpc_int32_t TellAt(mpc_reader* reader) {
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor ? cursor->Tell() : 0;
}

mpc_int32_t SizeOf(mpc_reader* reader) {
    StreamCursorInterface* cursor = CursorOf(reader);
    return cursor && cursor->GetStream() ? cursor->GetStream()->GetSize() : 0;
}

mpc_bool_t CanSeek(mpc_reader*) {
    return MPC_TRUE;
}
} // namespace

// The override is copied here, so the caller's integer need not outlive this call; null becomes
// -1, which the cursors treat as no override.
DecoderMPC::DecoderMPC(const int32_t* sampleRateOverride)
    : sampleRateOverride(sampleRateOverride ? *sampleRateOverride : NoOverride) {}

DecoderCursorInterface* DecoderMPC::CreateCursor(StreamCursorInterface* streamCursor) {
    return new DecoderMPCCursor(this, streamCursor);
}

int16_t MpcSampleTo16(float sample) {
    // Truncating after the clamp gives what truncating before it gives, and a loop of these
    // selects and one conversion vectorises; a NaN takes the low end.
    const float scaled = sample * FullScale;
    // 0.5 becomes 16384, while 1.0 scales to 32768 and is held at 32767. Clamping comes before the
    // integer conversion because converting an out-of-range float is undefined in C++.
    const float low = scaled > float(INT16_MIN) ? scaled : float(INT16_MIN);
    const float clamped = low < float(INT16_MAX) ? low : float(INT16_MAX);
    return int16_t(int32_t(clamped));
}

// Each early return leaves channels at 0, which makes Decode return 0; demux may still be set
// then, and the destructor frees it.
DecoderMPCCursor::DecoderMPCCursor(DecoderMPC* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    reader = {&ReadBytes, &SeekTo, &TellAt, &SizeOf, &CanSeek, streamCursor};
    frameBuffer.assign(MPC_DECODER_BUFFER_LENGTH, 0);
    if (!streamCursor) return;
    if (!MusepackPacketsFit(streamCursor)) {
        __android_log_print(ANDROID_LOG_INFO, SonraLogTag,
                            "Could not open musepack stream: damaged packets\n");
        return;
    }
    demux = mpc_demux_init(&reader);
    if (!demux) return;
    mpc_streaminfo info{};
    mpc_demux_get_info(demux, &info);
    if (info.channels == 0 || info.channels > 2) return;
    // Only an override above 0 replaces the stream's rate. It changes the reported rate alone; the
    // samples are not resampled.
    const int32_t rate = decoder->GetSampleRateOverride() > 0 ? decoder->GetSampleRateOverride()
                                                              : int32_t(info.sample_freq);
    const int64_t samples = std::max<int64_t>(mpc_streaminfo_get_length_samples(&info), 0);
    // The length keeps its low 32 bits and is read back as uint32_t: 3000000000 is stored as
    // -1294967296 yet still compares correctly with position.
    params = {int32_t(info.channels), rate, OutputBits, int32_t(uint32_t(samples))};
}

DecoderMPCCursor::~DecoderMPCCursor() {
    if (demux) mpc_demux_exit(demux);
}

int32_t DecoderMPCCursor::TakeFrames(int16_t* out, int32_t wanted) {
    const int32_t n = std::min(wanted, frameFrames - frameReadIndex);
    const size_t first = size_t(frameReadIndex) * size_t(params.channels);
    const size_t count = size_t(n) * size_t(params.channels);
    for (size_t i = 0; i < count; ++i) out[i] = MpcSampleTo16(frameBuffer[first + i]);
    frameReadIndex += n;
    position += uint32_t(n);
    return n;
}

int32_t DecoderMPCCursor::Decode(void* buffer, int32_t bytes) {
    if (!demux || !buffer || params.channels <= 0) return 0;
    const int32_t frames = bytes / (params.channels * SampleBytes);
    if (frames <= 0) return 0;
    auto* out = static_cast<int16_t*>(buffer);
    int32_t remaining = frames;
    auto delivered = [&] { return out + size_t(frames - remaining) * size_t(params.channels); };
    // Frames left from the previous call go out first, since the next decode overwrites
    // frameBuffer. With 1152 frames decoded and 1024 wanted, 128 wait here.
    if (frameReadIndex < frameFrames) remaining -= TakeFrames(delivered(), remaining);
    const int32_t maxFrames = int32_t(frameBuffer.size()) / params.channels;
    bool progressed = true;
    while (remaining > 0) {
        mpc_frame_info frame{};
        frame.buffer = frameBuffer.data();
        if (mpc_demux_decode(demux, &frame) != MPC_STATUS_OK || frame.bits == -1) break;
        frameFrames = int32_t(std::min<mpc_uint32_t>(frame.samples, uint32_t(maxFrames)));
        frameReadIndex = 0;
        // A damaged file: no samples before the end ends the call.
        if (frameFrames == 0) break;
        // Never past the stream's length.
        frameFrames = int32_t(std::min<uint64_t>(
            uint64_t(frameFrames), uint64_t(uint32_t(params.sampleCount)) - position));
        const int32_t taken = TakeFrames(delivered(), remaining);
        remaining -= taken;
        if (taken > 0) progressed = true;
        if (position >= uint32_t(params.sampleCount)) {
            // Within a call, a second rewind needs frames to have come out since the first, so a
            // stream whose length is 0 ends the call instead of looping forever.
            if (!loop || !progressed || Seek(0) != 0) break;
            progressed = false;
        }
    }
    return (frames - remaining) * params.channels * SampleBytes;
}

// Back to the start by opening the stream again: libmpcdec's own seek follows the seek table
// the file supplies, which a damaged file can point anywhere.
int32_t DecoderMPCCursor::Seek(int32_t frame) {
    if (frame != 0 || !demux) return -1;
    mpc_demux_exit(demux);
    // Cleared before the steps that can fail, so that a failed reopen leaves no dangling pointer
    // for Decode or the destructor.
    demux = nullptr;
    if (streamCursor->Seek(0, SeekStart) != 0) return -1;
    demux = mpc_demux_init(&reader);
    if (!demux) return -1;
    position = 0;
    frameFrames = 0;
    frameReadIndex = 0;
    return 0;
}

bool DecoderMPCCursor::HasData() {
    if (!streamCursor) return false;
    // If the rewind fails, position stays at the end and the answer is false.
    if (position >= uint32_t(params.sampleCount) && loop) Seek(0);
    return position < uint32_t(params.sampleCount);
}

DecoderInterface* CreateDecoderMPC(const void* sampleRateOverride) {
    return new DecoderMPC(static_cast<const int32_t*>(sampleRateOverride));
}
