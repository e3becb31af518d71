/*
 * Forwards file operations to the current hook table and confines archive reads to one entry. The
 * archive handle keeps a position relative to the entry, while the file itself must stand at
 * entryOffset plus that position. Read depends on this match, so moving the same FILE by other
 * means between calls breaks it.
 */
#include "audio/SonraFileHandle.h"

#include "audio/SonraFileIOHooks.h"

namespace {
constexpr int32_t FailedResult = -1;
constexpr int32_t OriginStart = 0;
constexpr int32_t OriginCurrent = 1;
constexpr int32_t OriginEnd = 2;
} // namespace

size_t SonraFileHandle::Read(void* buffer, size_t itemSize, size_t itemCount) {
    const SonraFileIOHooks& io = SonraFileIO();
    if (!buffer || !file || !io.read) return 0;
    return io.read(buffer, itemSize, itemCount, file);
}

int32_t SonraFileHandle::Seek(int32_t offset, int32_t origin) {
    const SonraFileIOHooks& io = SonraFileIO();
    if (!file || !io.seek) return FailedResult;
    return io.seek(file, offset, origin);
}

int32_t SonraFileHandle::Tell() {
    const SonraFileIOHooks& io = SonraFileIO();
    if (!file || !io.tell) return FailedResult;
    return io.tell(file);
}

size_t SonraFileHandle::Write(const void* data, size_t itemSize, size_t itemCount) {
    const SonraFileIOHooks& io = SonraFileIO();
    if (!data || !file || !io.write) return 0;
    return io.write(data, itemSize, itemCount, file);
}

SonraArchiveFileHandle::SonraArchiveFileHandle(std::string name, FILE* archiveFile,
                                               int32_t entryOffset, int32_t entrySize)
    : SonraFileHandle(std::move(name), archiveFile), entryOffset(entryOffset),
      entrySize(entrySize) {
    isArchiveEntry = true;
    // Brings the file to the entry's first byte, where Read expects it.
    Seek(0, OriginStart);
}

size_t SonraArchiveFileHandle::Read(void* buffer, size_t itemSize, size_t itemCount) {
    // After a seek before the entry the file stands somewhere inside it: read nothing.
    if (position < 0 || itemSize == 0) return 0;
    const size_t left = size_t(entrySize - position);
    // Whole items only: with 10 bytes left, five 4-byte items shrink to two, and the last 2 bytes
    // stay unread.
    if (itemSize * itemCount > left) itemCount = left / itemSize;
    if (itemCount == 0) return 0;
    const size_t items = SonraFileHandle::Read(buffer, itemSize, itemCount);
    position += int32_t(items * itemSize);
    return items;
}

// Targets are computed in 64 bits so the sum cannot overflow. In a 100-byte entry at offset 1000,
// origin 2 with offset -10 gives target 90 and file offset 1090. Out-of-range targets change
// position without moving the file, and Read then returns 0.
int32_t SonraArchiveFileHandle::Seek(int32_t offset, int32_t origin) {
    int64_t target;
    if (origin == OriginStart)
        target = offset;
    else if (origin == OriginCurrent)
        target = int64_t(position) + offset;
    else if (origin == OriginEnd)
        target = int64_t(entrySize) + offset;
    else
        return FailedResult;
    if (target > entrySize) {
        position = entrySize;
        return FailedResult;
    }
    if (target < 0) {
        position = FailedResult;
        return FailedResult;
    }
    const int32_t result = SonraFileHandle::Seek(int32_t(entryOffset + target), OriginStart);
    // A failed seek leaves the old position in place.
    if (result == 0) position = int32_t(target);
    return result;
}
