#pragma once
// Decoder type 1: RIFF/WAVE files in linear PCM, IMA ADPCM or MS ADPCM. The first cursor walks
// the chunks; later cursors reuse the parsed header.
#include "audio/DecoderInterface.h"
#include "audio/WavHeader.h"

#include <atomic>
#include <memory>

class WavSubDecoder;

class DecoderMSWav : public DecoderInterface {
public:
    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetDecoderType() const override { return MSWavDecoderType; }

    // Parses on the first call; false when there is no stream cursor.
    bool EnsureParsed(StreamCursorInterface* streamCursor);
    const WavHeader& GetHeader() const { return header; }

    // The chunk walk; false only without a stream cursor.
    static bool ParseChunks(WavHeader& header, StreamCursorInterface* streamCursor);

private:
    WavHeader header;
    bool parsePending = true;
};

class DecoderMSWavCursor : public DecoderCursorInterface {
public:
    DecoderMSWavCursor(DecoderMSWav* decoder, StreamCursorInterface* streamCursor);
    ~DecoderMSWavCursor() override;

    int32_t Decode(void* buffer, int32_t bytes) override;
    int32_t Seek(int32_t frame) override;
    bool HasData() override;
    void SetLoop(bool on) override;

private:
    std::unique_ptr<WavSubDecoder> subDecoder;
};

// The type-1 factory; it takes no argument.
DecoderInterface* CreateDecoderMSWav(const void* unused);
