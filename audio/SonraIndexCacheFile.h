#pragma once
// A file with an appended, tagged index: the index data, then "ZET_" and u32 L (the index
// data's length + 8) at the very end.
#include "audio/SonraFileHandle.h"

#include <cstdint>
#include <string>

class SonraFileSystem;

class SonraIndexCacheFile {
public:
    enum Mode : int32_t { ReadMode = 0, UpdateMode = 1, WriteMode = 2 };
    enum State : int32_t { Closed = -1, Readable = 0, Writable = 1 };
    static constexpr uint32_t TrailerSize = 8;

    SonraIndexCacheFile(SonraFileSystem& fileSystem, const char* path, int32_t mode);
    // Appends the trailer when written to.
    ~SonraIndexCacheFile();
    SonraIndexCacheFile(const SonraIndexCacheFile&) = delete;
    SonraIndexCacheFile& operator=(const SonraIndexCacheFile&) = delete;

    // The count transferred (items for the typed ones), or 0 when short.
    size_t ReadBytes(void* buffer, size_t n);
    size_t ReadU8(uint8_t* value);
    size_t ReadU16(uint16_t* value);
    size_t ReadU32(uint32_t* value);
    size_t WriteBytes(const void* data, size_t n);
    size_t WriteU8(uint8_t value);
    size_t WriteU16(uint16_t value);
    size_t WriteU32(uint32_t value);

    int32_t GetState() const { return state; }
    std::string GetName() const { return handle ? handle->GetName() : std::string(); }
    int32_t GetDataLength() const { return dataLength; }
    // The file's length as measured by the trailer check (0 when not read).
    int32_t GetFileSize() const { return fileSize; }
    // Closes without a trailer.
    void CloseFile();

private:
    void LogCouldNotLoad(const char* path) const;
    bool CheckTrailer();
    size_t Transfer(void* buffer, size_t itemSize, bool reading);

    SonraFileSystem& fileSystem;
    SonraFileHandle* handle = nullptr;
    int32_t mode;
    int32_t dataLength = 0;
    int32_t byteCount = 0;
    int32_t state = Closed;
    int32_t fileSize = 0;
};
