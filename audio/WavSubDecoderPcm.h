#pragma once
// Linear PCM (format 1) across every data chunk in file order.
#include "audio/WavSubDecoder.h"

class WavSubDecoderPcm : public WavSubDecoder {
public:
    WavSubDecoderPcm(StreamCursorInterface* streamCursor, const WavHeader& header);

    // Whole frames only: the request is cut to a multiple of blockAlign.
    int32_t Decode(void* buffer, int32_t bytes) override;
    int32_t Seek(int32_t frame) override;
    bool HasData() override;

private:
    int32_t frameBytes = 0;
    int32_t blockAlign = 0;
};
