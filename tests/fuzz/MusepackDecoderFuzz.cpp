// A Musepack file through the engine's packet check and libmpcdec's demuxer on the stream
// cursor: open, stream information and seeking. Frames are not decoded here: libmpcdec's frame
// decoder trusts the bits of an audio packet, and damaged ones make it read past its own
// buffer, so hostile audio payloads are outside what the engine can guard.
#include "audio/DecoderMPC.h"
#include "audio/StreamMemoryBuffer.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecoderMPC decoder(nullptr);
    StreamMemoryBufferParams params{data, int32_t(size), false, false};
    StreamMemoryBuffer stream(&params);
    if (StreamCursorInterface* streamCursor = stream.CreateCursor()) {
        DecoderCursorInterface* cursor = decoder.CreateCursor(streamCursor);
        if (cursor->GetTrackParams().channels > 0) {
            cursor->HasData();
            cursor->Seek(0);
        }
        decoder.DestroyCursor(cursor);
        stream.DestroyCursor(streamCursor);
    }
    EndFuzzInput();
    return 0;
}
