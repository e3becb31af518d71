#pragma once
// The six I/O hooks every engine file handle goes through; null until a file system installs
// its implementation.
#include <cstddef>
#include <cstdint>
#include <cstdio>

struct SonraFileIOHooks {
    size_t (*read)(void* buffer, size_t itemSize, size_t itemCount, FILE* file) = nullptr;
    size_t (*write)(const void* data, size_t itemSize, size_t itemCount, FILE* file) = nullptr;
    // Origin 2 from the end, 1 from the current position, anything else from the start.
    int (*seek)(FILE* file, int32_t offset, int32_t origin) = nullptr;
    int32_t (*tell)(FILE* file) = nullptr;
    // Null for an unknown mode code.
    FILE* (*open)(const char* path, int32_t modeCode) = nullptr;
    int (*close)(FILE* file) = nullptr;
};

// Open-mode codes the engine uses.
inline constexpr int32_t SonraModeReadBinary = 6;
inline constexpr int32_t SonraModeUpdateBinary = 9;
inline constexpr int32_t SonraModeCreateBinary = 10;

// The one table.
SonraFileIOHooks& SonraFileIO();
// The C stdio implementations of the six hooks.
SonraFileIOHooks SonraStdioHooks();
// The fopen mode of a code 0..11, or null.
const char* SonraOpenModeString(int32_t modeCode);
