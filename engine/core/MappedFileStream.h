#pragma once
// The read-only stream of resource files. Nothing is mapped at open: the first read, typed read
// or map maps the whole file and releases the descriptor, so that many resource streams can be
// open without holding descriptors; every later read is a memory copy. The mapping lives until
// the last close. Owners close the stream down to an open count of 0 before destroying it.
#include "engine/core/Stream.h"

#include <cstring>

class MappedFileStream : public Stream {
public:
    // The path is normalised: its file name is lower-cased.
    explicit MappedFileStream(const PooledString& path);
    ~MappedFileStream() override;

    // The first open opens the file and reads its size; a missing file leaves the stream
    // without data (every read gives 0, Map gives null, the size is 0).
    void Open() override;
    void Close() override;
    int32_t Read(void* destination, uint32_t length) override;
    int32_t ReadU8(uint8_t& value) override { return ReadValue(value); }
    int32_t ReadU16(uint16_t& value) override { return ReadValue(value); }
    int32_t ReadU32(uint32_t& value) override { return ReadValue(value); }
    void Seek(uint32_t offset) override;
    void Skip(int32_t delta) override;
    uint32_t Tell() override { return position; }
    // Both arguments are ignored: the mapped bytes at the position, valid until the last close.
    void* Map(uint32_t size, bool heap) override;
    void Unmap() override { mapped = false; }
    uint32_t GetSize() override { return size; }
    const PooledString& GetName() override { return name; }

    void SetName(const PooledString& newName) { name = newName; }
    const PooledString& GetPath() const { return path; }
    // The first open found the file.
    bool IsOpened() const { return opened; }
    bool IsMapped() const { return mapped; }
    int32_t GetOpenCount() const { return openCount; }

private:
    const uint8_t* MapFile();
    // A fixed-width copy, so that it compiles to a single load.
    template <typename T>
    int32_t ReadValue(T& value) {
        const uint8_t* bytes = base ? base : MapFile();
        if (!bytes || size - position < sizeof(T)) return 0;
        memcpy(&value, bytes + position, sizeof(T));
        position += sizeof(T);
        return int32_t(sizeof(T));
    }
    void CloseDescriptor();

    PooledString path;
    const uint8_t* base = nullptr;
    uint32_t size = 0;
    uint32_t position = 0;
    bool mapped = false;
    bool opened = false;
    int32_t openCount = 0;
    PooledString name;
    int descriptor = -1;
    uint32_t mappingSize = 0;
};
