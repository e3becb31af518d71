/*
 * Copies headerless PCM from the stream to the caller unchanged, so the TrackParams given to the
 * decoder are the sole description of the data. Decode fills the buffer with repeated reads and
 * wraps at the end when looping, whereas DecodeNoCopy does a single read where the stream supports
 * it.
 */
#include "audio/DecoderRaw.h"

#include "audio/StreamInterface.h"

namespace {
constexpr int32_t BitsPerByte = 8;
}

DecoderRaw::DecoderRaw(const TrackParams* params) {
    if (params) this->params = *params;
}

DecoderCursorInterface* DecoderRaw::CreateCursor(StreamCursorInterface* streamCursor) {
    return new DecoderRawCursor(this, streamCursor);
}

DecoderRawCursor::DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor)
    : DecoderCursorInterface(decoder, streamCursor) {
    params = decoder->GetParams();
}

void DecoderRawCursor::RewindAtEnd() {
    if (loop && streamCursor->EndOfStream()) streamCursor->Seek(0, SeekStart);
}

int32_t DecoderRawCursor::Decode(void* buffer, int32_t bytes) {
    if (!streamCursor || !buffer) return 0;
    auto* out = static_cast<uint8_t*>(buffer);
    int32_t delivered = 0;
    while (delivered < bytes) {
        const int32_t read = streamCursor->Read(out + delivered, bytes - delivered);
        // An empty or failed read ends the loop, which keeps an empty looping stream from
        // spinning.
        if (read < 1) break;
        delivered += read;
        if (loop && streamCursor->EndOfStream() && streamCursor->Seek(0, SeekStart) != 0) break;
    }
    return delivered;
}

int32_t DecoderRawCursor::DecodeNoCopy(void** buffer, int32_t bytes) {
    if (!streamCursor) return 0;
    if (!streamCursor->SupportsNoCopy()) return Decode(*buffer, bytes);
    const int32_t read = streamCursor->ReadNoCopy(buffer, bytes);
    // Rewinding now lets the next call begin at the first byte.
    RewindAtEnd();
    return read;
}

bool DecoderRawCursor::HasData() {
    if (!streamCursor) return false;
    if (loop && streamCursor->EndOfStream()) Seek(0);
    return !streamCursor->EndOfStream();
}

int32_t DecoderRawCursor::Seek(int32_t frame) {
    // The unsigned comparison also refuses negative frames: -1 becomes 4294967295.
    if (uint32_t(frame) > uint32_t(params.sampleCount)) return -1;
    if (streamCursor) {
        // Frame 1000 of 16-bit stereo lies at 1000 x 2 x 2 = 4000 bytes.
        const int64_t offset =
            int64_t(frame) * params.channels * (params.bitsPerSample / BitsPerByte);
        streamCursor->Seek(int32_t(offset), SeekStart);
    }
    return 0;
}

bool DecoderRawCursor::SupportsNoCopy() const {
    return streamCursor && streamCursor->SupportsNoCopy();
}

DecoderInterface* CreateDecoderRaw(const void* params) {
    return new DecoderRaw(static_cast<const TrackParams*>(params));
}
