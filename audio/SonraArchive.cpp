/*
 * Builds a map from entry names to data offsets and sizes, from which Find answers without
 * touching the file. The constructor tries the path as an index cache first: a readable index
 * fills the map through ReadIndex, otherwise the file is opened again and Scan walks its local
 * headers. Both ways end in Store, which applies the case and directory rules, so Find must treat
 * its query by matching rules. WriteIndex emits the records that ReadIndex takes in, field for
 * field.
 */
#include "audio/SonraArchive.h"

#include "audio/SonraBytes.h"
#include "audio/SonraFileIOHooks.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraIndexCacheFile.h"
#include "audio/SonraLog.h"

#include <cstring>

namespace {
constexpr int32_t OriginCurrent = 1;
constexpr int32_t OriginEnd = 2;
constexpr int32_t OriginStart = 0;
constexpr uint16_t AllBits16 = 0xFFFF;
constexpr uint32_t AllBits32 = 0xFFFFFFFF;

void LowerAscii(std::string& text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
}

// True when [offset, offset + size) lies inside a file of fileSize bytes.
bool Inside(uint64_t offset, uint64_t size, int32_t fileSize) {
    // The parameters are 64 bits wide so that the sum of two 32-bit values cannot wrap: 4294967295
    // + 1 stays above any file size.
    return fileSize >= 0 && offset + size <= uint64_t(fileSize);
}
} // namespace

SonraArchive::SonraArchive(SonraFileSystem& fileSystem, const char* path, bool lowerCase,
                           bool stripDirectories)
    : fileSystem(fileSystem), lowerCase(lowerCase), stripDirectories(stripDirectories) {
    SonraIndexCacheFile cache(fileSystem, path, SonraIndexCacheFile::ReadMode);
    if (cache.GetState() == SonraIndexCacheFile::Readable) {
        fromIndex = true;
        if (ReadIndex(cache)) {
            this->path = cache.GetName();
            ok = true;
        }
    } else if (cache.GetState() == SonraIndexCacheFile::Writable) {
        // The cache lets go of the file before it is opened again for the scan; this second handle
        // stays open until the destructor closes it.
        cache.CloseFile();
        handle = fileSystem.Open(path, SonraModeReadBinary);
        if (handle) {
            // Set before the scan: an archive counts as open even if the scan stops early or finds
            // no entry.
            ok = true;
            this->path = handle->GetName();
            Scan();
        }
    }
}

SonraArchive::~SonraArchive() {
    if (handle) fileSystem.Close(handle);
}

void SonraArchive::Scan() {
    handle->Seek(0, OriginEnd);
    const int32_t fileSize = handle->Tell();
    handle->Seek(0, OriginStart);
    // In a zip the central directory follows the last entry with a different signature, so trying
    // to read it as a local header ends the loop.
    while (ReadLocalHeader(fileSize)) {
    }
}

bool SonraArchive::ReadLocalHeader(int32_t fileSize) {
    uint8_t raw[LocalHeaderSize];
    if (handle->Read(raw, 1, LocalHeaderSize) != LocalHeaderSize) return false;
    SonraLocalHeader header;
    // Fields are picked out by offset because the struct is padded: crc lies at byte 14 of the raw
    // header but at byte 16 of SonraLocalHeader.
    header.signature = SonraU32(raw);
    if (header.signature != ZipSignature && header.signature != IndexSignature) return false;
    header.version = SonraU16(raw + 4);
    header.flags = SonraU16(raw + 6);
    header.method = SonraU16(raw + 8);
    header.time = SonraU16(raw + 10);
    header.date = SonraU16(raw + 12);
    header.crc = SonraU32(raw + 14);
    header.compressedSize = SonraU32(raw + 18);
    header.uncompressedSize = SonraU32(raw + 22);
    header.nameLength = SonraU16(raw + 26);
    header.extraLength = SonraU16(raw + 28);
    // A name too long for the name buffer ends the scan; the entries before it stay.
    if (header.nameLength > MaxNameBytes) return false;
    char name[MaxNameBytes + 1] = {};
    if (handle->Read(name, 1, header.nameLength) != header.nameLength) return false;
    if (header.extraLength && handle->Seek(header.extraLength, OriginCurrent) != 0) return false;
    if (header.flags & DescriptorFlag) {
        uint8_t descriptor[DescriptorSize];
        if (handle->Read(descriptor, 1, DescriptorSize) != DescriptorSize) return false;
        header.crc = SonraU32(descriptor);
        header.compressedSize = SonraU32(descriptor + 4);
        header.uncompressedSize = SonraU32(descriptor + 8);
    }
    const int32_t dataOffset = handle->Tell();
    // Data said to run past the file ends the scan.
    if (dataOffset < 0 || !Inside(uint32_t(dataOffset), header.compressedSize, fileSize))
        return false;
    // The cast holds, since Inside has just bounded the sum by fileSize, an int32_t.
    if (handle->Seek(int32_t(dataOffset + header.compressedSize), OriginStart) != 0) return false;
    // Find reports the uncompressed size, so an entry is kept only if that fits in the file too.
    // In a file of 1000 bytes, data at 900 with a compressed size of 50 and an uncompressed size
    // of 200 is passed over, and the scan goes on at 950.
    if (Inside(uint32_t(dataOffset), header.uncompressedSize, fileSize))
        Store(std::string(name, header.nameLength), uint32_t(dataOffset), header);
    return true;
}

