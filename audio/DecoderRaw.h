#pragma once
// Decoder type 0: headerless PCM, described by the TrackParams it is made with.
#include "audio/DecoderInterface.h"

class DecoderRaw : public DecoderInterface {
public:
    // Null gives all-zero parameters, whose cursors a data source refuses.
    explicit DecoderRaw(const TrackParams* params);

    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetDecoderType() const override { return RawDecoderType; }
    // Points into the decoder; valid while it lives.
    const void* GetDecoderParams() const override { return &params; }
    const TrackParams& GetParams() const { return params; }

private:
    TrackParams params;
};

class DecoderRawCursor : public DecoderCursorInterface {
public:
    DecoderRawCursor(DecoderRaw* decoder, StreamCursorInterface* streamCursor);

    // Exactly the bytes asked for, across the loop point when looping.
    int32_t Decode(void* buffer, int32_t bytes) override;
    // One zero-copy read at most, which never spans the loop point.
    int32_t DecodeNoCopy(void** buffer, int32_t bytes) override;
    bool HasData() override;
    // Frames up to and including sampleCount.
    int32_t Seek(int32_t frame) override;
    bool SupportsNoCopy() const override;

private:
    void RewindAtEnd();
};

// The type-0 factory; its argument points to TrackParams.
DecoderInterface* CreateDecoderRaw(const void* params);
