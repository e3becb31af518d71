// A Musepack file through libmpcdec's demuxer on the stream cursor.
#include "audio/DecoderMPC.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/SoundDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecoderMPC decoder(nullptr);
    FuzzDecoder(decoder, data, size);
    EndFuzzInput();
    return 0;
}
