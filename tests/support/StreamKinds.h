#pragma once
// Every stream kind over the same bytes, for tests of the stream contract and of the readers
// that run on it. Each kind says where its behaviour may differ within the contract.
#include "engine/core/Stream.h"
#include "tests/support/TempDir.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

enum class StreamKind { Memory, Mapped, File, Linked };

struct StreamKindInfo {
    StreamKind kind;
    const char* name;
    // What a 4-byte typed read gives with 3 bytes left: memory-backed streams read nothing,
    // the stdio stream the short count.
    int32_t shortTypedRead;
    // Seek and Skip stop at the ends of the data (stdio seeks past them).
    bool clampsSeek;
};

const std::vector<StreamKindInfo>& AllStreamKinds();

// An open stream of one kind over bytes; it keeps what the stream needs alive (the file, the
// borrowed bytes) and closes the stream when it goes.
class KindStream {
public:
    KindStream(StreamKind kind, const std::string& bytes);
    ~KindStream();
    KindStream(const KindStream&) = delete;
    KindStream& operator=(const KindStream&) = delete;

    Stream& operator*() const { return *stream; }
    Stream* operator->() const { return stream.get(); }

private:
    TempDir dir;
    std::string borrowed;
    std::unique_ptr<Stream> stream;
};
