#pragma once
// A WAVE cursor's format-specific half: reads the data chunks of the parsed header through the
// cursor's stream cursor.
#include "audio/WavHeader.h"

#include <cstdint>

class StreamCursorInterface;

class WavSubDecoder {
public:
    WavSubDecoder(StreamCursorInterface* streamCursor, const WavHeader& header);
    virtual ~WavSubDecoder() = default;
    WavSubDecoder(const WavSubDecoder&) = delete;
    WavSubDecoder& operator=(const WavSubDecoder&) = delete;

    virtual int32_t Decode(void* buffer, int32_t bytes) = 0;
    virtual int32_t Seek(int32_t frame) = 0;
    virtual bool HasData() = 0;

    void SetLoop(bool on) { loop = on; }
    int32_t Channels() const { return channels; }
    int32_t SampleRate() const { return sampleRate; }
    int32_t BitsPerSample() const { return bitsPerSample; }
    int32_t TotalFrames() const { return totalFrames; }

protected:
    static constexpr int32_t NoChunk = -1;

    // Positions the stream cursor at the data of the next data chunk; none left leaves the
    // chunk size 0.
    void NextDataChunk();
    void RestartChunks() { currentChunk = NoChunk; }
    // Clears the parameters, which makes the cursor's TrackParams zero.
    void Fail();

    StreamCursorInterface* streamCursor;
    const WavHeader& header;
    int32_t currentChunk = NoChunk;
    int32_t channels;
    int32_t sampleRate;
    int32_t bitsPerSample;
    int32_t totalFrames = 0;
    int32_t chunkSize = 0;
    int32_t chunkBytesRead = 0;
    int32_t position = 0;
    bool loop = false;
};
