#pragma once
// The engine's decoders and their playback cursors. A decoder holds what all playbacks of one
// data source share; each cursor reads through one stream cursor (not owned) and produces
// interleaved PCM.
#include <cstdint>

class StreamCursorInterface;

// Description of decoded PCM; channels 0 means the cursor could not open its data.
struct TrackParams {
    int32_t channels = 0;
    int32_t sampleRate = 0;
    int32_t bitsPerSample = 0;
    // Frames (samples per channel).
    int32_t sampleCount = 0;
};

enum SonraDecoderType : int32_t {
    RawDecoderType = 0,
    MSWavDecoderType = 1,
    StbVorbisDecoderType = 2,
    MPCDecoderType = 3,
    NativeDecoderType = 4,
};

class DecoderCursorInterface;

class DecoderInterface {
public:
    virtual ~DecoderInterface() = default;
    virtual void Init() {}
    virtual void Release() {}
    virtual DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) = 0;
    // Null is ignored.
    virtual void DestroyCursor(DecoderCursorInterface* cursor);
    virtual int32_t GetDecoderType() const = 0;
    // What a second decoder of the same type needs; null for most.
    virtual const void* GetDecoderParams() const { return nullptr; }
};

class DecoderCursorInterface {
public:
    DecoderCursorInterface(DecoderInterface* decoder, StreamCursorInterface* streamCursor)
        : decoder(decoder), streamCursor(streamCursor) {}
    virtual ~DecoderCursorInterface() = default;
    DecoderCursorInterface(const DecoderCursorInterface&) = delete;
    DecoderCursorInterface& operator=(const DecoderCursorInterface&) = delete;

    virtual void Init() {}
    virtual void Release() {}
    // Bytes of interleaved PCM written.
    virtual int32_t Decode(void* buffer, int32_t bytes) = 0;
    virtual int32_t DecodeNoCopy(void** buffer, int32_t bytes) { return Decode(*buffer, bytes); }
    // Whether frames remain; a looping cursor at its end rewinds first.
    virtual bool HasData() = 0;
    virtual void Reset() { Seek(0); }
    virtual int32_t GetRewindableBytes() { return 0; }
    virtual void Rewind(int32_t) {}
    // 0, or -1 for an unreachable frame.
    virtual int32_t Seek(int32_t frame) = 0;
    virtual void SetLoop(bool on) { loop = on; }
    StreamCursorInterface* GetStreamCursor() const { return streamCursor; }
    virtual bool SupportsNoCopy() const { return false; }
    const TrackParams& GetTrackParams() const { return params; }

protected:
    TrackParams params;
    DecoderInterface* decoder;
    StreamCursorInterface* streamCursor;
    bool loop = false;
};
