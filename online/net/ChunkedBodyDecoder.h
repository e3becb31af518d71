#pragma once
// Decodes an HTTP chunked body as its bytes arrive, in pieces of any size. A size line may carry
// text after a blank or ';' (extensions); the zero-size chunk ends the body (trailers are not
// read). Anything else that does not follow the framing fails the body.
#include <cstddef>
#include <string>

class ChunkedBodyDecoder {
public:
    enum class Status { NeedMore, Done, Failed };

    // Longest size line taken; a longer one is not a size line.
    static constexpr size_t MaxSizeLine = 1024;

    explicit ChunkedBodyDecoder(size_t maxBodyBytes) : maxBodyBytes(maxBodyBytes) {}

    // Appends the data bytes found in the piece to the body. Bytes after the end are ignored.
    Status Feed(const char* data, size_t length, std::string& body);
    Status GetStatus() const { return status; }

private:
    enum class Phase { SizeLine, Data, DataEnd };

    bool TakeSizeLine();

    size_t maxBodyBytes;
    Status status = Status::NeedMore;
    Phase phase = Phase::SizeLine;
    std::string line;
    size_t remaining = 0;
    size_t bodyBytes = 0;
};
