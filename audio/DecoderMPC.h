#pragma once
// Decoder type 3: Musepack through libmpcdec's demuxer, one demuxer per cursor. Seeks only to
// the start.
#include "audio/DecoderInterface.h"

#include <mpc/mpcdec.h>

#include <vector>

class DecoderMPC : public DecoderInterface {
public:
    static constexpr int32_t NoOverride = -1;

    // A pointer to an int32 sample-rate override, or null.
    explicit DecoderMPC(const int32_t* sampleRateOverride);

    DecoderCursorInterface* CreateCursor(StreamCursorInterface* streamCursor) override;
    int32_t GetDecoderType() const override { return MPCDecoderType; }
    int32_t GetSampleRateOverride() const { return sampleRateOverride; }

private:
    int32_t sampleRateOverride;
};

// f * 32768 truncated toward zero, saturated to 16 bits.
int16_t MpcSampleTo16(float sample);

class DecoderMPCCursor : public DecoderCursorInterface {
public:
    DecoderMPCCursor(DecoderMPC* decoder, StreamCursorInterface* streamCursor);
    ~DecoderMPCCursor() override;

    // Spans the loop point within one call; frames left over stay for the next call.
    int32_t Decode(void* buffer, int32_t bytes) override;
    // Frame 0 only.
    int32_t Seek(int32_t frame) override;
    bool HasData() override;

private:
    // Converts up to wanted frames from the frame buffer; returns them.
    int32_t TakeFrames(int16_t* out, int32_t wanted);

    uint32_t position = 0;
    int32_t frameFrames = 0;
    int32_t frameReadIndex = 0;
    mpc_demux* demux = nullptr;
    mpc_reader reader{};
    std::vector<MPC_SAMPLE_FORMAT> frameBuffer;
};

DecoderInterface* CreateDecoderMPC(const void* sampleRateOverride);
