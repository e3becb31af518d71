// A chunked body fed in pieces whose size the first byte chooses.
#include "online/net/ChunkedBodyDecoder.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    constexpr size_t Limit = 1 << 16;
    // Gives 1 to 32 bytes: a first byte of 33 gives 2. Small pieces split the chunk framing across
    // calls.
    size_t piece = data[0] % 32 + 1;
    ChunkedBodyDecoder decoder(Limit);
    std::string body;
    for (size_t at = 1; at < size; at += piece) {
        size_t take = size - at < piece ? size - at : piece;
        if (decoder.Feed(reinterpret_cast<const char*>(data) + at, take, body) !=
            ChunkedBodyDecoder::Status::NeedMore)
            break;
    }
    // Holds whichever status ended the loop: the decoded body may never outgrow the decoder's
    // limit.
    if (body.size() > Limit) __builtin_trap();
    EndFuzzInput();
    return 0;
}
