/*
 * Keeps the single table of I/O hooks and supplies C stdio functions to fill it. The table starts
 * with null hooks, and calling SonraStdioHooks does not install anything: the caller has to assign
 * its result.
 */
#include "audio/SonraFileIOHooks.h"

#include <iterator>

namespace {
// The index is the mode code, so the order must not change: 6 gives "rb", 9 "r+b" and 10 "w+b".
constexpr const char* ModeStrings[] = {"r",  "w",  "a",  "r+",  "w+",  "a+",
                                       "rb", "wb", "ab", "r+b", "w+b", "a+b"};
constexpr int32_t OriginEnd = 2;
constexpr int32_t OriginCurrent = 1;

size_t StdioRead(void* buffer, size_t itemSize, size_t itemCount, FILE* file) {
    return fread(buffer, itemSize, itemCount, file);
}

size_t StdioWrite(const void* data, size_t itemSize, size_t itemCount, FILE* file) {
    return fwrite(data, itemSize, itemCount, file);
}

int StdioSeek(FILE* file, int32_t offset, int32_t origin) {
    const int whence =
        origin == OriginEnd ? SEEK_END : (origin == OriginCurrent ? SEEK_CUR : SEEK_SET);
    return fseek(file, offset, whence);
}

int32_t StdioTell(FILE* file) {
    // A failing ftell returns -1, the same value SonraFileHandle::Tell uses for failure.
    return int32_t(ftell(file));
}

FILE* StdioOpen(const char* path, int32_t modeCode) {
    const char* mode = SonraOpenModeString(modeCode);
    return mode ? fopen(path, mode) : nullptr;
}

int StdioClose(FILE* file) {
    return fclose(file);
}
} // namespace

SonraFileIOHooks& SonraFileIO() {
    static SonraFileIOHooks hooks;
    return hooks;
}

SonraFileIOHooks SonraStdioHooks() {
    return {&StdioRead, &StdioWrite, &StdioSeek, &StdioTell, &StdioOpen, &StdioClose};
}

const char* SonraOpenModeString(int32_t modeCode) {
    if (modeCode < 0 || modeCode >= int32_t(std::size(ModeStrings))) return nullptr;
    return ModeStrings[modeCode];
}
