#pragma once
// The stdio stream of everything that is written (save tables, statistics, caches) and of some
// reads. Every byte can pass through a one-byte XOR: the same byte restores on reading what was
// stored on writing. Two ways of use exist side by side: the counted Open and Close, and the
// direct OpenFile, IsOpen and CloseFile (all save files use the second).
#include "engine/core/WritableStream.h"

#include <cstdio>

class FileStream : public WritableStream {
public:
    // Open mode bits. They are tested in this order: 0 or 0x01 "rb", 0x02 "wb", 0x08 "ab",
    // 0x03 "r+b", 0x0A "ab", anything else with 0x10 or 0x20 "wb+", the rest "rb". Readers use
    // 0x01; every writer of the system uses 0x12 ("wb+").
    static constexpr int32_t ModeRead = 0x01;
    static constexpr int32_t ModeWrite = 0x02;
    static constexpr int32_t ModeAppend = 0x08;
    static constexpr int32_t ModeUpdate = 0x10;
    static constexpr int32_t UpdateTruncate = 0x20;

    FileStream();
    // Stores the name, the normalised path and the flags; no file is opened yet.
    FileStream(const PooledString& path, int32_t flags, const PooledString& name);
    ~FileStream() override;

    // The C library mode that the flags select.
    static const char* ModeFor(int32_t flags);

    // Normalises and stores the path, then opens it; false when no file was opened.
    bool OpenFile(const PooledString& path, int32_t flags);
    void CloseFile();
    bool IsOpen() const { return open; }
    // Pushes the buffered bytes to the file and the file to the disk; false when any write of
    // this open failed or the bytes could not be stored.
    bool Flush();

    // Counted: the first open opens the stored path with the stored flags, the last close
    // closes the file.
    void Open() override;
    void Close() override;
    // The count fread gave (short at the end of the file); 0 on a closed stream.
    int32_t Read(void* destination, uint32_t length) override;
    int32_t ReadU8(uint8_t& value) override { return Read(&value, 1); }
    int32_t ReadU16(uint16_t& value) override { return Read(&value, 2); }
    int32_t ReadU32(uint32_t& value) override { return Read(&value, 4); }
    void Seek(uint32_t offset) override;
    void Skip(int32_t delta) override;
    uint32_t Tell() override;
    // Reads size bytes from the position into a block: a zero-filled heap block of its own with
    // the heap flag, otherwise the system's scratch buffer 0 (game thread only). Bytes past the
    // end of the file read as zero. The block lives until Unmap.
    void* Map(uint32_t size, bool heap) override;
    void Unmap() override;
    // Measured once per open: the cache is forgotten on every open and close, not on writes.
    uint32_t GetSize() override;
    const PooledString& GetName() override { return name; }
    bool ReadsInBlocks() const override { return true; }
    // XORs through a buffer of its own, so the caller's bytes stay untouched and writes may
    // come from any thread. Returns the count fwrite gave; 0 on a closed stream.
    int32_t Write(const void* source, uint32_t length) override;

    void SetXorByte(uint8_t value) { xorByte = value; }
    uint8_t GetXorByte() const { return xorByte; }
    void SetName(const PooledString& newName) { name = newName; }
    const PooledString& GetPath() const { return path; }
    bool IsMapped() const { return mapped; }

private:
    PooledString name;
    bool open = false;
    uint8_t xorByte = 0;
    void* mapBlock = nullptr;
    bool mapped = false;
    int32_t openCount = 0;
    PooledString path;
    int32_t flags = 0;
    FILE* file = nullptr;
    int64_t cachedSize = -1;
};
