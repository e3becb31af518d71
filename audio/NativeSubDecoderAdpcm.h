#pragma once
// What the IMA and MS-ADPCM read paths of the music player share: three decoding slots, each
// holding one decoded block, so overlapping layers keep their own block. A slot remembers which
// block it holds, so a layer that moved (a seek, a restored snapshot, a position taken over)
// decodes its block again by itself; a layer without a slot borrows a spare one.
#include "audio/NativeSubDecoder.h"

#include <array>
#include <vector>

class NativeSubDecoderAdpcm : public NativeSubDecoder {
public:
    void Reset() override;
    int32_t SamplesPerBlock() const { return samplesPerBlock; }

protected:
    NativeSubDecoderAdpcm(StreamCursorInterface* streamCursor, const NativeMusicFile& file,
                          PlaylistSet& playlists);
    // Called by the variant once it accepts the format; allocates the block buffers.
    void SetBlockLayout(int32_t framesPerBlock);
    // Logs that the block's payload does not split evenly into the channels.
    void WarnOddBlock(int32_t headerBytesPerChannel) const;
    // Decodes one block of raw bytes; returns the frames written (at most maxFrames).
    virtual int32_t DecodeBlock(const uint8_t* raw, size_t bytes, int16_t* out,
                                int32_t maxFrames) = 0;

    int32_t ReadFrames(PlaybackLayer& layer, int16_t* out, int32_t frames) override;
    int32_t FrameToByte(int32_t frame) const override;

private:
    struct DecodedBlock {
        int32_t segment = -1;
        int32_t block = -1;
        int32_t frames = 0;
        std::vector<int16_t> samples;
    };
    static constexpr size_t SpareSlot = NativeDecodingSlots;

    bool Load(DecodedBlock& slot, int32_t segment, int32_t block);

    int32_t samplesPerBlock = 0;
    std::array<DecodedBlock, NativeDecodingSlots + 1> slots;
    std::vector<uint8_t> rawBlock;
};
