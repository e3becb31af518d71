/*
 * Reads or appends an index block at the end of a file, closed off by an 8-byte trailer. The
 * constructor opens the file and settles the state from the mode and the trailer check; the
 * transfers then work only when state and mode agree, and return 0 otherwise. Transferred bytes
 * are counted, and the destructor turns that count into the trailer, so an index is complete only
 * after destruction.
 */
#include "audio/SonraIndexCacheFile.h"

#include "audio/SonraFileIOHooks.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"

#include <cstring>

namespace {
constexpr char TrailerTag[] = "ZET_";
constexpr size_t TagSize = 4;
constexpr int32_t OriginEnd = 2;
} // namespace

// No failure is thrown: the state stays Closed, so callers have to look at GetState or at the
// transfer counts.
SonraIndexCacheFile::SonraIndexCacheFile(SonraFileSystem& fileSystem, const char* path,
                                         int32_t mode)
    : fileSystem(fileSystem), mode(mode) {
    if (!path) {
        LogCouldNotLoad(path);
        return;
    }
    switch (mode) {
    case ReadMode:
        handle = fileSystem.Open(path, SonraModeReadBinary);
        if (!handle) {
            LogCouldNotLoad(path);
            return;
        }
        // Lands on the first index byte: with L = 108 the data length is 100, and the seek goes
        // back 100 + 8 from the end. Without a trailer the state becomes Writable, which in
        // ReadMode permits neither reads nor writes.
        if (CheckTrailer()) handle->Seek(-(dataLength + int32_t(TrailerSize)), OriginEnd);
        break;
    case UpdateMode:
        handle = fileSystem.Open(path, SonraModeUpdateBinary);
        if (!handle) {
            LogCouldNotLoad(path);
            return;
        }
        if (CheckTrailer()) {
            // Already indexed: nothing to add.
            CloseFile();
            LogCouldNotLoad(path);
            return;
        }
        // The trailer check has moved the position and read from the file. C stdio also wants a
        // seek between reading and writing on an update stream.
        handle->Seek(0, OriginEnd);
        break;
    case WriteMode:
        handle = fileSystem.Open(path, SonraModeCreateBinary);
        if (!handle) {
            LogCouldNotLoad(path);
            return;
        }
        state = Writable;
        break;
    default:
        LogCouldNotLoad(path);
        break;
    }
}

SonraIndexCacheFile::~SonraIndexCacheFile() {
    // After CloseFile the handle is null and the state Closed, so no trailer is written.
    if (handle && (mode == UpdateMode || mode == WriteMode) && state != Closed) {
        handle->Write(TrailerTag, 1, TagSize);
        // 100 index bytes give L = 108. The value goes out as raw memory, in the machine's byte
        // order.
        const uint32_t length = uint32_t(byteCount) + TrailerSize;
        handle->Write(&length, sizeof length, 1);
    }
    if (handle) fileSystem.Close(handle);
}

void SonraIndexCacheFile::LogCouldNotLoad(const char* path) const {
    // Null is replaced because passing it to %s is undefined.
    __android_log_print(ANDROID_LOG_WARN, SonraLogTag, "Could not load file %s\n\n",
                        path ? path : "(null)");
}

// Leaves Readable for a trailer with data and Writable for a missing or impossible one. An L of 8
// or less returns false with the state still Closed, so nothing can be read or written.
bool SonraIndexCacheFile::CheckTrailer() {
    handle->Seek(0, OriginEnd);
    fileSize = handle->Tell();
    char tag[TagSize] = {};
    uint32_t length = 0;
    // The size test comes first so the seek cannot reach before the start, and the tag must be
    // read before the length that follows it.
    if (fileSize < int32_t(TrailerSize) || handle->Seek(-int32_t(TrailerSize), OriginEnd) != 0 ||
        handle->Read(tag, 1, TagSize) != TagSize || std::memcmp(tag, TrailerTag, TagSize) != 0 ||
        handle->Read(&length, sizeof length, 1) != 1) {
        state = Writable;
        return false;
    }
    // An L reaching before the file's start is no trailer at all.
    if (length > uint32_t(fileSize)) {
        state = Writable;
        return false;
    }
    // The cast cannot overflow, since the length was just found to be no larger than the file
    // size.
    dataLength = int32_t(length) - int32_t(TrailerSize);
    if (dataLength <= 0) return false;
    state = Readable;
    return true;
}

// Moves one item and returns 1, not its byte size; the state and mode checks are left to the typed
// callers.
size_t SonraIndexCacheFile::Transfer(void* buffer, size_t itemSize, bool reading) {
    if (!handle) return 0;
    const size_t items =
        reading ? handle->Read(buffer, itemSize, 1) : handle->Write(buffer, itemSize, 1);
    if (items != 1) return 0;
    byteCount += int32_t(itemSize);
    return 1;
}

size_t SonraIndexCacheFile::ReadBytes(void* buffer, size_t n) {
    if (!handle || state != Readable || mode != ReadMode) return 0;
    const size_t read = handle->Read(buffer, 1, n);
    // A short read returns 0 although the buffer may be partly filled and the file position moved
    // on.
    if (read != n) return 0;
    byteCount += int32_t(n);
    return n;
}

size_t SonraIndexCacheFile::WriteBytes(const void* data, size_t n) {
    if (!handle || state != Writable || (mode != UpdateMode && mode != WriteMode)) return 0;
    const size_t written = handle->Write(data, 1, n);
    if (written != n) return 0;
    byteCount += int32_t(n);
    return n;
}

size_t SonraIndexCacheFile::ReadU8(uint8_t* value) {
    return state == Readable && mode == ReadMode ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::ReadU16(uint16_t* value) {
    return state == Readable && mode == ReadMode ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::ReadU32(uint32_t* value) {
    return state == Readable && mode == ReadMode ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::WriteU8(uint8_t value) {
    return state == Writable && mode != ReadMode ? Transfer(&value, sizeof value, false) : 0;
}

size_t SonraIndexCacheFile::WriteU16(uint16_t value) {
    return state == Writable && mode != ReadMode ? Transfer(&value, sizeof value, false) : 0;
}

size_t SonraIndexCacheFile::WriteU32(uint32_t value) {
    return state == Writable && mode != ReadMode ? Transfer(&value, sizeof value, false) : 0;
}

void SonraIndexCacheFile::CloseFile() {
    if (handle) fileSystem.Close(handle);
    handle = nullptr;
    state = Closed;
}