void SonraArchive::Store(const std::string& name, uint32_t dataOffset,
                         const SonraLocalHeader& header) {
    if (name.empty()) return;
    SonraArchiveEntry entry;
    entry.fullName = name;
    if (lowerCase) LowerAscii(entry.fullName);
    const size_t slash = entry.fullName.rfind('/');
    if (slash == std::string::npos) {
        entry.fileName = entry.fullName;
    } else {
        entry.directory = entry.fullName.substr(0, slash);
        entry.fileName = entry.fullName.substr(slash + 1);
    }
    entry.dataOffset = dataOffset;
    entry.localHeader = header;
    // The key is a copy, as entry is moved from on the next line. A later entry with the same key
    // replaces the earlier one; with directories stripped, a/hit.wav and b/hit.wav share the key
    // hit.wav.
    const std::string key = stripDirectories ? entry.fileName : entry.fullName;
    entries[key] = std::move(entry);
}

bool SonraArchive::Find(const char* name, uint32_t* dataOffset, uint32_t* size) const {
    if (!name) return false;
    std::string query = name;
    if (stripDirectories) {
        // Both separators are accepted here, while Store splits at the forward slash alone.
        const size_t separator = query.find_last_of("/\\");
        if (separator != std::string::npos && separator > 0) query = query.substr(separator + 1);
    }
    if (lowerCase) LowerAscii(query);
    const auto found = entries.find(query);
    if (found == entries.end()) return false;
    const SonraArchiveEntry& entry = found->second;
    // A compressed entry is found but refused, and the outputs stay untouched.
    if (entry.localHeader.method != StoredMethod) {
        __android_log_print(ANDROID_LOG_WARN, SonraLogTag,
                            "Archive file %s has unsupported compression method.\n",
                            entry.fileName.c_str());
        return false;
    }
    if (dataOffset) *dataOffset = entry.dataOffset;
    if (size) *size = entry.localHeader.uncompressedSize;
    return true;
}

bool SonraArchive::ReadIndex(SonraIndexCacheFile& cache) {
    if (cache.GetState() != SonraIndexCacheFile::Readable) return false;
    // Entries must lie before the index data.
    const int32_t dataEnd =
        cache.GetFileSize() - cache.GetDataLength() - int32_t(SonraIndexCacheFile::TrailerSize);
    uint32_t count = 0;
    if (!cache.ReadU32(&count)) return true;
    std::string name;
    for (uint32_t i = 0; i < count; ++i) {
        uint32_t nameLength = 0;
        // An unreadable record ends the loop, and the entries read before it stay.
        if (!cache.ReadU32(&nameLength) || nameLength > MaxNameBytes) break;
        name.resize(nameLength);
        SonraLocalHeader header;
        uint32_t offset = 0;
        if ((nameLength && !cache.ReadBytes(name.data(), nameLength)) || !cache.ReadU32(&offset) ||
            !cache.ReadU16(&header.flags) || !cache.ReadU16(&header.method) ||
            !cache.ReadU32(&header.compressedSize) || !cache.ReadU32(&header.uncompressedSize) ||
            !cache.ReadU16(&header.extraLength))
            break;
        header.signature = IndexSignature;
        // The index record does not hold these fields, so they are filled with all bits set.
        header.version = AllBits16;
        header.time = AllBits16;
        header.date = AllBits16;
        header.crc = AllBits32;
        header.nameLength = uint16_t(nameLength);
        // A record whose data lies outside the file is skipped.
        if (!Inside(offset, header.uncompressedSize, dataEnd)) continue;
        Store(name, offset, header);
    }
    return true;
}

bool SonraArchive::WriteIndex(SonraIndexCacheFile& cache) const {
    if (entries.empty()) return false;
    cache.WriteU32(uint32_t(entries.size()));
    for (const auto& [key, entry] : entries) {
        const SonraLocalHeader& header = entry.localHeader;
        // The field order must stay that of ReadIndex. Lowercasing keeps a name's length, so
        // nameLength still matches fullName.
        cache.WriteU32(header.nameLength);
        cache.WriteBytes(entry.fullName.data(), header.nameLength);
        cache.WriteU32(entry.dataOffset);
        cache.WriteU16(header.flags);
        cache.WriteU16(header.method);
        cache.WriteU32(header.compressedSize);
        cache.WriteU32(header.uncompressedSize);
        cache.WriteU16(header.extraLength);
    }
    return true;
}
