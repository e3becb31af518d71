#pragma once
// A mounted archive of stored entries: its directory comes from an appended index when the file
// has one, else from a scan of its local headers.
#include <cstdint>
#include <map>
#include <string>

class SonraFileHandle;
class SonraFileSystem;
class SonraIndexCacheFile;

// A local header as read, or as rebuilt from an index record.
struct SonraLocalHeader {
    uint32_t signature = 0;
    uint16_t version = 0;
    uint16_t flags = 0;
    uint16_t method = 0;
    uint16_t time = 0;
    uint16_t date = 0;
    uint32_t crc = 0;
    uint32_t compressedSize = 0;
    uint32_t uncompressedSize = 0;
    uint16_t nameLength = 0;
    uint16_t extraLength = 0;
};

struct SonraArchiveEntry {
    std::string fullName;
    std::string fileName;
    std::string directory;
    uint32_t dataOffset = 0;
    SonraLocalHeader localHeader;
};

class SonraArchive {
public:
    static constexpr uint32_t ZipSignature = 0x04034B50;
    static constexpr uint32_t IndexSignature = 0x05044C51;
    static constexpr size_t LocalHeaderSize = 30;
    static constexpr uint16_t DescriptorFlag = 1u << 3;
    static constexpr size_t DescriptorSize = 12;
    // Names must fit a 1024-byte buffer with its terminator.
    static constexpr uint32_t MaxNameBytes = 1023;
    static constexpr uint16_t StoredMethod = 0;

    SonraArchive(SonraFileSystem& fileSystem, const char* path, bool lowerCase,
                 bool stripDirectories);
    virtual ~SonraArchive();
    SonraArchive(const SonraArchive&) = delete;
    SonraArchive& operator=(const SonraArchive&) = delete;

    // The stored entry's data offset and uncompressed size.
    virtual bool Find(const char* name, uint32_t* dataOffset, uint32_t* size) const;
    bool ReadIndex(SonraIndexCacheFile& cache);
    bool WriteIndex(SonraIndexCacheFile& cache) const;

    bool IsOk() const { return ok; }
    bool IsFromIndex() const { return fromIndex; }
    const std::string& GetPath() const { return path; }
    const std::map<std::string, SonraArchiveEntry>& GetEntries() const { return entries; }

private:
    void Scan();
    bool ReadLocalHeader(int32_t fileSize);
    void Store(const std::string& name, uint32_t dataOffset, const SonraLocalHeader& header);

    SonraFileSystem& fileSystem;
    SonraFileHandle* handle = nullptr;
    std::string path;
    bool lowerCase;
    bool stripDirectories;
    std::map<std::string, SonraArchiveEntry> entries;
    bool ok = false;
    bool fromIndex = false;
};
