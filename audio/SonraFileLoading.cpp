/*
 * Turns a file path into a data source by one of four routes: streamed, loaded asynchronously,
 * read whole into memory, or converted to a raw source. The flag variant picks the route, and the
 * Auto variants first derive the decoder type from the extension. Failures detected here come back
 * as an invalid handle.
 */
#include "audio/SonraFileLoading.h"

#include "audio/SonraEngine.h"
#include "audio/SonraFileHandle.h"
#include "audio/SonraFileSystem.h"
#include "audio/SonraLog.h"
#include "audio/SonraMemory.h"
#include "audio/StreamInterface.h"
#include "audio/StreamMemoryBuffer.h"

#include <algorithm>
#include <cstring>

namespace {
constexpr size_t ReadChunkBytes = 65536;
constexpr size_t ExtensionLength = 3;
constexpr int32_t ReadBinaryMode = 6;

char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}
} // namespace

// Types start at 1, in the order of Names: "music/Theme.OGG" becomes "ogg", index 1, type 2.
// Extensions of another length give -1, and so does a dot in a folder name, as in "a.dir/file",
// where "dir/file" is too long.
int32_t DecoderTypeFromExtension(const char* path) {
    if (!path) return -1;
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strlen(dot + 1) != ExtensionLength) return -1;
    char extension[ExtensionLength + 1] = {};
    for (size_t i = 0; i < ExtensionLength; ++i) extension[i] = LowerAscii(dot[1 + i]);
    static const char* const Names[] = {"wav", "ogg", "mpc", "snx"};
    for (int32_t type = 0; type < 4; ++type)
        if (std::strcmp(extension, Names[type]) == 0) return type + 1;
    return -1;
}

DataSourceHandle LoadDataSourceFromFile(const char* path, int32_t decoderType, int32_t group) {
    SonraEngine* engine = GetSonraEngine();
    if (!engine) return DataSourceHandle();
    return engine->LoadDataSource(CFileStream, path, decoderType, nullptr, group);
}

DataSourceHandle LoadDataSourceFromFileAuto(const char* path, int32_t group) {
    const int32_t type = DecoderTypeFromExtension(path);
    if (type < 0) return DataSourceHandle();
    return LoadDataSourceFromFile(path, type, group);
}

DataSourceHandle LoadDataSourceFromFileToRawSource(const char* path, int32_t decoderType,
                                                   int32_t group) {
    SonraEngine* engine = GetSonraEngine();
    if (!engine) return DataSourceHandle();
    // The streamed source goes with this handle; the next source step frees it.
    const DataSourceHandle streamed = LoadDataSourceFromFile(path, decoderType, group);
    if (streamed.IsInvalid()) return DataSourceHandle();
    return engine->ConvertToRawSource(streamed);
}

// Each exit after a successful Open closes the file, and the buffer is allocated only once the
// size is known to be positive.
DataSourceHandle LoadDataSourceFromFileToRAM(const char* path, int32_t decoderType, int32_t group) {
    SonraEngine* engine = GetSonraEngine();
    SonraFileSystem* files = GetSonraFileSystem();
    if (!engine || !files || !path) return DataSourceHandle();
    SonraFileHandle* file = files->Open(path, ReadBinaryMode);
    if (!file) return DataSourceHandle();
    file->Seek(0, SeekEnd);
    const int32_t size = file->Tell();
    // Covers an empty file as well as a Tell that failed with -1.
    if (size <= 0) {
        files->Close(file);
        return DataSourceHandle();
    }
    file->Seek(0, SeekStart);
    auto* buffer = static_cast<uint8_t*>(SonraAlloc(size_t(size)));
    if (!buffer) {
        files->Close(file);
        return DataSourceHandle();
    }
    size_t total = 0;
    size_t got = 1;
    // With an item size of 1, Read returns bytes. A 150000-byte file arrives as 65536, 65536 and
    // 18928; a read of 0 ends the loop early, and got starts at 1 to enter it.
    while (got > 0 && total < size_t(size)) {
        got = file->Read(buffer + total, 1, std::min(size_t(size) - total, ReadChunkBytes));
        total += got;
    }
    files->Close(file);
    // Can be true only if a read reports more than it was asked for.
    if (total > size_t(size))
        SonraAssertFailed("LoadDataSourceFromFileToRAM", __LINE__,
                          "Read more data from file then size\n");
    // A file that shrank while read: only the bytes obtained are played, never the rest.
    StreamMemoryBufferParams stream{buffer, int32_t(std::min(total, size_t(size))), false, true};
    // The parameter block lives on this stack frame, so its address is good only during the call.
    return engine->LoadDataSource(MemoryBufferStream, &stream, decoderType, nullptr, group);
}

DataSourceHandle LoadDataSourceFromFileWithFlags(const char* path, int32_t decoderType,
                                                 uint32_t flags, int32_t group) {
    // Tested first, so it overrides the RAM and decode routes. The low 16 bits of the flags go
    // along: 0x12345 is passed as 0x2345.
    if (flags & LoadAsyncFlag) {
        SonraEngine* engine = GetSonraEngine();
        if (!engine) return DataSourceHandle();
        return engine->LoadDataSourceAsync(CFileStream, path, decoderType, nullptr, group,
                                           uint16_t(flags & 0xffff));
    }
    if (flags & LoadToRamFlag) return LoadDataSourceFromFileToRAM(path, decoderType, group);
    // An exact comparison, not a bit test: a value with additional bits falls through to plain
    // streaming.
    if (flags == LoadAndDecodeFlags)
        return LoadDataSourceFromFileToRawSource(path, decoderType, group);
    return LoadDataSourceFromFile(path, decoderType, group);
}

// Here group comes before flags, the reverse of LoadDataSourceFromFileWithFlags. Both are
// integers, so swapped arguments would still compile.
DataSourceHandle LoadDataSourceFromFileAutoEx(const char* path, int32_t group, uint32_t flags) {
    const int32_t type = DecoderTypeFromExtension(path);
    if (type < 0) return DataSourceHandle();
    return LoadDataSourceFromFileWithFlags(path, type, flags, group);
}
