/*
 * Runs one cursor through two passes, plain and then looping, so the second pass starts from the
 * state the first one's seeks and reset left.
 */
#pragma once
// Drives one decoder over an input held in a memory stream: open, decode to the end, seek,
// and decode again looping, all bounded.
#include "audio/DecoderInterface.h"
#include "audio/StreamMemoryBuffer.h"

#include <cstddef>
#include <cstdint>
#include <vector>

inline void FuzzDecoder(DecoderInterface& decoder, const uint8_t* data, size_t size) {
    constexpr int MaxCalls = 64;
    constexpr int32_t CallBytes = 4096;
    StreamMemoryBufferParams params{data, int32_t(size), false, false};
    StreamMemoryBuffer stream(&params);
    StreamCursorInterface* streamCursor = stream.CreateCursor();
    if (!streamCursor) return;
    DecoderCursorInterface* cursor = decoder.CreateCursor(streamCursor);
    std::vector<uint8_t> out(CallBytes);
    if (cursor->GetTrackParams().channels > 0) {
        for (bool loop : {false, true}) {
            cursor->SetLoop(loop);
            // The call cap ends a looping pass, which may never run out of data. Requests shrink
            // from 4096 to 4033 bytes, so uneven sizes are tried too.
            for (int call = 0; call < MaxCalls && cursor->HasData(); ++call)
                cursor->Decode(out.data(), CallBytes - call);
            const int32_t frames = cursor->GetTrackParams().sampleCount;
            cursor->Seek(frames / 2);
            // A sampleCount of 0 makes this seek ask for frame -1.
            cursor->Seek(frames - 1);
            cursor->Decode(out.data(), CallBytes);
            cursor->Reset();
        }
    }
    decoder.DestroyCursor(cursor);
    stream.DestroyCursor(streamCursor);
}
