#pragma once
// Decoder type 2: Ogg Vorbis through stb_vorbis, one library decoder per cursor. Seeks only to
// the start.
#include "audio/DecoderInterface.h"
#include "audio/StbVorbisMemory.h"

struct stb_vorbis;

class DecoderStbVorbis : public DecoderInterface {
public:
    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetDecoderType() const override { return StbVorbisDecoderType; }
};

class DecoderStbVorbisCursor : public DecoderCursorInterface {
public:
    DecoderStbVorbisCursor(DecoderStbVorbis* decoder, StreamCursorInterface* streamCursor);
    ~DecoderStbVorbisCursor() override;

    // Returns less than asked at the end and at the loop point.
    int32_t Decode(void* buffer, int32_t bytes) override;
    // Frame 0 only.
    int32_t Seek(int32_t frame) override;
    bool HasData() override;

private:
    // Declared first, destroyed last: whatever the library leaves is freed after it closes.
    StbVorbisAllocations allocations;
    stb_vorbis* vorbis = nullptr;
    int32_t position = 0;
};

DecoderInterface* CreateDecoderStbVorbis(const void* unused);
