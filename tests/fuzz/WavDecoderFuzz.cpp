// A WAVE file: the chunk walk, each sub-decoder's set-up, decoding, seeking and looping.
#include "audio/DecoderMSWav.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/SoundDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecoderMSWav decoder;
    FuzzDecoder(decoder, data, size);
    // A second cursor reuses the parsed header.
    FuzzDecoder(decoder, data, size);
    EndFuzzInput();
    return 0;
}
