#pragma once
// The read-only stream of resource files. Nothing is mapped at open: the first read, typed read
// or map maps the whole file and releases the descriptor, so that many resource streams can be
// open without holding descriptors; every later read is a memory copy. The mapping lives until
// the last close. Owners close the stream down to an open count of 0 before destroying it.
#include "engine/core/MemorySpanStream.h"

class MappedFileStream : public MemorySpanStream<Stream, MappedFileStream> {
public:
    // The path is normalised: its file name is lower-cased.
    explicit MappedFileStream(const PooledString& path);
    ~MappedFileStream() override;

    // The first open opens the file and reads its size; a missing file leaves the stream
    // without data (every read gives 0, Map gives null, the size is 0).
    void Open() override;
    void Close() override;
    // Map gives the mapped bytes at the position, valid until the last close.
    const PooledString& GetName() override { return name; }

    void SetName(const PooledString& newName) { name = newName; }
    const PooledString& GetPath() const { return path; }
    // The first open found the file.
    bool IsOpened() const { return opened; }
    int32_t GetOpenCount() const { return openCount; }

    // The first use maps the file.
    const uint8_t* SpanBytes() { return base ? base : MapFile(); }
    uint32_t SpanSize() const { return size; }

private:
    const uint8_t* MapFile();
    void CloseDescriptor();

    PooledString path;
    const uint8_t* base = nullptr;
    uint32_t size = 0;
    bool opened = false;
    int32_t openCount = 0;
    PooledString name;
    int descriptor = -1;
    uint32_t mappingSize = 0;
};
