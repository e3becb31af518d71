#pragma once
// An open engine file: reads, seeks and writes through the I/O hooks.
#include <cstdint>
#include <cstdio>
#include <string>

class SonraFileHandle {
public:
    SonraFileHandle(std::string name, FILE* file) : name(std::move(name)), file(file) {}
    virtual ~SonraFileHandle() = default;
    SonraFileHandle(const SonraFileHandle&) = delete;
    SonraFileHandle& operator=(const SonraFileHandle&) = delete;

    // Items read; 0 when buffer, file or hook is missing.
    virtual size_t Read(void* buffer, size_t itemSize, size_t itemCount);
    // The hook's result; -1 without file or hook.
    virtual int32_t Seek(int32_t offset, int32_t origin);
    virtual int32_t Tell();
    virtual size_t Write(const void* data, size_t itemSize, size_t itemCount);
    const std::string& GetName() const { return name; }
    FILE* GetFile() const { return file; }
    bool IsArchiveEntry() const { return isArchiveEntry; }

protected:
    std::string name;
    FILE* file;
    bool isArchiveEntry = false;
};

// One stored archive entry, read-only and pinned to the entry's bytes.
class SonraArchiveFileHandle : public SonraFileHandle {
public:
    SonraArchiveFileHandle(std::string name, FILE* archiveFile, int32_t entryOffset,
                           int32_t entrySize);

    size_t Read(void* buffer, size_t itemSize, size_t itemCount) override;
    // A target past the entry pins the position to its end, one before it to -1; both fail.
    int32_t Seek(int32_t offset, int32_t origin) override;
    int32_t Tell() override { return position; }
    size_t Write(const void*, size_t, size_t) override { return 0; }

private:
    int32_t entryOffset;
    int32_t entrySize;
    int32_t position = 0;
};
