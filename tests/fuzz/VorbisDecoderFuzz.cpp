// An Ogg Vorbis file through stb_vorbis bound to the stream cursor.
#include "audio/DecoderStbVorbis.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/SoundDecoderFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    DecoderStbVorbis decoder;
    FuzzDecoder(decoder, data, size);
    EndFuzzInput();
    return 0;
}
