#include "audio/SonraIndexCacheFile.h"

#include "audio/SonraFileIOHooks.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"

#include <cstring>

namespace {
constexpr char kTrailerTag[] = "ZET_";
constexpr size_t kTagSize = 4;
constexpr int32_t kOriginEnd = 2;
} // namespace

SonraIndexCacheFile::SonraIndexCacheFile(SonraFileSystem& fileSystem, const char* path,
                                         int32_t mode)
    : fileSystem(fileSystem), mode(mode) {
    if (!path) {
        LogCouldNotLoad(path);
        return;
    }
    switch (mode) {
    case kRead:
        handle = fileSystem.Open(path, kSonraModeReadBinary);
        if (!handle) {
            LogCouldNotLoad(path);
            return;
        }
        if (CheckTrailer()) handle->Seek(-(dataLength + int32_t(kTrailerSize)), kOriginEnd);
        break;
    case kUpdate:
        handle = fileSystem.Open(path, kSonraModeUpdateBinary);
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
        handle->Seek(0, kOriginEnd);
        break;
    case kWrite:
        handle = fileSystem.Open(path, kSonraModeCreateBinary);
        if (!handle) {
            LogCouldNotLoad(path);
            return;
        }
        state = kWritable;
        break;
    default:
        LogCouldNotLoad(path);
        break;
    }
}

SonraIndexCacheFile::~SonraIndexCacheFile() {
    if (handle && (mode == kUpdate || mode == kWrite) && state != kClosed) {
        handle->Write(kTrailerTag, 1, kTagSize);
        const uint32_t length = uint32_t(byteCount) + kTrailerSize;
        handle->Write(&length, sizeof length, 1);
    }
    if (handle) fileSystem.Close(handle);
}

void SonraIndexCacheFile::LogCouldNotLoad(const char* path) const {
    __android_log_print(ANDROID_LOG_WARN, kSonraLogTag, "Could not load file %s\n\n",
                        path ? path : "(null)");
}

bool SonraIndexCacheFile::CheckTrailer() {
    handle->Seek(0, kOriginEnd);
    fileSize = handle->Tell();
    char tag[kTagSize] = {};
    uint32_t length = 0;
    if (fileSize < int32_t(kTrailerSize) || handle->Seek(-int32_t(kTrailerSize), kOriginEnd) != 0 ||
        handle->Read(tag, 1, kTagSize) != kTagSize ||
        std::memcmp(tag, kTrailerTag, kTagSize) != 0 ||
        handle->Read(&length, sizeof length, 1) != 1) {
        state = kWritable;
        return false;
    }
    // An L reaching before the file's start is no trailer at all.
    if (length > uint32_t(fileSize)) {
        state = kWritable;
        return false;
    }
    dataLength = int32_t(length) - int32_t(kTrailerSize);
    if (dataLength <= 0) return false;
    state = kReadable;
    return true;
}

size_t SonraIndexCacheFile::Transfer(void* buffer, size_t itemSize, bool reading) {
    if (!handle) return 0;
    const size_t items =
        reading ? handle->Read(buffer, itemSize, 1) : handle->Write(buffer, itemSize, 1);
    if (items != 1) return 0;
    byteCount += int32_t(itemSize);
    return 1;
}

size_t SonraIndexCacheFile::ReadBytes(void* buffer, size_t n) {
    if (!handle || state != kReadable || mode != kRead) return 0;
    const size_t read = handle->Read(buffer, 1, n);
    if (read != n) return 0;
    byteCount += int32_t(n);
    return n;
}

size_t SonraIndexCacheFile::WriteBytes(const void* data, size_t n) {
    if (!handle || state != kWritable || (mode != kUpdate && mode != kWrite)) return 0;
    const size_t written = handle->Write(data, 1, n);
    if (written != n) return 0;
    byteCount += int32_t(n);
    return n;
}

size_t SonraIndexCacheFile::ReadU8(uint8_t* value) {
    return state == kReadable && mode == kRead ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::ReadU16(uint16_t* value) {
    return state == kReadable && mode == kRead ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::ReadU32(uint32_t* value) {
    return state == kReadable && mode == kRead ? Transfer(value, sizeof *value, true) : 0;
}

size_t SonraIndexCacheFile::WriteU8(uint8_t value) {
    return state == kWritable && mode != kRead ? Transfer(&value, sizeof value, false) : 0;
}

size_t SonraIndexCacheFile::WriteU16(uint16_t value) {
    return state == kWritable && mode != kRead ? Transfer(&value, sizeof value, false) : 0;
}

size_t SonraIndexCacheFile::WriteU32(uint32_t value) {
    return state == kWritable && mode != kRead ? Transfer(&value, sizeof value, false) : 0;
}

void SonraIndexCacheFile::CloseFile() {
    if (handle) fileSystem.Close(handle);
    handle = nullptr;
    state = kClosed;
}
