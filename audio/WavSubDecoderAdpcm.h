#pragma once
// What the IMA and MS-ADPCM sub-decoders share: block buffering, positions and seeking. Only
// the first data chunk is played; totalFrames is the fact chunk's count.
#include "audio/WavSubDecoder.h"

#include <cstddef>
#include <vector>

class WavSubDecoderAdpcm : public WavSubDecoder {
public:
    WavSubDecoderAdpcm(StreamCursorInterface* streamCursor, const WavHeader& header);

    int32_t Decode(void* buffer, int32_t bytes) override;
    // Frames below totalFrames only.
    int32_t Seek(int32_t frame) override;
    bool HasData() override;
    int32_t FramesPerBlock() const { return framesPerBlock; }

protected:
    // Called by the derived constructor once its format is known; Fail()s on bad layouts.
    void Start(int32_t framesPerBlock);
    // Decodes rawBlock's first bytes into blockBuffer; returns the frames.
    virtual int32_t DecodeBlock(size_t bytes) = 0;
    // Logs the block-size warning when the block's payload does not split into the channels.
    void WarnOddBlock(int32_t headerBytesPerChannel) const;

    int32_t blockAlign;
    std::vector<int16_t> blockBuffer;
    std::vector<uint8_t> rawBlock;

private:
    void ReadBlock();
    bool AtEnd() const;

    int32_t framesPerBlock = 0;
    int32_t blockBytesConsumed = 0;
    int32_t dataStart = 0;
    int32_t blockFrames = 0;
    int32_t blockReadIndex = 0;
    int32_t framePosition = 0;
};
