/*
 * Wraps a C FILE for reading and writing, with an optional XOR applied to the bytes on their way
 * through. Open and Close keep a count and reach OpenFile and CloseFile only at its two ends,
 * while direct callers use that pair at once; both ways share one handle, path and set of flags.
 * Map is built on Read, so a mapped block starts at the current file position and already has the
 * XOR undone.
 */
#include "engine/core/FileStream.h"

#include "engine/core/FilePath.h"
#include "engine/core/Memory.h"
#include "engine/core/System.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>

FileStream::FileStream() = default;

FileStream::FileStream(const PooledString& path, int32_t flags, const PooledString& name)
    : name(name), path(NormalizePath(path)), flags(flags) {}

// Closes the file whatever the open count is, and releases a block still mapped, so a pointer from
// Map must not outlive the stream.
FileStream::~FileStream() {
    if (mapped) Unmap();
    CloseFile();
}

const char* FileStream::ModeFor(int32_t flags) {
    switch (flags) {
    case 0:
    case ModeRead:
        return "rb";
    case ModeWrite:
        return "wb";
    case ModeAppend:
        return "ab";
    case ModeRead | ModeWrite:
        return "r+b";
    case ModeAppend | ModeWrite:
        return "ab";
    // The writers' 0x12 matches no case above and holds ModeUpdate, so it lands here and gives
    // "wb+", which empties an existing file.
    default:
        return (flags & (ModeUpdate | UpdateTruncate)) ? "wb+" : "rb";
    }
}

bool FileStream::OpenFile(const PooledString& newPath, int32_t newFlags) {
    // The old file goes first, so after a failed open the stream is closed, with the new path and
    // flags stored.
    CloseFile();
    path = NormalizePath(newPath);
    flags = newFlags;
    file = fopen(path.c_str(), ModeFor(flags));
    cachedSize = -1;
    open = file != nullptr;
    return open;
}

void FileStream::CloseFile() {
    if (file) fclose(file);
    file = nullptr;
    cachedSize = -1;
    open = false;
}

bool FileStream::Flush() {
    if (!file) return false;
    // ferror stays set after an earlier failed fwrite, so a loss from before this call is reported
    // too. fflush has to come before fsync, which sees only what has left the stdio buffer.
    if (fflush(file) != 0 || ferror(file)) return false;
    // Devices and some file systems cannot sync; what they hold is as stored as it gets.
    return fsync(fileno(file)) == 0 || errno == EINVAL || errno == ENOTSUP;
}

void FileStream::Open() {
    // The count rises even when the open fails, so every Open needs its Close. A file already
    // opened through OpenFile is kept as it is, and the last Close then closes it.
    if (openCount++ == 0 && !open) OpenFile(path, flags);
}

void FileStream::Close() {
    if (openCount <= 0) return;
    if (--openCount == 0 && open) CloseFile();
}

int32_t FileStream::Read(void* destination, uint32_t length) {
    if (!file || length == 0) return 0;
    const size_t count = fread(destination, 1, length, file);
    if (xorByte != 0) {
        auto* bytes = static_cast<uint8_t*>(destination);
        for (size_t i = 0; i < count; ++i) bytes[i] ^= xorByte;
    }
    return int32_t(count);
}

void FileStream::Seek(uint32_t offset) {
    if (file) fseek(file, long(offset), SEEK_SET);
}

void FileStream::Skip(int32_t delta) {
    if (file) fseek(file, delta, SEEK_CUR);
}

uint32_t FileStream::Tell() {
    if (!file) return 0;
    const long at = ftell(file);
    return at < 0 ? 0 : uint32_t(at);
}

uint32_t FileStream::GetSize() {
    if (cachedSize >= 0) return uint32_t(cachedSize);
    if (!file) return 0;
    // The position is saved and put back around the measurement, so a caller in the middle of
    // reading goes on where it was.
    const long at = ftell(file);
    fseek(file, 0, SEEK_END);
    const long end = ftell(file);
    fseek(file, at < 0 ? 0 : at, SEEK_SET);
    cachedSize = std::clamp<int64_t>(end, 0, UINT32_MAX);
    return uint32_t(cachedSize);
}

void* FileStream::Map(uint32_t size, bool heap) {
    if (mapped) Unmap();
    uint8_t* block;
    if (heap) {
        block = static_cast<uint8_t*>(MemAlloc(size));
        mapBlock = block;
    } else {
        block = static_cast<uint8_t*>(System::GetScratchBuffer(0, size));
    }
    if (block && size > 0) {
        const int32_t got = Read(block, size);
        // A short read leaves no stale bytes behind the data.
        memset(block + got, 0, size - uint32_t(got));
    }
    mapped = true;
    return block;
}

void FileStream::Unmap() {
    // mapBlock is set only for a heap block; a mapped stream without one gives back the scratch
    // buffer.
    if (mapBlock) {
        MemFree(mapBlock);
        mapBlock = nullptr;
    } else if (mapped) {
        System::FreeScratchBuffer(0);
    }
    mapped = false;
}

int32_t FileStream::Write(const void* source, uint32_t length) {
    if (!file) return 0;
    if (xorByte == 0 || length == 0) return int32_t(fwrite(source, 1, length, file));
    // The scrambled copy goes through a buffer of this call, in pieces.
    uint8_t chunk[4096];
    const auto* bytes = static_cast<const uint8_t*>(source);
    size_t written = 0;
    // 10000 bytes go out as pieces of 4096, 4096 and 1808. A short fwrite ends the loop, and the
    // count returned covers the bytes accepted so far.
    while (written < length) {
        const size_t count = std::min<size_t>(sizeof chunk, length - written);
        for (size_t i = 0; i < count; ++i) chunk[i] = bytes[written + i] ^ xorByte;
        const size_t put = fwrite(chunk, 1, count, file);
        written += put;
        if (put < count) break;
    }
    return int32_t(written);
}
